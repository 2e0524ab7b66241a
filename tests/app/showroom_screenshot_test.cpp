// The game's window end to end: the showroom scene rendered by the real renderer under the
// test display, checked region by region.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "app/game_components.hpp"
#include "app/game_setup.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/renderer.hpp"

namespace tarmac::app {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Average colour of a box of pixels, rows counted from the top.
    Vec3 average(int x0, int y0, int x1, int y1) const {
        Vec3 sum(0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                sum += Vec3(p[0], p[1], p[2]);
            }
        return sum / static_cast<float>(n);
    }
    int brightPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                n += p[0] > 220 && p[1] > 220 && p[2] > 220;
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

void expectColour(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 12) << what;
    EXPECT_NEAR(got.y, want.y, 12) << what;
    EXPECT_NEAR(got.z, want.z, 12) << what;
}

TEST(Showroom, SplitScreenDividerAndFocusedButtonAreWhereTheyBelong) {
    const auto dir = std::filesystem::temp_directory_path() / "tarmac_showroom_test";
    std::filesystem::create_directories(dir);
    GameSetupOptions setup;
    setup.dataDir = dir.string();
    setup.contentDir = std::filesystem::path(TARMAC_SOURCE_DIR) / "content";
    setup.logToStderr = false;
    setup.qualityLevel = 2;  // one level for the picture, not the one measured here
    Game game = createGame(setup, registerGameComponents);
    if (!game.windowed) GTEST_SKIP() << "no display for a window";
    Engine& engine = *game.engine;
    ASSERT_TRUE(engine.loadSceneNow("Showroom"));
    engine.runFrames(3);
    // One press down moves the focus from the first button to the second.
    game.scripted->tap(KeyCode::DownArrow);
    engine.runFrames(20);  // past the buttons' colour fade
    const auto file = (dir / "showroom.png").string();
    ASSERT_TRUE(game.renderer->saveScreenshot(file));
    const Picture pic = load(file);
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);

    // Each camera clears its own half: the upper one to blue-grey, the lower one to brown.
    expectColour(pic.average(1100, 10, 1270, 40), {0x20, 0x30, 0x50}, "upper camera's background");
    expectColour(pic.average(1100, 380, 1270, 420), {0x50, 0x30, 0x20}, "lower camera's background");
    // The divider runs across the middle.
    expectColour(pic.average(500, 358, 1270, 362), {0x10, 0x10, 0x10}, "divider");
    // Both halves show the coloured props (the cylinder is yellow in each).
    const Vec3 upperProps = pic.average(620, 145, 660, 185), lowerProps = pic.average(622, 515, 668, 565);
    EXPECT_GT(upperProps.x, 150);
    EXPECT_GT(lowerProps.x, 150);
    EXPECT_LT(upperProps.z, 90);
    EXPECT_LT(lowerProps.z, 90);
    // The page: the focused second button is amber, the first went back to blue, and the
    // labels are drawn in white inside their buttons.
    expectColour(pic.average(100, 295, 130, 305), {0xE0, 0xA0, 0x20}, "focused button");
    expectColour(pic.average(100, 215, 130, 225), {0x2A, 0x3F, 0x66}, "first button");
    EXPECT_GT(pic.brightPixels(180, 300, 320, 340), 80);  // "Hairpins"
    EXPECT_GT(pic.brightPixels(160, 115, 340, 165), 150);  // "tarmac"
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarmac::app
