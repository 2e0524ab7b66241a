// The menu's championship choice through the real renderer at 1280 x 720, on a fresh store:
// the first championship open and framed in gold, the two others behind padlocks, the track
// counts below. Skipped without a window. When TARMAC_MENU_SHOTS names a folder, the picture
// is also kept there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_components.hpp"
#include "championship/v2_championship.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"
#include "support/picture.hpp"

namespace tarmac::test {
namespace {

// The three slots' icons, in pixels from the top left (centres 340 apart, 276 x 216).
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box icon(int slot) { return {162 + 340 * slot, 202, 438 + 340 * slot, 418}; }
// The padlock's body at the icon's centre.
constexpr Box padlock(int slot) { return {270 + 340 * slot, 283, 330 + 340 * slot, 333}; }

TEST(ChoicePagePicture, TheLockedChampionshipsShowAPadlock) {
    GameWorld world{{.seed = 2, .step = 1.0 / 60.0, .headless = false, .components = app::registerGameComponents}};
    if (!world.game.windowed) GTEST_SKIP() << "no display for a window";
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(2);
    world.scene().find("Canvas_MainMenu")->get<Menu_Manager>()->GoToOtherPageWithHisNumber(11);
    world.seconds(0.3);
    const auto* page = world.scene().find("Canvas_MainMenu/Page11")->get<v2_Championship>();
    ASSERT_TRUE(page);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(page->listPadlock[s]->activeSelf(), s > 0) << "slot " << s;
    EXPECT_EQ(page->listTextTrackNumberInTheChamp[0]->text.substr(1), " Tracks");

    const std::string file = (world.dir() / "championship_choice.png").string();
    ASSERT_TRUE(world.game.renderer->saveScreenshot(file));
    if (const char* keep = std::getenv("TARMAC_MENU_SHOTS"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "championship_choice.png",
                                   std::filesystem::copy_options::overwrite_existing);
    const Picture p = Picture::load(file);
    ASSERT_EQ(p.width, 1280);
    for (int s = 0; s < 3; ++s) {
        const Box lock = padlock(s);
        const int gold = p.amber(lock.x0, lock.y0, lock.x1, lock.y1);
        if (s == 0) EXPECT_LT(gold, 100) << "the open championship's icon is clear";
        else EXPECT_GT(gold, 1500) << "slot " << s << "'s padlock";
    }
    // The chosen championship's gold frame: the strip left of its icon.
    const Box first = icon(0);
    EXPECT_GT(p.amber(first.x0 - 7, first.y0 + 20, first.x0 - 1, first.y1 - 20), 600) << "the frame";
    const Box second = icon(1);
    EXPECT_LT(p.amber(second.x0 - 7, second.y0 + 20, second.x0 - 1, second.y1 - 20), 50) << "no frame on the others";
    EXPECT_GT(p.white(first.x0, first.y1 + 32, first.x1, first.y1 + 62), 150) << "the first championship's title";
}

}  // namespace
}  // namespace tarmac::test
