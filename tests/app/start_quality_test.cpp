// The window's start-up choices end to end: the quality level a fresh store gets from the
// warm-up, and the frame counter in the picture.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "app/game_components.hpp"
#include "app/game_setup.hpp"
#include "platform/render/default_quality.hpp"
#include "platform/render/display.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/settings/temp_dir.hpp"

namespace tarmac::app {
namespace {

// Starts the real game in a window on a temporary data folder, then asks its services or a saved
// picture what start-up chose. The shared options leave the quality level unset, so a game on a
// fresh store has to settle one itself. Each test declares its folder before its games, so the
// games are destroyed first. Without a display both tests skip.
GameSetupOptions windowedIn(const test::TempDir& dir) {
    GameSetupOptions setup;
    setup.dataDir = dir.path().string();
    setup.contentDir = std::filesystem::path(TARMAC_SOURCE_DIR) / "content";
    setup.logToStderr = false;
    return setup;
}

TEST(StartQuality, AFreshStoreGetsTheMeasuredLevelWhichTheDisplayUsesAndKeeps) {
    test::TempDir dir;
    int chosen = -1;
    {
        // The inner block ends this game before the second start, so the level must come back from
        // the settings file and not from a live store.
        Game game = createGame(windowedIn(dir), registerGameComponents);
        if (!game.windowed) GTEST_SKIP() << "no display for a window";
        auto* store = game.engine->service<SettingsStore>();
        ASSERT_TRUE(store->hasKey(render::kQualityLevelKey));
        chosen = store->getInt(render::kQualityLevelKey);
        EXPECT_EQ(game.engine->service<render::Display>()->qualityLevel(), chosen);
    }
    // The next start reads it back; --quality picks another for one run without storing it.
    GameSetupOptions again = windowedIn(dir);
    // The override has to differ from the stored level or the last two checks could not tell them
    // apart: a chosen 2 gives 0, a chosen 0 gives 2.
    again.qualityLevel = chosen == 0 ? 2 : 0;
    Game game = createGame(again, registerGameComponents);
    ASSERT_TRUE(game.windowed);
    EXPECT_EQ(game.engine->service<render::Display>()->qualityLevel(), *again.qualityLevel);
    EXPECT_EQ(game.engine->service<SettingsStore>()->getInt(render::kQualityLevelKey), chosen);
}

TEST(FrameCounterPicture, ShowFpsPutsLightFiguresOnADarkPanelInTheTopRightCorner) {
    test::TempDir dir;
    GameSetupOptions setup = windowedIn(dir);
    setup.showFps = true;
    Game game = createGame(setup, registerGameComponents);
    if (!game.windowed) GTEST_SKIP() << "no display for a window";
    ASSERT_TRUE(game.engine->loadSceneNow("Showroom"));
    game.engine->runFrames(5);
    const auto file = (dir.path() / "fps.png").string();
    ASSERT_TRUE(game.renderer->saveScreenshot(file));
    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(file.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(rgb, nullptr);
    int light = 0, dark = 0;
    // The box is 19 rows by 199 columns, 3781 pixels, so the thresholds below ask for a little
    // over 1% light and 10% dark.
    for (int y = 1; y < 20; ++y)
        for (int x = width - 200; x < width - 1; ++x) {
            const unsigned char* p = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
            // Blue is not tested, so yellowish figures count as light too.
            light += p[0] > 200 && p[1] > 200;
            dark += p[0] < 40 && p[1] < 40 && p[2] < 40;
        }
    stbi_image_free(rgb);
    EXPECT_GT(light, 40) << "figures";
    EXPECT_GT(dark, 400) << "panel";
}

}  // namespace
}  // namespace tarmac::app
