// The start page and the menu's pages through the real renderer, checked region by region at
// 1280 x 720: the title where it belongs, the focused button gold with its arrows, the others
// blue, the loading label. Skipped without a window. When TARMAC_MENU_SHOTS names a folder,
// the pictures are also kept there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_components.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/render/renderer.hpp"
#include "race/settings_keys.hpp"
#include "support/game_world.hpp"
#include "support/picture.hpp"

namespace tarmac::test {
namespace {

// The menu column's buttons, in pixels from the top left: 320 x 64 from x = 60, 80 apart.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box columnButton(int row) { return {60, 228 + 80 * row, 380, 292 + 80 * row}; }
constexpr Box kLeftArrow{24, 248, 52, 272};  // beside the first button
constexpr Box kPageTitle{40, 80, 420, 140};
constexpr Box kStartTitle{370, 270, 910, 365};

class MenuPicture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!world.game.windowed) GTEST_SKIP() << "no display for a window";
    }
    // After the buttons' colour fades have ended.
    Picture shoot(const std::string& name) {
        world.seconds(0.2);
        const std::string file = (world.dir() / (name + ".png")).string();
        EXPECT_TRUE(world.game.renderer->saveScreenshot(file));
        if (const char* keep = std::getenv("TARMAC_MENU_SHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        Picture p = Picture::load(file);
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
        return p;
    }
    void expectFocusOnRow(const Picture& p, int focused, int rows) {
        for (int row = 0; row < rows; ++row) {
            const Box b = columnButton(row);
            const Vec3 colour = p.average(b.x0 + 4, b.y0 + 4, b.x0 + 40, b.y1 - 4);  // left of the label
            if (row == focused)
                EXPECT_GT(colour.x, 180) << "row " << row << " is gold";
            else
                EXPECT_GT(colour.z, colour.x + 30) << "row " << row << " is blue";
        }
        const Box arrow = {kLeftArrow.x0, kLeftArrow.y0 + 80 * focused, kLeftArrow.x1, kLeftArrow.y1 + 80 * focused};
        EXPECT_GT(p.amber(arrow.x0, arrow.y0, arrow.x1, arrow.y1), 40) << "the arrow beside the focused button";
    }

    GameWorld world{{.seed = 2, .step = 1.0 / 60.0, .headless = false, .components = app::registerGameComponents}};
};

TEST_F(MenuPicture, StartPageHubModeChoiceAndLoading) {
    ASSERT_TRUE(world.engine.loadSceneNow("Start")) << world.errors();
    const Picture start = shoot("start");
    EXPECT_GT(start.amber(kStartTitle.x0, kStartTitle.y0, kStartTitle.x1, kStartTitle.y1), 8000) << "TARMAC";

    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "Menu"; }, 3));
    world.frames(3);
    const Picture hub = shoot("hub");
    EXPECT_GT(hub.amber(kPageTitle.x0, kPageTitle.y0, kPageTitle.x1, kPageTitle.y1), 2000) << "TARMAC";
    expectFocusOnRow(hub, 0, 5);
    EXPECT_GT(hub.white(columnButton(4).x0, columnButton(4).y0, columnButton(4).x1, columnButton(4).y1), 200) << "QUIT";

    world.scripted().tap(KeyCode::Return);
    world.frames(2);
    const Picture mode = shoot("mode");
    EXPECT_GT(mode.amber(kPageTitle.x0, kPageTitle.y0, kPageTitle.x1, kPageTitle.y1), 2000) << "GAME MODE";
    expectFocusOnRow(mode, 0, 3);

    world.scene().find("Canvas_MainMenu")->get<Menu_Manager>()->GoToOtherPageWithHisNumber(10);
    const Picture loading = shoot("loading");
    EXPECT_GT(loading.white(440, 280, 840, 360), 1500) << "Loading 0%";
    EXPECT_LT(loading.average(600, 500, 680, 560).x, 40) << "the page covers the menu";
}

}  // namespace
}  // namespace tarmac::test
