// The online result page through the real renderer at 1280 x 720: the race's rows under the
// column heads with the own-finish stamp and the waiting notice, then the master's totals
// with the focused next-track button beside the leave button, and the master's choice of the
// next track. Skipped without a window.
// When TARMAC_RACE_KIT_SHOTS names a folder, the pictures are also kept there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "online/inventory_online_tracks.hpp"
#include "online/online_result_page_world.hpp"
#include "platform/render/renderer.hpp"
#include "support/picture.hpp"

namespace tarmac::online_results_test {
namespace {

// The board's layout in pixels from the top left: a 1080 x 560 panel in the middle.
struct Box {
    // Left, top, right and bottom edges, in the order Picture's measuring calls take them; kTitle,
    // for example, is 570 pixels wide and 56 high.
    int x0, y0, x1, y1;
};
constexpr Box kTitle{130, 104, 700, 160};
constexpr Box kStamp{950, 104, 1150, 160};
constexpr Box kHeads{130, 180, 1150, 210};
// Rows count from 0 and are 40 pixels high: row 2 spans y 300 to 340, so kBelowRows, which starts
// at 360, stays clear of three rows.
constexpr Box rowNames(int row) { return {260, 220 + 40 * row, 560, 260 + 40 * row}; }
constexpr Box rowPoints(int row) { return {1000, 220 + 40 * row, 1150, 260 + 40 * row}; }
constexpr Box kBelowRows{130, 360, 1150, 520};
constexpr Box kWaiting{300, 554, 980, 594};
// These strips are averaged as a whole, so they are kept 20 pixels wide: anything but the button's
// own fill inside them would shift the colour that tells the focus.
constexpr Box kLeftButton{420, 548, 440, 598}, kRightButton{840, 548, 860, 598};
// The track choice: its head, the picture, the name and the choice buttons' left edges.
constexpr Box kNextTrackHead{560, 180, 720, 210};
constexpr Box kTrackPicture{520, 236, 760, 396};
constexpr Box kTrackName{480, 402, 800, 440};
constexpr Box kPreviousButton{457, 460, 467, 510}, kNextButton{857, 460, 867, 510};

class ResultPagePicture : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the world is started, and the test body does not run
        // either.
        if (!world.game.windowed) GTEST_SKIP() << "no display for a window";
        ASSERT_TRUE(world.start());
    }
    OnlineResultPageWorld world{false};

