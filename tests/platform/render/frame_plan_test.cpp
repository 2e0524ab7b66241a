/*
 * Checks the step between the scene and the renderer: which components are gathered, and which
 * camera passes come out, in what order and with what viewport and matrices. Tests build objects
 * in a quiet engine and call plan(), which gathers the scene into contents and then turns its
 * cameras into passes. No window is needed, since screen and texture sizes are passed in as plain
 * numbers. Both results live in the fixture and are reused by later plan() calls, so each call has
 * to replace what the previous one left.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/scene.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_plan.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"
#include "render_test_support.hpp"

namespace tarmac::render {
namespace {

struct RenderFramePlan : ::testing::Test {
    Engine engine{test::quietEngine()};
    SceneContents contents;
    std::vector<CameraPass> passes;
    // Texture 7 is the one id that resolves to a size; others make the lookup in plan() return
    // nothing.
    std::map<int, TargetSize> textures{{7, {256, 128}}};

    Camera& camera(const std::string& name, ViewportRect rect, float depth = 0) {
        auto& c = engine.scene().create(name).add<Camera>();
        c.rect = rect;
        c.depth = depth;
        return c;
    }
    // Gathering has to come first, because planCameras reads the camera list it fills. Changes
    // made to the scene afterwards show up at the next plan().
    void plan(TargetSize screen = {1280, 720}) {
        gatherScene(engine.scene(), contents);
        planCameras(contents.cameras, screen,
                    [&](int id) -> std::optional<TargetSize> {
                        auto it = textures.find(id);
                        if (it == textures.end()) return std::nullopt;
                        return it->second;
                    },
                    passes);
    }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const CameraPass& p : passes) names.push_back(p.camera->object().name());
        return names;
    }
};

TEST_F(RenderFramePlan, GathersOnlyActiveEnabledComponents) {
    SceneObject& shown = engine.scene().create("Shown");
    shown.add<MeshRenderer>();
    shown.add<TrailRenderer>();
    shown.add<ParticleSystem>();
    shown.add<BlobShadow>();
    SceneObject& hidden = engine.scene().create("Hidden");
    hidden.add<MeshRenderer>();
    hidden.setActive(false);
    SceneObject& parent = engine.scene().create("Parent");
    parent.addChild("Child").add<MeshRenderer>();
    SceneObject& off = engine.scene().create("Off");
    off.add<MeshRenderer>().setEnabled(false);
    plan();
    EXPECT_EQ(contents.meshes.size(), 2u);  // Shown's and the child's
    EXPECT_EQ(contents.trails.size(), 1u);
    EXPECT_EQ(contents.particles.size(), 1u);
    EXPECT_EQ(contents.shadows.size(), 1u);
    // The child stays active itself, but an inactive parent takes it out. The count of 1 also
    // shows that the second plan() did not add to the first one's list.
    parent.setActive(false);
    plan();
    EXPECT_EQ(contents.meshes.size(), 1u);
}

// Dark comes first but is disabled, and Moon is enabled but comes after Sun, so neither being
// first nor being enabled is enough alone.
TEST_F(RenderFramePlan, TakesTheFirstEnabledLightAndSettings) {
    engine.scene().create("Dark").add<Light>().setEnabled(false);
    auto& sun = engine.scene().create("Sun").add<Light>();
    engine.scene().create("Moon").add<Light>();
    auto& settings = engine.scene().create("Settings").add<RenderSettings>();
    plan();
    EXPECT_EQ(contents.light, &sun);
    EXPECT_EQ(contents.settings, &settings);
}

// Each rect is a full screen high and shifted by half, so the part outside the screen is cut off:
// y 0.5 to 1.5 leaves 0.5 to 1, which is pixels 360 to 720. Viewport rows count from the bottom,
// unlike the rows of a saved picture.
TEST_F(RenderFramePlan, SplitScreenHalvesGetTheirPixelsAndAspect) {
    camera("P1", {0, 0.5f, 1, 1});
    camera("P2", {0, -0.5f, 1, 1});
    plan();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].viewport, (PixelRect{0, 360, 1280, 360}));
    EXPECT_EQ(passes[1].viewport, (PixelRect{0, 0, 1280, 360}));
    // A half-height picture keeps its proportions: the projection's aspect is 1280 / 360.
    const float aspect = passes[1].projection[1][1] / passes[1].projection[0][0];
    EXPECT_NEAR(aspect, 1280.0f / 360.0f, 1e-4);
}

// Lower depth draws first, and equal depths keep the order of creation. Preview has the highest
// depth, yet goes first so that its texture is ready for the cameras that follow.
TEST_F(RenderFramePlan, OrdersByDepthWithTextureCamerasFirst) {
    camera("Overlay", {0, 0, 1, 1}, 5);
    camera("Main", {0, 0, 1, 1}, -1);
    camera("SameDepthA", {0, 0, 1, 1}, 2);
    camera("SameDepthB", {0, 0, 1, 1}, 2);
    camera("Preview", {0, 0, 1, 1}, 10).targetTexture = 7;
    plan();
    EXPECT_EQ(order(), (std::vector<std::string>{"Preview", "Main", "SameDepthA", "SameDepthB", "Overlay"}));
    EXPECT_EQ(passes[0].targetTexture, 7);
    EXPECT_EQ(passes[0].viewport, (PixelRect{0, 0, 256, 128}));  // the texture's size, not the screen's
}

TEST_F(RenderFramePlan, LeavesOutCamerasThatCannotDraw) {
    // This rect covers y -1 to 0, which leaves no pixels on the screen.
    camera("OffScreen", {0, -1, 1, 1});
    camera("NoTexture", {0, 0, 1, 1}).targetTexture = 99;
    camera("Disabled", {0, 0, 1, 1}).setEnabled(false);
    camera("Inactive", {0, 0, 1, 1}).object().setActive(false);
    camera("Ok", {0, 0, 1, 1});
    plan();
    EXPECT_EQ(order(), (std::vector<std::string>{"Ok"}));
}

TEST_F(RenderFramePlan, PassMatricesFollowTheCameraTransform) {
    Camera& cam = camera("Cam", {0, 0, 1, 1});
    cam.transform().setPosition({0, 5, -10});
    cam.transform().lookAt({0, 5, 0});
    plan();
    ASSERT_EQ(passes.size(), 1u);
    const auto p = worldToViewportPixels(passes[0].viewProjection, passes[0].viewport, {0, 5, 0});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 640, 1e-2);
    EXPECT_NEAR(p->y, 360, 1e-2);
    // z is the distance in front of the camera: from z -10 to 0 is 10.
    EXPECT_NEAR(p->z, 10, 1e-3);
}

TEST_F(RenderFramePlan, KnowsWhenTheCamerasClearTheWholeScreen) {
    struct Case {
        const char* name;
        std::vector<ViewportRect> rects;
        CameraClearFlags flags;
        bool covered;
    };
    // The corners case has two areas of 0.36 that share 0.04, so 0.68 of the screen is cleared and
    // two corners stay open. The last case covers every pixel, but clearing depth alone leaves the
    // old colours.
    const std::vector<Case> cases{
        {"one full screen camera", {{0, 0, 1, 1}}, CameraClearFlags::Skybox, true},
        {"split one above the other", {{0, 0.5f, 1, 1}, {0, -0.5f, 1, 1}}, CameraClearFlags::SolidColor, true},
        {"side by side", {{0, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}}, CameraClearFlags::Skybox, true},
        {"a gap between halves", {{0, 0, 0.45f, 1}, {0.55f, 0, 0.45f, 1}}, CameraClearFlags::Skybox, false},
        {"only the left half", {{0, 0, 0.5f, 1}}, CameraClearFlags::Skybox, false},
        {"overlapping corners", {{0, 0, 0.6f, 0.6f}, {0.4f, 0.4f, 0.6f, 0.6f}}, CameraClearFlags::Skybox, false},
        {"full screen but depth only", {{0, 0, 1, 1}}, CameraClearFlags::Depth, false},
    };
    for (const Case& c : cases) {
        for (auto& root : engine.scene().roots()) root->destroy();
        // The frame lets the destroyed cameras go before new ones are made; leftovers from an
        // earlier case could cover a gap this one expects.
        engine.frame();
        for (std::size_t i = 0; i < c.rects.size(); ++i) camera("C" + std::to_string(i), c.rects[i]).clearFlags = c.flags;
        plan();
        EXPECT_EQ(screenFullyCleared(passes, {1280, 720}), c.covered) << c.name;
    }
}

}  // namespace
}  // namespace tarmac::render
