/*
 * Exercises the renderer and display that work without a window. The fixture builds an engine,
 * hands it a draw list and then installs the null renderer, so engine.frame() is the step that
 * carries the display's resolution into the draw list and plans the camera passes. The later tests
 * build a NullDisplay directly, with no engine, to check its size list, its switching and its
 * quality levels.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/display.hpp"
#include "platform/render/install.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/draw_list.hpp"
#include "render_test_support.hpp"

namespace tarmac::render {
namespace {

// Members initialise in declaration order, so the engine exists before the draw list is provided,
// and the draw list before the renderer is installed. Reordering them would break the setup.
struct RenderHeadless : ::testing::Test {
    Engine engine{test::quietEngine()};
    ui::DrawList& drawList = engine.provide<ui::DrawList>(std::make_unique<ui::DrawList>());
    Renderer& renderer = installNullRenderer(engine);
};

TEST_F(RenderHeadless, KeepsTheInterfaceScreenSize) {
    EXPECT_EQ(drawList.screenWidth, 0);
    engine.frame();
    EXPECT_EQ(drawList.screenWidth, 1280);
    EXPECT_EQ(drawList.screenHeight, 720);
}

TEST_F(RenderHeadless, FollowsTheDisplaysResolution) {
    Display* display = engine.service<Display>();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->setResolution(1920, 1080, true));
    engine.frame();
    EXPECT_EQ(drawList.screenWidth, 1920);
    EXPECT_EQ(drawList.screenHeight, 1080);
    EXPECT_EQ(renderer.screenSize().width, 1920);
}

TEST_F(RenderHeadless, PlansTheSameCameraPassesAWindowWould) {
    auto& p1 = engine.scene().create("P1").add<Camera>();
    p1.setViewport(0, 0.5f, 1, 1);
    auto& p2 = engine.scene().create("P2").add<Camera>();
    // The rect starts at -0.5 and is 1 high, so it spans -0.5 to 0.5. Clipping to the screen
    // leaves 0 to 0.5, and half of 720 is the 360 pixel height expected below.
    p2.setViewport(0, -0.5f, 1, 1);
    p2.object().setActive(false);  // one player: player 2's camera stays off
    engine.frame();
    ASSERT_EQ(renderer.passes().size(), 1u);
    p2.object().setActive(true);
    engine.frame();
    ASSERT_EQ(renderer.passes().size(), 2u);
    EXPECT_EQ(renderer.passes()[1].viewport, (PixelRect{0, 0, 1280, 360}));
    // Counts engine frames, not passes: one pass and then two passes still make 2.
    EXPECT_EQ(renderer.stats().frames, 2u);
}

TEST_F(RenderHeadless, RenderTexturesGetDistinctIdsAndSizes) {
    const int a = renderer.createRenderTexture(256, 256);
    const int b = renderer.createRenderTexture(128, 64);
    EXPECT_GE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(renderer.renderTextureSize(b)->width, 128);
    // A zero side yields -1 instead of an id.
    EXPECT_EQ(renderer.createRenderTexture(0, 64), -1);
    renderer.releaseRenderTexture(a);
    EXPECT_FALSE(renderer.renderTextureSize(a));
    EXPECT_NE(renderer.createRenderTexture(8, 8), a);  // ids are never handed out twice
}

TEST_F(RenderHeadless, ScreenshotIsRefusedWithALogLine) {
    engine.frame();
    EXPECT_FALSE(renderer.saveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(engine.log().contains("headless"));
}

TEST(RenderNullDisplay, ListsSizesAscendingOncePerSize) {
    // The sizes go in unsorted with 1280x720 twice. They come back ordered by width, then height,
    // so four entries become three.
    NullDisplay d({{1920, 1080}, {1280, 720}, {1280, 800}, {1280, 720}}, {1280, 720});
    const auto list = d.resolutions();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (Resolution{1280, 720}));
    EXPECT_EQ(list[1], (Resolution{1280, 800}));
    EXPECT_EQ(list[2], (Resolution{1920, 1080}));
    EXPECT_EQ(d.currentResolution(), (Resolution{1280, 720}));
}

TEST(RenderNullDisplay, SwitchesResolutionAndFullScreen) {
    NullDisplay d;
    EXPECT_FALSE(d.fullScreen());
    EXPECT_TRUE(d.setResolution(800, 600, true));
    EXPECT_EQ(d.currentResolution(), (Resolution{800, 600}));
    EXPECT_TRUE(d.fullScreen());
    d.toggleFullScreen();
    EXPECT_FALSE(d.fullScreen());
    // A zero width is refused, and the earlier 800 by 600 must survive the failed call.
    EXPECT_FALSE(d.setResolution(0, 600, false));
    EXPECT_EQ(d.currentResolution(), (Resolution{800, 600}));
}

TEST(RenderNullDisplay, QualityLevelsAreNamedAndClamped) {
    NullDisplay d;
    EXPECT_EQ(d.qualityLevelNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(d.qualityLevel(), 2);
    struct Case {
        int asked, got;
    };
    // Levels run from 0 to 2, so -3 is raised to 0 and 9 is lowered to 2.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{-3, 0}, Case{9, 2}}) {
        d.setQualityLevel(c.asked);
        EXPECT_EQ(d.qualityLevel(), c.got) << c.asked;
    }
}

}  // namespace
}  // namespace tarmac::render