    // Saves the current frame as a PNG in the world's own folder and measures the file read back,
    // so the saving is tested along with the drawing. A failed check here does not end the caller,
    // which is why each test asserts that the pixels are not empty before it measures them.
    test::Picture shoot(const std::string& name) {
        const std::string file = (world.dir() / (name + ".png")).string();
        EXPECT_TRUE(world.game.renderer->saveScreenshot(file));
        // The folder must already exist, since copy_file creates none and throws. A picture kept
        // from an earlier run is overwritten. A variable that is set but empty still counts, and
        // the copy then goes to the working directory.
        if (const char* keep = std::getenv("TARMAC_RACE_KIT_SHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        test::Picture p = test::Picture::load(file);
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
        return p;
    }
    static int white(const test::Picture& p, const Box& b) { return p.white(b.x0, b.y0, b.x1, b.y1); }
    static int amber(const test::Picture& p, const Box& b) { return p.amber(b.x0, b.y0, b.x1, b.y1); }
};

TEST_F(ResultPagePicture, TheRaceRowsUnderTheHeadsWithTheStampAndTheWaitingNotice) {
    auto& page = *world.page();
    page.KVR_InstantiateOnlineScore("Bo", "01:30:005", "10");
    // The points are a blank, not an empty string, and leave nothing to draw: that is what the
    // check for zero amber in this row relies on.
    page.KVR_InstantiateOnlineScore("CPU", "01:31:240", " ");
    // The row of the local nickname is the one that brings the own-finish stamp measured in
    // kStamp.
    page.KVR_InstantiateOnlineScore(std::string(kLocalNickname), "01:35:000", "6");
    world.seconds(1);  // the stamp has landed
    // Stops here if another page is current, because the boxes fit only this page's layout.
    ASSERT_EQ(world.currentPage(), 14);
    const test::Picture pic = shoot("online_result_rows");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(white(pic, kTitle), 300) << "title";
    EXPECT_GT(amber(pic, kStamp), 3000) << "the own-finish stamp";
    EXPECT_GT(amber(pic, kHeads), 100) << "column heads";
    for (int row = 0; row < 3; ++row) EXPECT_GT(white(pic, rowNames(row)), 60) << "row " << row + 1 << "'s name";
    EXPECT_GT(amber(pic, rowPoints(0)), 30) << "the winner's points";
    EXPECT_EQ(amber(pic, rowPoints(1)), 0) << "a CPU car has no points";
    // One digit, "6", against the winner's two, "10", hence half the threshold.
    EXPECT_GT(amber(pic, rowPoints(2)), 15) << "the third's points";
    const Vec3 empty = pic.average(kBelowRows.x0, kBelowRows.y0, kBelowRows.x1, kBelowRows.y1);
    // The sum of the three channels must stay under 150, a mean of 50 each; a fourth row or a
    // stray text would lighten the area.
    EXPECT_LT(empty.x + empty.y + empty.z, 3 * 50.0f) << "below the rows the board is its dark panel";
    EXPECT_GT(white(pic, kWaiting), 150) << "the waiting notice";
}

TEST_F(ResultPagePicture, TheMastersTotalsWithTheFocusedNextTrackButton) {
    auto& page = *world.page();
    page.KVR_InstantiateOnlineScore("Bo", "01:30:005", "10");
    page.KVR_InstantiateOnlineScore(std::string(kLocalNickname), "01:35:000", "6");
    // With both cars finished and this client the master, the two frames let the page run its
    // completion check and show the score button pressed next.
    world.humanCars({"Bo", std::string(kLocalNickname)}, {true, true});
    world.frames(2);
    world.button("btnScore")->press();
    page.KVR_TotalOnlineScore("Bo", "20");
    page.KVR_TotalOnlineScore(std::string(kLocalNickname), "12");
    world.seconds(1);
    const test::Picture pic = shoot("online_result_totals");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(white(pic, rowNames(0)), 60);
    EXPECT_GT(white(pic, rowNames(1)), 60);
    // This also shows that the race's rows are gone: two of them left in place would push the
    // totals down into the third and fourth rows.
    EXPECT_EQ(white(pic, rowNames(2)), 0) << "two total rows only";
    const Vec3 next = pic.average(kLeftButton.x0, kLeftButton.y0, kLeftButton.x1, kLeftButton.y1),
               leave = pic.average(kRightButton.x0, kRightButton.y0, kRightButton.x1, kRightButton.y1);
    // Amber is strong in red and weak in blue, so the two channels together tell the focused
    // button from a blue or a white one.
    EXPECT_GT(next.x, 180) << "the next-track button has the focus (amber)";
    EXPECT_LT(next.z, 80);
    EXPECT_GT(leave.z, leave.x) << "the leave button is not focused (blue)";
}

TEST_F(ResultPagePicture, TheMastersTrackChoiceShowsThePictureTheNameAndTheFocusedNextButton) {
    // The roster gets its track inventory before the choice opens, ahead of the update that
    // selects track 1.
    carListQXN_KVR::instance->inventoryOnlineTracks =
        world.templates().find("OnlineTracks")->get<inventoryOnlineTracks>();
    world.humanCars({std::string(kLocalNickname)}, {true});
    world.frames(2);
    world.button("btnScore")->press();
    // This button is offered only once the score button has been pressed, so the two presses
    // cannot change places.
    world.button("btnAccessNewTrack")->press();
    world.onlineManager()->UpdateSelectedTrack(1);  // as the master's choice arrives
    world.seconds(0.5);
    // The colour checks below depend on the focus, so a wrong selection ends the test here instead
    // of showing up as a wrong colour.
    ASSERT_EQ(world.selectedName(), "btnNextTrack");
    const test::Picture pic = shoot("online_result_track_choice");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(amber(pic, kNextTrackHead), 100) << "the head";
    const Vec3 picture = pic.average(kTrackPicture.x0, kTrackPicture.y0, kTrackPicture.x1, kTrackPicture.y1);
    // The limit is a sum of 180, above the 150 allowed for the bare board in the rows test, so a
    // missing picture cannot pass as a dark one.
    EXPECT_GT(picture.x + picture.y + picture.z, 3 * 60.0f) << "the track's picture is lighter than the board";
    EXPECT_GT(white(pic, kTrackName), 100) << "the track's name";
    const Vec3 next = pic.average(kNextButton.x0, kNextButton.y0, kNextButton.x1, kNextButton.y1),
               previous = pic.average(kPreviousButton.x0, kPreviousButton.y0, kPreviousButton.x1, kPreviousButton.y1);
    EXPECT_GT(next.x, 180) << "the next button has the focus (amber)";
    EXPECT_GT(previous.z, previous.x) << "the previous button is blue";
    // No finish was announced in this test, so neither button step may have added a row of its
    // own.
    EXPECT_EQ(rowsOf(*world.page()).size(), 0u);
}

}  // namespace
}  // namespace tarmac::online_results_test
