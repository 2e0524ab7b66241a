// Fast bodies: contacts, trigger events and queries follow the shapes exactly, at any speed, and
// queries between steps see a body where the step has left it.
#include <cmath>
#include <functional>

#include "platform/physics/physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

using Events = std::vector<std::string>;

class MovingBodiesTest : public PhysicsTest {
public:
    // For the scene builders in the case tables.
    using PhysicsTest::box;
    using PhysicsTest::meshGround;

protected:
    // A body with no solid member of its own and a trigger box riding on it.
    SceneObject& carrier(Vec3 start, Vec3 velocity, Vec3 triggerOffset, float triggerSize) {
        SceneObject& car = object("Car", start);
        box("Roof", triggerOffset, Vec3(triggerSize), true, &car);
        body(car, 1, false).setVelocity(velocity);
        return car;
    }
};

TEST_F(MovingBodiesTest, FastFallingBodyLandsOnTheMeshAndReportsTheHit) {
    meshGround();
    for (float speed : {2.0f, 8.0f, 15.0f}) {
        SCOPED_TRACE(speed);
        SceneObject& crate = box("Crate", {-5, 3, 0}, Vec3(1));
        auto& seen = crate.add<Recorder>();
        body(crate).setVelocity({speed * 0.5f, -speed, 0});
        frames(100);
        EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "rests on the ground";
        ASSERT_FALSE(seen.events.empty());
        EXPECT_EQ(seen.events.front(), "hit Ground");
        crate.destroy();
        frames(1);
    }
}

TEST_F(MovingBodiesTest, FastBodyHitsAnotherBodyWhateverItDidBefore) {
    struct Case {
        const char* what;
        float speed;
        int idleFrames;   // steps spent before heading for the target
        float awaySpeed;  // speed away from the target during those steps
    };
    const Case cases[] = {
        {"slow", 3, 0, 0},           {"fast", 12, 0, 0}, {"very fast", 25, 0, 0}, {"at rest first", 12, 30, 0},
        {"turning back", 12, 30, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& target = box("Target", Vec3(0), Vec3(1));
        Rigidbody& targetBody = body(target, 1, false);
        auto& atTarget = target.add<Recorder>();
        SceneObject& ball = sphere("Ball", {-6, 0, 0}, 0.3f);
        Rigidbody& ballBody = body(ball, 1, false);
        ballBody.setVelocity({-c.awaySpeed, 0, 0});
        frames(c.idleFrames);
        ballBody.setVelocity({c.speed, 0, 0});
        frames(static_cast<int>(std::ceil((8 + c.awaySpeed * c.idleFrames * kStep) / (c.speed * kStep))));
        EXPECT_EQ(atTarget.events, (Events{"hit Ball"}));
        EXPECT_GT(targetBody.velocity().x, 0.5f) << "pushed along";
        EXPECT_LT(ball.transform().position().x, target.transform().position().x) << "did not pass through";
        target.destroy();
        ball.destroy();
        frames(1);
    }
}

// The roof trigger's case: a trigger on a moving body enters on the step that begins with
// its box overlapping a collider's, and is never told it left while it still overlaps. It
// leaves on the step that begins with them apart; when it has gone right through, Bullet may
// keep the contact from the way in until their broadphase boxes part (grown by its 5 cm
// broadphase margin and 2 cm contact distance, and swept over the step): no later.
TEST_F(MovingBodiesTest, RidingTriggerEventsFollowTheOverlapStepByStep) {
    struct Case {
        const char* what;
        float speed;
        float targetHalfHeight;  // the target spans |y| < targetHalfHeight
        std::function<SceneObject&(MovingBodiesTest&)> makeTarget;
    };
    const Case cases[] = {
        {"static trigger, 5 m/s", 5, 0.5f,
         [](MovingBodiesTest& t) -> SceneObject& { return t.box("Gate", Vec3(0), Vec3(1), true); }},
        {"static trigger, 15 m/s", 15, 0.5f,
         [](MovingBodiesTest& t) -> SceneObject& { return t.box("Gate", Vec3(0), Vec3(1), true); }},
        {"static solid", 15, 0.5f, [](MovingBodiesTest& t) -> SceneObject& { return t.box("Post", Vec3(0), Vec3(1)); }},
        {"static mesh, 5 m/s", 5, 0, [](MovingBodiesTest& t) -> SceneObject& { return t.meshGround("Ground", 4); }},
        {"static mesh, 15 m/s", 15, 0, [](MovingBodiesTest& t) -> SceneObject& { return t.meshGround("Ground", 4); }},
    };
    constexpr float kTriggerHalf = 0.2f;
    constexpr float kBroadphaseReach = 0.05f + 0.02f;
    const Vec3 offset{0, 0.5f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& target = c.makeTarget(*this);
        // Every step starts at least 5 cm inside or outside the target.
        SceneObject& car = carrier(Vec3(0, 2.05f, 0) - offset, {0, -c.speed, 0}, offset, 2 * kTriggerHalf);
        SceneObject& roof = *car.findChild("Roof");
        auto& atRoof = roof.add<Recorder>();
        const std::string enter = "enter " + target.name();
        const std::string exit = "exit " + target.name();
        int entered = -1;
        int left = -1;
        for (int frame = 0; frame < 60; ++frame) {
            const float y = roof.transform().position().y;
            const float gap = std::abs(y) - c.targetHalfHeight - kTriggerHalf;  // < 0: overlapping
            frames(1);
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", trigger at y " << y);
            const Events& got = atRoof.events;
            if (entered < 0 && gap < 0) {
                ASSERT_EQ(got, Events{enter}) << "enters as it first overlaps";
                entered = frame;
            } else if (entered < 0 || gap < 0) {
                ASSERT_EQ(got.size(), entered < 0 ? 0u : 1u) << "nothing while outside or inside";
            } else if (left < 0) {
                if (got.size() == 2) {
                    ASSERT_EQ(got, (Events{enter, exit}));
                    left = frame;
                } else {
                    ASSERT_LE(gap, kBroadphaseReach + c.speed * kStep) << "still inside, though far apart";
                }
            } else {
                ASSERT_EQ(got.size(), 2u) << "nothing after it has left";
            }
        }
        EXPECT_GE(entered, 0);
        EXPECT_GT(left, entered);
        target.destroy();
        car.destroy();
        frames(1);
    }
}

