// `tarmac online` records the finish rows of a race from the result page. On a lossy link a
// late finish and the first total arrive in one go: the total removes the race's rows in the
// frame it arrives, so the rows are read in the frame's hooks, where they are still in place.
#include <gtest/gtest.h>

#include "app/online_row_recorder.hpp"
#include "online/online_result_page_world.hpp"

namespace tarmac::app {
namespace {

using online_results_test::OnlineResultPageWorld;

TEST(OnlineRowRecorder, KeepsTheRowsThatTheTotalsReplaceInTheFrameTheyArrive) {
    OnlineResultPageWorld world;
    ASSERT_TRUE(world.start());
    auto& recorder = world.scene().create("OnlineRowRecorder").add<OnlineRowRecorder>();
    ResultPageOnlineMulti_KVR& page = *world.page();
    page.KVR_InstantiateOnlineScore("Bo", "00:58:250", "10");
    world.frames(1);
    ASSERT_EQ(recorder.rows(), (std::vector<OnlineRow>{{1, "Bo", "00:58:250", "10"}}));

    // A CPU finish and the totals, delivered before the same frame.
    page.KVR_InstantiateOnlineScore("CPU", "01:01:005", " ");
    page.KVR_InstantiateOnlineScore("Ana", "01:02:400", "6");
    page.KVR_TotalOnlineScore("Bo", "10");
    page.KVR_TotalOnlineScore("Ana", "6");
    world.frames(2);
    // Read after the frame, the page lists only the totals: the race's rows are gone.
    EXPECT_TRUE(page._OnlineResultList.empty());
    EXPECT_EQ(world.rows().size(), 2u);
    EXPECT_EQ(recorder.rows(), (std::vector<OnlineRow>{{1, "Bo", "00:58:250", "10"},
                                                       {2, "CPU", "01:01:005", " "},
                                                       {3, "Ana", "01:02:400", "6"}}));
}

}  // namespace
}  // namespace tarmac::app
