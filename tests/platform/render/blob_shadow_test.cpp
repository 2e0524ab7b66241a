#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/render/blob_shadow.hpp"
#include "render_test_support.hpp"

namespace tarmac::render {
namespace {

// Level ground at a given height, reachable within the probe's distance.
class FlatGround : public GroundProbe {
public:
    explicit FlatGround(float height) : height_(height) {}
    std::optional<GroundHit> probeDown(Vec3 from, float maxDistance) const override {
        if (from.y < height_ || from.y - height_ > maxDistance) return std::nullopt;
        return GroundHit{{from.x, height_, from.z}, {0, 1, 0}};
    }

private:
    float height_;
};

struct RenderShadow : ::testing::Test {
    Engine engine{test::quietEngine()};
    SceneObject& car = engine.scene().create("Car");
    BlobShadow& shadow = car.add<BlobShadow>();
    void SetUp() override {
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
    EXPECT_NEAR(shadow.placement()->center.y, 9.55f, 1e-5);
    EXPECT_FLOAT_EQ(shadow.placement()->opacity, 0.6f);
}

TEST_F(RenderShadow, FollowsTheProbedGroundAndFadesWithHeight) {
    engine.provide<GroundProbe>(std::make_unique<FlatGround>(1.0f));
    struct Case {
        float y;
        float opacity;
    };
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

TEST_F(RenderShadow, NoGroundWithinReachMeansNoShadow) {
    engine.provide<GroundProbe>(std::make_unique<FlatGround>(-100.0f));
    car.transform().setPosition({0, 0, 0});
    engine.frame();
    EXPECT_FALSE(shadow.placement());
}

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

}  // namespace
}  // namespace tarmac::render
