#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/render/install.hpp"
#include "platform/render/trail_renderer.hpp"
#include "render_test_support.hpp"

namespace tarmac::render {
namespace {

// A car with a trail under its wheel, in a headless world whose renderer plans pictures.
struct TrailWorld {
    Engine engine{test::quietEngine()};
    SceneObject& car = engine.scene().create("Car");
    SceneObject& wheel = car.addChild("Wheel");
    TrailRenderer* trailOnWheel = nullptr;

    explicit TrailWorld(std::optional<bool> rendererPlansFrames = true) {
        if (rendererPlansFrames) installNullRenderer(engine, {1280, 720}, *rendererPlansFrames);
        trailOnWheel = &wheel.add<TrailRenderer>();
        trailOnWheel->time = 1;
        trailOnWheel->minVertexDistance = 0.5f;
    }
    // Drives the car along +z by `step` metres per frame.
    void drive(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            car.transform().translate({0, 0, step}, Space::World);
            engine.frame();
        }
    }
};

struct RenderTrail : ::testing::Test, TrailWorld {
    TrailRenderer& trail = *trailOnWheel;
};

TEST_F(RenderTrail, LaysPointsAsTheObjectMovesFarEnough) {
    drive(10, 0.2f);  // 2 m: a point at least every 0.5 m
    ASSERT_GE(trail.points().size(), 4u);
    for (std::size_t i = 1; i < trail.points().size(); ++i) {
        const float gap = glm::length(trail.points()[i].position - trail.points()[i - 1].position);
        EXPECT_GE(gap, 0.5f - 1e-5f);
    }
    ASSERT_TRUE(trail.head());
    EXPECT_EQ(trail.head()->position, wheel.transform().position());
}

TEST_F(RenderTrail, StandingStillLaysNothingNew) {
    drive(3, 1);
    const std::size_t laid = trail.points().size();
    engine.runFrames(5);
    EXPECT_EQ(trail.points().size(), laid);
}

TEST_F(RenderTrail, PointsExpireAfterTheTrailTime) {
    drive(5, 1);
    ASSERT_FALSE(trail.points().empty());
    trail.emitting = false;
    engine.runFrames(70);  // more than a second at 60 frames per second
    EXPECT_TRUE(trail.points().empty());
    EXPECT_FALSE(trail.head());
}

TEST_F(RenderTrail, StaysLyingInTheWorldWhenDetachedFromTheCar) {
    trail.time = 1000;  // a skid mark that stays
    drive(10, 1);
    wheel.setParent(nullptr);  // the skid ends: the mark stays where it was laid
    trail.emitting = false;
    std::vector<Vec3> laid;
    for (const TrailPoint& p : trail.points()) laid.push_back(p.position);
    drive(10, 1);
    ASSERT_EQ(trail.points().size(), laid.size());
    for (std::size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(trail.points()[i].position, laid[i]);
    EXPECT_LT(wheel.transform().position().z, car.transform().position().z - 5);
}

TEST_F(RenderTrail, FadesFromStartToEndColourOverItsTime) {
    trail.startColor = {1, 0, 0, 1};
    trail.endColor = {0, 0, 1, 0};
    EXPECT_EQ(trail.colorAt(0), trail.startColor);
    EXPECT_EQ(trail.colorAt(0.5f), (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(trail.colorAt(5), trail.endColor);
}

TEST_F(RenderTrail, KeepsAtMostMaxPoints) {
    trail.maxPoints = 5;
    trail.time = 1000;
    drive(20, 1);
    EXPECT_EQ(trail.points().size(), 5u);
    EXPECT_NEAR(trail.points().back().position.z, 20, 1e-4);  // the newest are kept
}

TEST_F(RenderTrail, ACloneStartsWithoutTheOriginalsPoints) {
    drive(5, 1);
    ASSERT_FALSE(trail.points().empty());
    SceneObject& copy = engine.scene().instantiate(wheel);
    auto* copied = copy.get<TrailRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->time, trail.time);
    EXPECT_LE(copied->points().size(), 1u);  // at most the point it lays when enabled
}

// Points are laid for the renderer that pictures the scene; where none does, a trail lays
// nothing beyond the point it starts with.
struct PlannerCase {
    const char* name;
    std::optional<bool> rendererPlansFrames;  // none: no renderer at all
    bool laysPoints;
};

class TrailWithoutPictures : public ::testing::TestWithParam<PlannerCase> {};

TEST_P(TrailWithoutPictures, LaysPointsOnlyWhenTheFrameIsPictured) {
    TrailWorld world(GetParam().rendererPlansFrames);
    world.drive(10, 1);
    const std::size_t points = world.trailOnWheel->points().size();
    if (GetParam().laysPoints) EXPECT_GE(points, 10u);
    else EXPECT_LE(points, 1u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, TrailWithoutPictures,
                         ::testing::Values(PlannerCase{"Planning", true, true}, PlannerCase{"NotPlanning", false, false},
                                           PlannerCase{"NoRenderer", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarmac::render
