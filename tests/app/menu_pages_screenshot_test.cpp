// The menu's car and track pages in a real window under the test display: the cars on their
// display points with their names, and the track page with the track's picture and its lock,
// checked region by region. The pictures stay in the test's folder for a look.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "app/game_components.hpp"
#include "app/game_setup.hpp"
#include "frontend/car_selection.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/main_menu_manage_chooses.hpp"
#include "frontend/menu_manager.hpp"
#include "frontend/ui_buttons.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/text.hpp"
#include "race/settings_keys.hpp"

namespace tarmac::app {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Vec3 at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Pixels of a box, rows from the top, within `tolerance` of a colour.
    int near(int x0, int y0, int x1, int y1, Vec3 colour, float tolerance) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += glm::length(at(x, y) - colour) <= tolerance;
        return n;
    }
    // Distinct colours (to 1/16 of each channel) in a box: a picture has many, a plain fill one.
    int colours(int x0, int y0, int x1, int y1) const {
        std::vector<bool> seen(4096, false);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec3 c = at(x, y) / 16.0f;
                const int key = static_cast<int>(c.x) * 256 + static_cast<int>(c.y) * 16 + static_cast<int>(c.z);
                if (!seen[static_cast<std::size_t>(key)]) seen[static_cast<std::size_t>(key)] = true, ++n;
            }
        return n;
    }
};

Picture load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

class MenuPages : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / "tarmac_menu_pages_test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameSetupOptions setup;
        setup.dataDir = dir.string();
        setup.contentDir = std::filesystem::path(TARMAC_SOURCE_DIR) / "content";
        setup.logToStderr = false;
        setup.qualityLevel = 2;  // one level for the picture, not the one measured here
        game = createGame(setup, registerGameComponents);
        if (!game.windowed) GTEST_SKIP() << "no display for a window";
        ASSERT_TRUE(engine().loadSceneNow("Menu"));
        engine().runFrames(2);
    }
    Engine& engine() { return *game.engine; }
    SettingsStore& store() { return *engine().service<SettingsStore>(); }
    template <class C>
    C& on(const char* object) {
        auto found = engine().scene().find(object);
        EXPECT_TRUE(found) << object;
        return *found->get<C>();
    }
    Picture shoot(const char* name) {
        const auto file = (dir / name).string();
        EXPECT_TRUE(game.renderer->saveScreenshot(file));
        Picture pic = load(file);
        EXPECT_EQ(pic.width, 1280);
        EXPECT_EQ(pic.height, 720);
        return pic;
    }

    std::filesystem::path dir;
    Game game;
};

TEST_F(MenuPages, TheCarPageShowsTheCarsOnTheirDisplayPointsWithTheirNames) {
    store().setInt(keys::carLastSelection(0), 1);
    auto& modes = on<MainMenuManageChooses>("Canvas_MainMenu");
    modes.Choose_Solo_Or_Multi("Solo");
    modes.Choose_GameMode("Arcade");
    on<CarSelection>("CheckCarSelection").initCarSelection(1);
    on<Menu_Manager>("Canvas_MainMenu").GoToOtherPageWithHisNumber(3);
    engine().runFrames(20);
    EXPECT_EQ(on<ui::Text>("Canvas_MainMenu/Page3/Panel_P1/Txt_CarName").text, "Comet");
    EXPECT_FALSE(engine().scene().find("Canvas_MainMenu/Page3/J2")) << "no player 2 in Solo";
    const Picture pic = shoot("car_page.png");
    ASSERT_FALSE(pic.rgb.empty());
    // Player 1's Comet is blue: its body stands above his panel.
    EXPECT_GT(pic.near(380, 330, 660, 500, {26, 71, 217}, 70), 400) << "player 1's car";
    // The panel's name in white type.
    EXPECT_GT(pic.near(300, 520, 520, 580, {255, 255, 255}, 40), 100) << "the car's name";
    EXPECT_GT(pic.near(1000, 170, 1240, 300, {255, 255, 255}, 40), 100) << "the CPU cars' names";
    // Where player 2's dark panel would stand, the red kerb shows.
    EXPECT_LT(pic.near(680, 490, 1060, 570, {12, 20, 40}, 30), 100) << "no second panel";
}

TEST_F(MenuPages, InMultiPlayer2HasHisPanelUnderHisCar) {
    store().setInt(keys::carLastSelection(1), 3);
    auto& modes = on<MainMenuManageChooses>("Canvas_MainMenu");
    modes.Choose_Solo_Or_Multi("Multi");
    modes.Choose_GameMode("Arcade");
    on<CarSelection>("CheckCarSelection").initCarSelection(2);
    on<Menu_Manager>("Canvas_MainMenu").GoToOtherPageWithHisNumber(3);
    engine().runFrames(20);
    EXPECT_EQ(on<ui::Text>("Canvas_MainMenu/Page3/J2/Txt_CarName").text, "Spark");
    const Picture pic = shoot("car_page_multi.png");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(pic.near(680, 490, 1060, 570, {12, 20, 40}, 30), 5000) << "player 2's panel";
    EXPECT_GT(pic.near(780, 520, 960, 560, {255, 255, 255}, 40), 100) << "player 2's car name";
}

TEST_F(MenuPages, TheTrackPageShowsTheTrackPictureAndALockedTracksMarker) {
    store().setString(keys::WhichGameMode, keys::mode::Arcade);
    on<Menu_Manager>("Canvas_MainMenu").GoToOtherPageWithHisNumber(4);
    engine().runFrames(5);
    const Picture open = shoot("track_page.png");
    ASSERT_FALSE(open.rgb.empty());
    EXPECT_GT(open.colours(400, 140, 880, 440), 40) << "the track's picture, not a plain fill";
    EXPECT_FALSE(engine().scene().find("Canvas_MainMenu/Page4/ButtonLock")) << "an open track";

    // A track whose key was never written stays locked: the marker covers its picture.
    store().deleteKey(keys::trackLock("Hairpins"));
    on<UIButtons>("TrackSelection").NextScene();
    engine().runFrames(5);
    EXPECT_EQ(on<ui::Text>("Canvas_MainMenu/Page4/TextTableName").text, "HAIRPINS");
    EXPECT_TRUE(engine().scene().find("Canvas_MainMenu/Page4/ButtonLock"));
    EXPECT_TRUE(on<UIButtons>("TrackSelection").b_lock);
    const Picture locked = shoot("track_page_locked.png");
    ASSERT_FALSE(locked.rgb.empty());
    EXPECT_GT(locked.near(600, 250, 680, 320, {240, 180, 40}, 40), 1500) << "the padlock";
}

}  // namespace
}  // namespace tarmac::app
