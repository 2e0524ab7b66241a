// Draws real frames in a window (under Xvfb in CI) and checks regions of the saved PNG.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/scene.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/display.hpp"
#include "platform/render/gl/gl_install.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/ui/draw_list.hpp"
#include "render_test_support.hpp"

namespace tarmac::render {
namespace {

// Signed ints, so that near() can subtract channels without wrapping round.
struct Rgb {
    int r, g, b;
};

// A PNG read back; pixel (x, y) counted from the top left, as the interface counts.
class Picture {
public:
    // Asking for 3 channels gives three bytes a pixel whatever the file holds, which at() counts
    // on. If loading fails the pointer stays null, so tests check loaded() before reading pixels.
    explicit Picture(const std::string& path) {
        int channels = 0;
        data_.reset(stbi_load(path.c_str(), &width_, &height_, &channels, 3));
    }
    bool loaded() const { return data_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows follow one another without padding: in a 1280 wide picture, pixel (20, 380) starts at
    // byte (380 * 1280 + 20) * 3 = 1459260. There is no bounds check, so x and y must lie inside
    // the picture.
    Rgb at(int x, int y) const {
        const unsigned char* p = data_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    // The pixels come from stb_image and must go back through its own free function, not delete.
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> data_;
    int width_ = 0, height_ = 0;
};

// Rounds to the nearest byte, so 0.5 becomes 128 and 0.2 becomes 51. Alpha is dropped, and values
// outside 0 to 1 are not clamped.
Rgb toRgb(Color c) {
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {byte(c.x), byte(c.y), byte(c.z)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 3) {
    // The tolerance holds for each channel separately, so small rounding differences pass while a
    // shift in a single channel fails.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// Any two of these differ by far more than the tolerance of near() in at least one channel, so a
// pixel from the wrong camera or object cannot pass for the right one.
const Color kSky1{0.8f, 0.2f, 0.2f, 1};
const Color kSky2{0.2f, 0.2f, 0.8f, 1};
const Color kBox1{0.1f, 0.9f, 0.1f, 1};
const Color kBox2{0.9f, 0.9f, 0.1f, 1};
const Color kQuad{1, 0, 1, 1};
const Color kPreviewSky{1, 0.6f, 0, 1};

class RenderGlFrame : public ::testing::Test {
protected:
    // The video driver must be chosen before the renderer opens its window, because SDL reads the
    // variable when its video starts. A driver or display already set in the environment is left
    // alone.
    void SetUp() override {
        // Without any display, SDL's off-screen driver still gives OpenGL.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine_ = std::make_unique<Engine>(test::quietEngine());
        // The engine owns the list; the fixture keeps a plain pointer so that tests can add quads
        // to it.
        drawList_ = &engine_->provide<ui::DrawList>(std::make_unique<ui::DrawList>());
        gl::WindowOptions options;
        options.title = "tarmac render test";
        options.resizable = false;
        options.vsync = false;
        renderer_ = gl::installGlRenderer(*engine_, options);
        // Skipping here also keeps the test body from running, so tests can use renderer_ without
        // a null check.
        if (!renderer_) GTEST_SKIP() << "no window or OpenGL 3.3 here";
        // Fog would tint distant surfaces and spoil the exact colour comparisons. The lit test
        // looks up this same component to set its sky.
        engine_->scene().create("Settings").add<RenderSettings>().fog = false;
    }

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }

    // Without a rotation the camera looks along +z, which is why the boxes in the split screen
    // test stand at z 5.
    Camera& camera(const std::string& name, Vec3 at, ViewportRect rect, Color clear) {
        Camera& c = scene().create(name).add<Camera>();
        c.transform().setPosition(at);
        c.rect = rect;
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = clear;
        return c;
    }
    // Unlit by default, so that the pixel on screen equals the material colour and can be compared
    // with toRgb().
    MeshRenderer& object(const std::string& name, std::shared_ptr<const Mesh> mesh, Vec3 at, Color color, bool lit = false) {
        MeshRenderer& r = scene().create(name).add<MeshRenderer>();
        r.transform().setPosition(at);
        r.mesh = std::move(mesh);
        r.materialValues.color = color;
        r.materialValues.lit = lit;
        return r;
    }
    // Rects hold two corners, left, top, right and bottom, in pixels from the top left. The
    // default clip is so large that it cuts nothing.
    void quad(ui::UiRect rect, Color color, ui::UiRect clip = {-1e9f, -1e9f, 1e9f, 1e9f}) {
        ui::UiQuad q;
        q.rect = rect;
        q.color = color;
        q.clip = clip;
        drawList_->quads.push_back(q);
    }
    // Frames have to run first, since there is nothing to save before one is drawn. The check is
    // an EXPECT because a fatal ASSERT cannot be used in a function that returns a value; callers
    // follow up with loaded().
    Picture shoot(const std::string& name) {
        engine().runFrames(2);
        const std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
        EXPECT_TRUE(renderer_->saveScreenshot(path));
        return Picture(path);
    }

    std::unique_ptr<Engine> engine_;
    ui::DrawList* drawList_ = nullptr;
    Renderer* renderer_ = nullptr;
};

TEST_F(RenderGlFrame, SplitScreenShowsEachCamerasPictureAndTheInterfaceOnTop) {
    auto box = std::make_shared<const Mesh>(makeBox({2, 2, 2}));
    // The three cameras stand 100 apart, far enough that none sees another's box. Preview has no
    // object in front of it, so its texture holds nothing but its clear colour.
    camera("P1", {0, 0, 0}, {0, 0.5f, 1, 1}, kSky1);
    camera("P2", {100, 0, 0}, {0, -0.5f, 1, 1}, kSky2);
    object("Box1", box, {0, 0, 5}, kBox1);
    object("Box2", box, {100, 0, 5}, kBox2);

    // A render texture camera, shown by an interface quad.
    const int preview = renderer_->createRenderTexture(64, 64);
    // A negative id means that no texture was made, and the rest of the test would have nothing to
    // show.
    ASSERT_GE(preview, 0);
    camera("Preview", {-100, 0, 0}, {0, 0, 1, 1}, kPreviewSky).targetTexture = preview;

    quad({0, 358, 1280, 362}, {1, 1, 1, 1});                      // the divider
    quad({100, 100, 200, 150}, kQuad);                             // a plain quad in the upper half
    quad({300, 500, 500, 550}, kQuad, {300, 500, 400, 550});       // clipped to its left half
    ui::UiQuad shown;
    shown.rect = {900, 500, 1000, 600};
    shown.texture.renderTextureId = preview;
    drawList_->quads.push_back(shown);
    // A coverage-only picture (as text glyphs are): left texel opaque, right texel clear.
    auto glyph = std::make_shared<ui::UiImage>();
    glyph->width = 2;
    glyph->height = 1;
    glyph->channels = 1;
    // One byte for each texel: 255 lets the quad's colour through in full, 0 not at all.
    glyph->pixels = {255, 0};
    ui::UiQuad text;
    text.rect = {600, 100, 800, 150};
    text.color = {0, 1, 1, 1};
    text.texture.image = glyph;
    drawList_->quads.push_back(text);

    const Picture pic = shoot("split_screen.png");
    ASSERT_TRUE(pic.loaded());
    ASSERT_EQ(pic.width(), 1280);
    ASSERT_EQ(pic.height(), 720);

    // Upper half: camera 1's clear colour around its box.
    EXPECT_TRUE(near(pic.at(20, 20), toRgb(kSky1)));
    EXPECT_TRUE(near(pic.at(1260, 340), toRgb(kSky1)));
    EXPECT_TRUE(near(pic.at(640, 180), toRgb(kBox1)));
    // Lower half: camera 2's.
    EXPECT_TRUE(near(pic.at(20, 380), toRgb(kSky2)));
    EXPECT_TRUE(near(pic.at(1260, 700), toRgb(kSky2)));
    EXPECT_TRUE(near(pic.at(640, 540), toRgb(kBox2)));
    // The divider and the interface quads.
    EXPECT_TRUE(near(pic.at(640, 360), {255, 255, 255}));
    EXPECT_TRUE(near(pic.at(150, 125), toRgb(kQuad)));
    EXPECT_TRUE(near(pic.at(350, 525), toRgb(kQuad)));
    EXPECT_TRUE(near(pic.at(450, 525), toRgb(kSky2)));  // cut away by the clip
    // Each of the two texels is stretched over 100 pixels. The samples lie 10 pixels from the
    // outer edges, away from the middle at x 700, where filtering could blend the two.
    EXPECT_TRUE(near(pic.at(610, 125), {0, 255, 255}));
    EXPECT_TRUE(near(pic.at(790, 125), toRgb(kSky1)));  // the clear texel lets the sky through
    EXPECT_TRUE(near(pic.at(950, 550), toRgb(kPreviewSky)));
    // Two screen cameras and the one that draws into the texture.
    EXPECT_EQ(renderer_->stats().cameraPasses, 3);
}

TEST_F(RenderGlFrame, LitFacesTowardsTheLightAreBrighterAndTheSkyFillsSkyboxCameras) {
    Camera& cam = camera("Cam", {0, 3, -8}, {0, 0, 1, 1}, {0, 0, 0, 1});
    // Replaces the solid colour set by the helper, whose black must then not appear in the corner.
    cam.clearFlags = CameraClearFlags::Skybox;
    cam.transform().lookAt({0, 0, 0});
    auto& settings = *scene().findComponent<RenderSettings>();
    // With both colours equal there is no gradient, so the sample at (10, 10) does not depend on
    // how high in the sky it lies.
    settings.skyTopColor = {0, 0, 1, 1};
    settings.skyHorizonColor = {0, 0, 1, 1};
    object("Box", std::make_shared<const Mesh>(makeBox({3, 3, 3})), {0, 0, 0}, {1, 1, 1, 1}, true);
    // No Light component: the default sun shines down, so the top face is brighter than the front.
    const Picture pic = shoot("lit.png");
    ASSERT_TRUE(pic.loaded());
    EXPECT_TRUE(near(pic.at(10, 10), {0, 0, 255}));
    // Looking down at the box: its top face shows from about y 232 to 277, its front below that.
    const Rgb top = pic.at(640, 255), front = pic.at(640, 400);
    // The margin of 20 keeps rounding from passing for a difference in light.
    EXPECT_GT(top.r, front.r + 20);
    EXPECT_EQ(top.r, top.g);  // white light on a white box stays grey
}

TEST_F(RenderGlFrame, QualityLevelsSwitchBlobShadowsOnAndOff) {
    Camera& cam = camera("Cam", {0, 10, 0}, {0, 0, 1, 1}, {0, 0, 0, 1});
    // The target is moved slightly along z because a view straight down would be parallel to the
    // up direction and leave the camera's roll undefined.
    cam.transform().lookAt({0, 0, 0.001f});
    object("Ground", std::make_shared<const Mesh>(makePlane(50, 50)), {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1});
    // The car has no mesh, so the centre pixel shows the ground or the shadow and not a car body.
    SceneObject& car = scene().create("Car");
    car.transform().setPosition({0, 0.5f, 0});
    car.add<BlobShadow>().opacity = 0.8f;

    Display* display = engine().service<Display>();
    ASSERT_NE(display, nullptr);
    // The same scene is pictured twice and the quality level is the one thing that changes, so a
    // difference at the centre comes from it.
    display->setQualityLevel(0);
    const Picture low = shoot("quality_low.png");
    display->setQualityLevel(2);
    const Picture high = shoot("quality_high.png");
    ASSERT_TRUE(low.loaded() && high.loaded());
    const Rgb ground = toRgb({0.8f, 0.8f, 0.8f, 1});
    EXPECT_TRUE(near(low.at(640, 360), ground));
    EXPECT_TRUE(near(high.at(100, 100), ground));
    // The ground is 204 in each channel, so the centre has to fall below 124.
    EXPECT_LT(high.at(640, 360).r, ground.r - 80);  // the dark disc under the car
}

TEST_F(RenderGlFrame, ScreenSizeReachesTheInterfaceAndResolutionsAreListed) {
    // The interface's screen size is read after a frame has run, with no quads or cameras in the
    // scene.
    engine().frame();
    EXPECT_EQ(drawList_->screenWidth, 1280);
    EXPECT_EQ(drawList_->screenHeight, 720);
    Display* display = engine().service<Display>();
    ASSERT_NE(display, nullptr);
    const auto list = display->resolutions();
    ASSERT_FALSE(list.empty());
    // Strictly ascending by width, then by height, which also rules out duplicates.
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_TRUE(list[i - 1].width < list[i].width ||
                    (list[i - 1].width == list[i].width && list[i - 1].height < list[i].height));
    EXPECT_EQ(display->currentResolution(), (Resolution{1280, 720}));
}

TEST_F(RenderGlFrame, TrailsAndParticlesAreDrawn) {
    Camera& cam = camera("Cam", {0, 10, 0}, {0, 0, 1, 1}, {0, 0, 0, 1});
    cam.transform().lookAt({0, 0, 0.001f});  // straight down, +z up on screen
    object("Ground", std::make_shared<const Mesh>(makePlane(50, 50)), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
    // A skid mark laid along x on the ground, on the lower part of the picture.
    SceneObject& wheel = scene().create("Wheel");
    wheel.transform().setPosition({-3, 0, -2});
    auto& skid = wheel.add<TrailRenderer>();
    skid.alignment = TrailAlignment::Flat;
    skid.width = 0.6f;
    // Long enough that no part of the mark expires before the picture is taken.
    skid.time = 100;
    skid.startColor = skid.endColor = {1, 0, 0, 1};
    // A frame after each step lets the trail take up the new position. Six steps of 1 carry the
    // wheel from x -3 to 3.
    for (int i = 0; i < 6; ++i) {
        wheel.transform().translate({1, 0, 0}, Space::World);
        engine().frame();
    }
    // A burst of white particles on the upper part.
    SceneObject& cloud = scene().create("Cloud");
    cloud.transform().setPosition({0, 1, 2.5f});
    auto& ps = cloud.add<ParticleSystem>();
    // No speed and a long lifetime keep the burst in place, so the sampled pixel is still covered
    // when the picture is taken.
    ps.startSpeed = {0, 0};
    ps.shapeRadius = 0.2f;
    ps.startSize = {1.5f, 1.5f};
    ps.startColor = ps.endColor = {1, 1, 1, 1};
    ps.startLifetime = {100, 100};
    ps.Play();
    const Picture pic = shoot("effects.png");
    ASSERT_TRUE(pic.loaded());
    const Rgb ground = toRgb({0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(near(pic.at(100, 100), ground));
    // The mark: red where it was laid, ground beyond its ends.
    const Rgb mark = pic.at(640, 360 + 124);
    EXPECT_GT(mark.r, 200);
    EXPECT_LT(mark.g, 60);
    // 300 pixels are about 4.8 units, beyond the mark's end at 3.
    EXPECT_TRUE(near(pic.at(640 + 300, 360 + 124), ground));
    // The cloud is 1 above the ground, nearer the camera, so a unit is about 69 pixels there. 155
    // rows up is some 2.2 units, inside a particle of size 1.5 centred near 2.5.
    const Rgb puff = pic.at(640, 360 - 155);
    EXPECT_GT(puff.r, ground.r + 60);
    // White over grey has to stay neutral; a tint would separate the channels.
    EXPECT_EQ(puff.r, puff.b);
}

TEST_F(RenderGlFrame, AWindowedResolutionResizesThePicture) {
    Display* display = engine().service<Display>();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->setResolution(800, 600, false));
    // Covers the lower half alone, which leaves rows 0 to 299 without a camera.
    camera("Cam", {0, 0, 0}, {0, -0.5f, 1, 1}, kSky2);
    const Picture pic = shoot("resized.png");
    ASSERT_TRUE(pic.loaded());
    EXPECT_EQ(pic.width(), 800);
    EXPECT_EQ(pic.height(), 600);
    EXPECT_EQ(drawList_->screenWidth, 800);
    EXPECT_EQ(drawList_->screenHeight, 600);
    // Row 450 is the middle of the lower half of a picture 600 high, so the viewport must have
    // followed the new size.
    EXPECT_TRUE(near(pic.at(400, 450), toRgb(kSky2)));
    // Those pixels must come out black and not keep something drawn before the resize.
    EXPECT_TRUE(near(pic.at(400, 150), {0, 0, 0}));  // no camera covers the upper half
}

TEST_F(RenderGlFrame, FullScreenAndBackKeepsPictureAndInterfaceSizesTogether) {
    Display* display = engine().service<Display>();
    ASSERT_NE(display, nullptr);
    camera("Cam", {0, 0, 0}, {0, 0, 1, 1}, kSky1);
    display->toggleFullScreen();
    // A window system may turn the request down, so the state is read back and not assumed.
    if (!display->fullScreen()) GTEST_SKIP() << "this display refuses full screen";
    const Picture full = shoot("full_screen.png");
    ASSERT_TRUE(full.loaded());
    EXPECT_EQ(display->currentResolution(), (Resolution{full.width(), full.height()}));
    EXPECT_EQ(drawList_->screenWidth, full.width());
    EXPECT_EQ(drawList_->screenHeight, full.height());
    // The very last pixel shows that the camera fills the whole new size and not just the old
    // window's area.
    EXPECT_TRUE(near(full.at(full.width() - 1, full.height() - 1), toRgb(kSky1)));
    display->toggleFullScreen();
    EXPECT_FALSE(display->fullScreen());
    // Leaving full screen, the window's size follows the window system; the picture and the
    // interface follow the window, whatever size it has.
    const Picture back = shoot("windowed_again.png");
    EXPECT_EQ(drawList_->screenWidth, back.width());
    EXPECT_EQ(drawList_->screenHeight, back.height());
    // Asking for a definite size makes the result predictable again, so exact numbers can be
    // checked.
    ASSERT_TRUE(display->setResolution(1280, 720, false));
    const Picture windowed = shoot("windowed_1280.png");
    EXPECT_EQ(windowed.width(), 1280);
    EXPECT_EQ(windowed.height(), 720);
}

TEST_F(RenderGlFrame, NoScreenshotBeforeTheFirstFrame) {
    // With no picture drawn yet, saving must report failure through its return value.
    EXPECT_FALSE(renderer_->saveScreenshot((std::filesystem::path(::testing::TempDir()) / "none.png").string()));
}

}  // namespace
}  // namespace tarmac::render
