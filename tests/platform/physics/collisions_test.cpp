// Collision enter: once per new contact, to both sides, with the approach velocity.
#include <cmath>

#include "physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

TEST_F(PhysicsTest, FallingBodyHitsTheGroundOnceWithItsImpactSpeed) {
    SceneObject& ground = meshGround();
    auto& atGround = ground.add<Recorder>();
    struct Case {
        float height;  // of the ball's bottom above the ground
    };
    for (const Case c : {Case{2.0f}, Case{5.0f}}) {
        SCOPED_TRACE(c.height);
        // The ground's recorder serves both heights, so the last ball's entry must go before the
        // count below can be exactly one.
        atGround.collisions.clear();
        SceneObject& ball = sphere("Ball", {0, c.height + 0.5f, 0}, 0.5f);
        Rigidbody& rb = body(ball, 2);
        auto& atBall = ball.add<Recorder>();
        // The fall lasts sqrt(2h/g), about 0.64 s from 2 m and 1.01 s from 5 m; dividing by kStep
        // turns that into frames. A contact reported again during the 40 extra frames would break
        // the counts below.
        frames(static_cast<int>(std::sqrt(2 * c.height / 9.81f) / kStep) + 40);  // fall, then rest

        // From v * v = 2gh: about 6.26 m/s for 2 m and 9.90 m/s for 5 m.
        const float impact = std::sqrt(2 * 9.81f * c.height);
        ASSERT_EQ(atBall.collisions.size(), 1u);
        ASSERT_EQ(atGround.collisions.size(), 1u);
        const Collision& seenByBall = atBall.collisions[0];
        EXPECT_EQ(seenByBall.collider, ground.get<MeshCollider>());
        EXPECT_EQ(seenByBall.object, &ground);
        EXPECT_EQ(seenByBall.rigidbody, nullptr);
        EXPECT_EQ(seenByBall.thisCollider, ball.get<SphereCollider>());
        // The velocity is the other side's minus the receiver's own: the ball sees 0 - (-impact),
        // the ground the negative of it. The normal points towards the receiver, up for the ball
        // and down for the ground.
        EXPECT_NEAR(seenByBall.relativeVelocity.y, impact, 0.05f * impact);
        EXPECT_NEAR(seenByBall.relativeVelocity.x, 0, 1e-3f);
        ASSERT_FALSE(seenByBall.contacts.empty());
        EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1, 1e-3f);
        EXPECT_NEAR(seenByBall.contacts[0].point.y, 0, 0.05f);

        const Collision& seenByGround = atGround.collisions[0];
        EXPECT_EQ(seenByGround.object, &ball);
        EXPECT_EQ(seenByGround.rigidbody, &rb);
        EXPECT_NEAR(seenByGround.relativeVelocity.y, -impact, 0.05f * impact);
        EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1, 1e-3f);
        // It rests on the ground, no longer moving.
        EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
        EXPECT_NEAR(glm::length(rb.velocity()), 0, 0.05f);
        ball.destroy();
        frames(1);
    }
}

TEST_F(PhysicsTest, BodiesCollidingReportTheOtherBodysObject) {
    SceneObject& left = object("LeftCar", {-2, 0, 0});
    // The collider sits on a child of the object with the body, so the checks below can tell the
    // two objects apart.
    box("LeftHull", Vec3(0), Vec3(1), false, &left);
    body(left, 1, false).setVelocity({3, 0, 0});
    auto& atLeft = left.add<Recorder>();
    SceneObject& right = box("RightCar", {2, 0, 0}, Vec3(1));
    body(right, 1, false).setVelocity({-3, 0, 0});
    auto& atRight = right.add<Recorder>();
    frames(40);
    ASSERT_EQ(atRight.collisions.size(), 1u);
    ASSERT_EQ(atLeft.collisions.size(), 1u);
    EXPECT_EQ(atRight.collisions[0].collider->object().name(), "LeftHull");
    EXPECT_EQ(atRight.collisions[0].object, &left);  // the body's object stands for it
    // Again the other's velocity minus one's own: 3 - (-3) = 6 for the right car, -3 - 3 = -6 for
    // the left.
    EXPECT_NEAR(atRight.collisions[0].relativeVelocity.x, 6, 0.2f);
    EXPECT_NEAR(atLeft.collisions[0].relativeVelocity.x, -6, 0.2f);
    // They bounced apart or stopped: not still closing in.
    EXPECT_LE(left.get<Rigidbody>()->velocity().x - right.get<Rigidbody>()->velocity().x, 0.01f);
}

TEST_F(PhysicsTest, LayerMatrixLetsBodiesPassThrough) {
    for (bool collide : {true, false}) {
        SCOPED_TRACE(collide);
        // Each case gets its own engine and world, so neither the layer setting nor the fallen
        // crate carries over.
        Engine local{EngineOptions{.fixedFrameDuration = kStep, .seed = 1, .logToStderr = false}};
        PhysicsWorld& world = PhysicsWorld::install(local);
        world.setLayerCollision(8, 9, collide);
        SceneObject& floor = local.scene().create("Floor");
        floor.setLayer(9);
        floor.add<BoxCollider>().setSize({10, 1, 10});
        SceneObject& crate = local.scene().create("Crate");
        crate.setLayer(8);
        crate.transform().setPosition({0, 2, 0});
        crate.add<BoxCollider>();
        crate.add<Rigidbody>();
        local.runFrames(50);
        if (collide) {
            // The floor's top is at 0.5 and the crate is 1 high, so its centre rests at 1.0.
            // Passing through, it ends far below the floor's underside at -0.5.
            EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
        } else {
            EXPECT_LT(crate.transform().position().y, -2.0f);
        }
    }
}

TEST_F(PhysicsTest, KinematicBodiesTouchingStaticsReportNoCollision) {
    SceneObject& floor = box("Floor", Vec3(0), {10, 1, 10});
    auto& atFloor = floor.add<Recorder>();
    // The crate's bottom is at 0.4, 0.1 inside the floor's top at 0.5, so the two overlap from the
    // first frame.
    SceneObject& crate = box("Crate", {0, 0.9f, 0}, Vec3(1));
    body(crate).setKinematic(true);
    frames(5);
    EXPECT_TRUE(atFloor.events.empty());
}

}  // namespace
}  // namespace tarmac::physics_test
