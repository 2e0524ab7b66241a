// Capsules and car-like bodies on triangle meshes, in a running world with every fast path and
// in one on stock Bullet: in both they rest at their radius, slide with the friction they
// should, and are stopped by a wall.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

constexpr float kRadius = 0.06f;
constexpr PhysicMaterial kCarMaterial{.friction = 0.2f, .bounciness = 0};

// A wall of two triangles in the z = at plane, x in [-5, 5], y in [0, 1].
std::shared_ptr<const TriangleMesh> wallMesh(float at) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-5, 0, at}, {5, 0, at}, {-5, 1, at}, {5, 1, at}};
    mesh->indices = {0, 2, 1, 1, 2, 3};
    return mesh;
}

class ContactWorldTest : public ::testing::TestWithParam<bool>, public PhysicsScene {
protected:
    ContactWorldTest() : PhysicsScene(GetParam() ? PhysicsFastPaths::allOn() : PhysicsFastPaths::allOff()) {}

    void capsuleCollider(SceneObject& o) {
        auto& c = o.add<CapsuleCollider>();
        c.setRadius(kRadius);
        c.setHeight(0.3f);
        c.setDirection(0);
        c.setMaterial(kCarMaterial);
    }
    // A lone capsule across x, its axis at `height`.
    SceneObject& capsuleBody(Vec3 position) {
        SceneObject& o = object("Capsule", position);
        capsuleCollider(o);
        body(o, 10);
        return o;
    }
    // The car's colliders: a body box above two capsules at the axles.
    SceneObject& carBody(Vec3 position) {
        SceneObject& root = object("Car", position);
        box("BodyCollider", {0, 0.1f, 0}, {0.46f, 0.14f, 0.96f}, false, &root)
            .get<BoxCollider>()
            ->setMaterial(kCarMaterial);
        capsuleCollider(object("Capsule_Front", {0, 0, 0.33f}, &root));
        capsuleCollider(object("Capsule_Rear", {0, 0, -0.33f}, &root));
        body(root, 10);
        return root;
    }
    // Runs n frames; the lowest and highest height the object had.
    std::pair<float, float> heightRange(const SceneObject& o, int n) {
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (int i = 0; i < n; ++i) {
            frames(1);
            low = std::min(low, o.transform().position().y);
            high = std::max(high, o.transform().position().y);
        }
        return {low, high};
    }
};

INSTANTIATE_TEST_SUITE_P(FastPaths, ContactWorldTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "AllOn" : "StockBullet"; });

TEST_P(ContactWorldTest, DroppedBodiesComeToRestOnTheirCapsules) {
    meshGround();
    struct Case {
        const char* name;
        bool car;
        float drop;  // of the capsules' lowest point above the ground
    };
    for (const Case c : {Case{"capsule, short drop", false, 0.05f}, Case{"capsule, 20 cm drop", false, 0.2f},
                         Case{"car, short drop", true, 0.05f}, Case{"car, 20 cm drop", true, 0.2f}}) {
        SCOPED_TRACE(c.name);
        const Vec3 start(0.3f, kRadius + c.drop, 0.2f);
        SceneObject& o = c.car ? carBody(start) : capsuleBody(start);
        const auto [low, high] = heightRange(o, 100);
        EXPECT_GT(low, kRadius - 0.02f) << "sank into the ground";
        EXPECT_LE(high, start.y + 1e-4f);
        // At rest, level, on the capsules (the car's box stays clear of the ground).
        EXPECT_NEAR(o.transform().position().y, kRadius, 0.005f);
        EXPECT_LT(glm::length(o.get<Rigidbody>()->velocity()), 0.02f);
        EXPECT_NEAR(glm::dot(o.transform().rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0)), 1, 1e-3f);
        o.destroy();
        frames(1);
    }
}

TEST_P(ContactWorldTest, BodiesSlideOverTriangleEdgesWithTheFrictionTheyShould) {
    SceneObject& ground = meshGround();
    // Bullet multiplies the square roots of the two frictions.
    const float mu = std::sqrt(kCarMaterial.friction) * std::sqrt(ground.get<MeshCollider>()->material().friction);
    struct Case {
        const char* name;
        bool car;
        Vec3 velocity;  // over the grid: across its cell edges and the triangles' shared diagonals
    };
    for (const Case c :
         {Case{"capsule along its axis", false, {3, 0, 0}},
          Case{"capsule along its axis, diagonally", false, {2.4f, 0, 1.8f}}, Case{"car", true, {1, 0, 3}}}) {
        SCOPED_TRACE(c.name);
        SceneObject& o = c.car ? carBody({-6, kRadius, -6}) : capsuleBody({-6, kRadius, -6});
        if (!c.car) o.transform().setRotation(glm::angleAxis(std::atan2(-c.velocity.z, c.velocity.x), Vec3(0, 1, 0)));
        frames(10);  // settle
        auto& rb = *o.get<Rigidbody>();
        rb.setVelocity(c.velocity);
        const auto [low, high] = heightRange(o, 25);
        EXPECT_GT(low, kRadius - 0.015f) << "sank into the ground";
        EXPECT_LT(high, kRadius + 0.015f) << "bumped on an edge";
        const float expected = glm::length(c.velocity) - mu * 9.81f * 25 * kStep;
        // Rocking on the contacts costs a little more than sliding friction alone.
        EXPECT_NEAR(glm::length(rb.velocity()), expected, 0.12f * glm::length(c.velocity));
        EXPECT_GT(glm::dot(glm::normalize(rb.velocity()), glm::normalize(c.velocity)), 0.97f) << "turned off its line";
        o.destroy();
        frames(1);
    }
}

TEST_P(ContactWorldTest, WallStopsSlidingBodies) {
    meshGround();
    SceneObject& wall = object("Wall", Vec3(0));
    wall.add<MeshCollider>().setMesh(wallMesh(2));
    struct Case {
        const char* name;
        bool car;
        float reach;  // from the object's origin to its front along z
    };
    for (const Case c : {Case{"capsule", false, kRadius}, Case{"car", true, 0.48f}}) {
        SCOPED_TRACE(c.name);
        SceneObject& o = c.car ? carBody({0, kRadius, 0}) : capsuleBody({0, kRadius, 0});
        frames(5);
        o.get<Rigidbody>()->setVelocity({0, 0, 4});
        float furthest = std::numeric_limits<float>::lowest();
        for (int i = 0; i < 60; ++i) {
            frames(1);
            furthest = std::max(furthest, o.transform().position().z);
        }
        EXPECT_LT(furthest + c.reach, 2 + 0.03f) << "went into the wall";
        EXPECT_GT(furthest + c.reach, 2 - 0.02f) << "stopped short of the wall";
        EXPECT_LE(o.get<Rigidbody>()->velocity().z, 0.05f);
        EXPECT_GT(o.transform().position().y, kRadius - 0.02f);
        o.destroy();
        frames(1);
    }
}

}  // namespace
}  // namespace tarmac::physics_test