TEST_F(MovingBodiesTest, QueriesSeeAFastBodyWhereItIsNow) {
    SceneObject& crate = box("Crate", Vec3(0), Vec3(1));
    Rigidbody& rb = body(crate, 1, false);
    rb.setVelocity({10, 0, 0});
    std::vector<Collider*> found;
    for (int step = 0; step < 12; ++step) {
        frames(1);
        SCOPED_TRACE(step);
        const Vec3 at = crate.transform().position();
        EXPECT_EQ(physics.overlapBox(at, Vec3(0.1f), Quat(1, 0, 0, 0), LayerMask::all(), found), 1u);
        // Ahead of the box and behind it (where it was a moment ago): nothing.
        EXPECT_EQ(physics.overlapBox(at + Vec3(0.8f, 0, 0), Vec3(0.1f), Quat(1, 0, 0, 0), LayerMask::all(), found), 0u);
        EXPECT_EQ(physics.overlapBox(at - Vec3(0.8f, 0, 0), Vec3(0.1f), Quat(1, 0, 0, 0), LayerMask::all(), found), 0u);
        auto hit = physics.sphereCast(at + Vec3(3, 0, 0), 0.1f, {-1, 0, 0}, 10);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, &crate);
        EXPECT_NEAR(hit->distance, 3 - 0.5f - 0.1f, 0.02f);
        EXPECT_FALSE(physics.sphereCast(at + Vec3(3, 0, 0.75f), 0.1f, {-1, 0, 0}, 10)) << "passes beside it";
        const auto ray = physics.raycast(at + Vec3(3, 0, 0), {-1, 0, 0}, 10);
        ASSERT_TRUE(ray.has_value());
        EXPECT_NEAR(ray->distance, 2.5f, 0.02f);
    }
    // Moved by game code far from where it was.
    crate.transform().setPosition({40, 0, 40});
    frames(1);
    const Vec3 at = crate.transform().position();
    EXPECT_NEAR(at.z, 40, 0.01f);
    EXPECT_EQ(physics.overlapBox(at, Vec3(0.1f), Quat(1, 0, 0, 0), LayerMask::all(), found), 1u);
    EXPECT_EQ(physics.overlapBox(Vec3(1.3f, 0, 0), Vec3(1.0f), Quat(1, 0, 0, 0), LayerMask::all(), found), 0u);
}

}  // namespace
}  // namespace tarmac::physics_test
