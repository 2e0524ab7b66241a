/*
 * Checks where a blob shadow is placed, how strong it is and when it is left out, without drawing
 * anything. Most tests share a car whose settings are fixed in SetUp; they move or turn it, run a
 * frame and read placement(), which is empty when there is no shadow. Ground comes from a probe
 * handed to the engine as a service, and without one the shadow falls back to a fixed offset below
 * the car. A separate parameterised test builds its own engine, because there the renderer itself
 * is what varies.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/install.hpp"
#include "render_test_support.hpp"

namespace tarmac::render {
namespace {

// Level ground at a given height, reachable within the probe's distance.
class FlatGround : public GroundProbe {
public:
    explicit FlatGround(float height) : height_(height) {}
    std::optional<GroundHit> probeDown(Vec3 from, float maxDistance) const override {
        // Ground exactly at the start or exactly at maxDistance still counts as a hit. Ground
        // above the start does not, since the probe looks down.
        if (from.y < height_ || from.y - height_ > maxDistance) return std::nullopt;
        return GroundHit{{from.x, height_, from.z}, {0, 1, 0}};
    }

private:
    float height_;
};

// A car with a shadow, in a headless world whose renderer plans pictures.
struct RenderShadow : ::testing::Test {
    // The engine must be declared before the two references, which are taken from its scene.
    Engine engine{test::quietEngine()};
    SceneObject& car = engine.scene().create("Car");
    BlobShadow& shadow = car.add<BlobShadow>();
    void SetUp() override {
        installNullRenderer(engine);
        shadow.groundOffset = 0.5f;
        shadow.fadeHeight = 2;
        shadow.opacity = 0.6f;
        shadow.lift = 0.05f;
    }
};

TEST_F(RenderShadow, WithoutAProbeLiesAtTheGroundOffsetBelowTheObject) {
    car.transform().setPosition({3, 10, 4});
    engine.frame();
    ASSERT_TRUE(shadow.placement());
    // 10 - 0.5 offset + 0.05 lift = 9.55.
    EXPECT_NEAR(shadow.placement()->center.y, 9.55f, 1e-5);
    EXPECT_FLOAT_EQ(shadow.placement()->opacity, 0.6f);
}

TEST_F(RenderShadow, FollowsTheProbedGroundAndFadesWithHeight) {
    engine.provide<GroundProbe>(std::make_unique<FlatGround>(1.0f));
    struct Case {
        float y;
        float opacity;
    };
    // The fade counts from groundOffset above the ground at height 1. At y 2.5 the car is 1.5 up,
    // 1 beyond the offset, which is half of fadeHeight, so 0.6 drops to 0.3. At 3.5 the fade is
    // complete and the placement is empty rather than present with zero opacity.
    for (const Case c : {Case{1.5f, 0.6f}, Case{2.5f, 0.3f}, Case{3.5f, 0}}) {
        car.transform().setPosition({0, c.y, 0});
        engine.frame();
        if (c.opacity == 0) {
            EXPECT_FALSE(shadow.placement()) << c.y;
            continue;
        }
        ASSERT_TRUE(shadow.placement()) << c.y;
        EXPECT_NEAR(shadow.placement()->center.y, 1.05f, 1e-5) << c.y;
        EXPECT_NEAR(shadow.placement()->opacity, c.opacity, 1e-5) << c.y;
    }
}

// A probe that finds nothing must not trigger the fallback to groundOffset, which is for worlds
// without a probe.
TEST_F(RenderShadow, NoGroundWithinReachMeansNoShadow) {
    engine.provide<GroundProbe>(std::make_unique<FlatGround>(-100.0f));
    car.transform().setPosition({0, 0, 0});
    engine.frame();
    EXPECT_FALSE(shadow.placement());
}

// The pitch tilts the car's own forward out of the ground plane, so the shadow's must be flattened
// and brought back to length 1. The 0.999 bound allows about 2.5 degrees of difference.
TEST_F(RenderShadow, TurnsWithTheObjectsHeadingOnTheGround) {
    car.transform().setEulerAngles({20, 90, 0});  // nose down a little, facing +x
    engine.frame();
    ASSERT_TRUE(shadow.placement());
    const Vec3 f = shadow.placement()->forward;
    EXPECT_NEAR(f.y, 0, 1e-5);
    EXPECT_NEAR(glm::length(f), 1, 1e-5);
    const Vec3 heading = car.transform().forward();
    EXPECT_GT(glm::dot(f, glm::normalize(Vec3{heading.x, 0, heading.z})), 0.999f);
}

// Shadows are placed for the renderer that pictures the scene; where none does, nobody
// works them out.
struct PlannerCase {
    const char* name;
    std::optional<bool> rendererPlansFrames;  // none: no renderer at all
    bool placed;
};

class ShadowWithoutPictures : public ::testing::TestWithParam<PlannerCase> {};

TEST_P(ShadowWithoutPictures, IsPlacedOnlyWhenTheFrameIsPictured) {
    Engine engine{test::quietEngine()};
    // The condition asks whether a value is present, not whether it is true: NotPlanning holds
    // false and still installs a renderer.
    if (GetParam().rendererPlansFrames) installNullRenderer(engine, {1280, 720}, *GetParam().rendererPlansFrames);
    BlobShadow& shadow = engine.scene().create("Car").add<BlobShadow>();
    engine.runFrames(2);
    EXPECT_EQ(shadow.placement().has_value(), GetParam().placed);
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Renderers, ShadowWithoutPictures,
                         ::testing::Values(PlannerCase{"Planning", true, true}, PlannerCase{"NotPlanning", false, false},
                                           PlannerCase{"NoRenderer", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarmac::render
