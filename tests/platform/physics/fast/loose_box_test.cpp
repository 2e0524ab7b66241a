// Fast path "loose_boxes": moving bodies keep loose broadphase boxes and far pairs skip the
// shape tests. Each scene is built twice, in a world with the loose boxes and in one on stock
// Bullet, and stepped side by side: every message (collisions, trigger enters and exits) must
// come on the same step in both, and contacts, trigger events and queries must follow the
// shapes exactly, at any speed.
#include <cmath>
#include <functional>

#include "platform/physics/physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

using Events = std::vector<std::string>;

PhysicsFastPaths looseBoxesOnly() {
    PhysicsFastPaths paths = PhysicsFastPaths::allOff();
    paths.looseBoxes = true;
    return paths;
}

// A body with no solid member of its own and a trigger box riding on it.
SceneObject& carrier(PhysicsScene& w, Vec3 start, Vec3 velocity, Vec3 triggerOffset, float triggerSize) {
    SceneObject& car = w.object("Car", start);
    w.box("Roof", triggerOffset, Vec3(triggerSize), true, &car);
    w.body(car, 1, false).setVelocity(velocity);
    return car;
}

class LooseBoxTest : public ::testing::Test {
protected:
    PhysicsScene loose{looseBoxesOnly()};
    PhysicsScene stock{PhysicsFastPaths::allOff()};

    // Steps both worlds one frame at a time; the recorders, one per world, must have heard the
    // same after every step.
    void framesAlike(int n, const Recorder& inLoose, const Recorder& inStock) {
        for (int i = 0; i < n; ++i) {
            loose.frames(1);
            stock.frames(1);
            ASSERT_EQ(inLoose.events, inStock.events) << "after step " << i;
        }
    }
};

TEST_F(LooseBoxTest, FastFallingBodyLandsOnTheMeshAndReportsTheHit) {
    for (PhysicsScene* w : {&loose, &stock}) w->meshGround();
    for (float speed : {2.0f, 8.0f, 15.0f}) {
        SCOPED_TRACE(speed);
        SceneObject* crates[2];
        Recorder* seen[2];
        for (int k = 0; k < 2; ++k) {
            PhysicsScene& w = k == 0 ? loose : stock;
            crates[k] = &w.box("Crate", {-5, 3, 0}, Vec3(1));
            seen[k] = &crates[k]->add<Recorder>();
            w.body(*crates[k]).setVelocity({speed * 0.5f, -speed, 0});
        }
        framesAlike(100, *seen[0], *seen[1]);
        EXPECT_NEAR(crates[0]->transform().position().y, 0.5f, 0.05f) << "rests on the ground";
        ASSERT_FALSE(seen[0]->events.empty());
        EXPECT_EQ(seen[0]->events.front(), "hit Ground");
        for (int k = 0; k < 2; ++k) crates[k]->destroy();
        loose.frames(1);
        stock.frames(1);
    }
}

TEST_F(LooseBoxTest, FastBodyHitsAnotherBodyWhateverItDidBefore) {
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
        struct Scene {
            SceneObject* target;
            Rigidbody* targetBody;
            Recorder* atTarget;
            SceneObject* ball;
            Rigidbody* ballBody;
        } scenes[2];
        for (int k = 0; k < 2; ++k) {
            PhysicsScene& w = k == 0 ? loose : stock;
            Scene& s = scenes[k];
            s.target = &w.box("Target", Vec3(0), Vec3(1));
            s.targetBody = &w.body(*s.target, 1, false);
            s.atTarget = &s.target->add<Recorder>();
            s.ball = &w.sphere("Ball", {-6, 0, 0}, 0.3f);
            s.ballBody = &w.body(*s.ball, 1, false);
            s.ballBody->setVelocity({-c.awaySpeed, 0, 0});
        }
        framesAlike(c.idleFrames, *scenes[0].atTarget, *scenes[1].atTarget);
        for (Scene& s : scenes) s.ballBody->setVelocity({c.speed, 0, 0});
        framesAlike(static_cast<int>(std::ceil((8 + c.awaySpeed * c.idleFrames * kStep) / (c.speed * kStep))),
                    *scenes[0].atTarget, *scenes[1].atTarget);
        const Scene& s = scenes[0];
        EXPECT_EQ(s.atTarget->events, (Events{"hit Ball"}));
        EXPECT_GT(s.targetBody->velocity().x, 0.5f) << "pushed along";
        EXPECT_LT(s.ball->transform().position().x, s.target->transform().position().x) << "did not pass through";
        for (Scene& each : scenes) {
            each.target->destroy();
            each.ball->destroy();
        }
        loose.frames(1);
        stock.frames(1);
    }
}

// The roof trigger's case: a trigger on a moving body enters on the step that begins with
// its box overlapping a collider's, and is never told it left while it still overlaps. It
// leaves on the step that begins with them apart; when it has gone right through, Bullet may
// keep the contact from the way in until their broadphase boxes part (grown by its 5 cm
// broadphase margin and 2 cm contact distance, and swept over the step): no later, and on the
// same step as in the stock world.
TEST_F(LooseBoxTest, RidingTriggerEventsFollowTheOverlapStepByStep) {
    struct Case {
        const char* what;
        float speed;
        float targetHalfHeight;  // the target spans |y| < targetHalfHeight
        std::function<SceneObject&(PhysicsScene&)> makeTarget;
    };
    const Case cases[] = {
        {"static trigger, 5 m/s", 5, 0.5f, [](PhysicsScene& w) -> SceneObject& { return w.box("Gate", Vec3(0), Vec3(1), true); }},
        {"static trigger, 15 m/s", 15, 0.5f, [](PhysicsScene& w) -> SceneObject& { return w.box("Gate", Vec3(0), Vec3(1), true); }},
        {"static solid", 15, 0.5f, [](PhysicsScene& w) -> SceneObject& { return w.box("Post", Vec3(0), Vec3(1)); }},
        {"static mesh, 5 m/s", 5, 0, [](PhysicsScene& w) -> SceneObject& { return w.meshGround("Ground", 4); }},
        {"static mesh, 15 m/s", 15, 0, [](PhysicsScene& w) -> SceneObject& { return w.meshGround("Ground", 4); }},
    };
    constexpr float kTriggerHalf = 0.2f;
    constexpr float kBroadphaseReach = 0.05f + 0.02f;
    const Vec3 offset{0, 0.5f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* targets[2];
        SceneObject* cars[2];
        SceneObject* roofs[2];
        Recorder* atRoofs[2];
        for (int k = 0; k < 2; ++k) {
            PhysicsScene& w = k == 0 ? loose : stock;
            targets[k] = &c.makeTarget(w);
            // Every step starts at least 5 cm inside or outside the target.
            cars[k] = &carrier(w, Vec3(0, 2.05f, 0) - offset, {0, -c.speed, 0}, offset, 2 * kTriggerHalf);
            roofs[k] = &*cars[k]->findChild("Roof");
            atRoofs[k] = &roofs[k]->add<Recorder>();
        }
        const std::string enter = "enter " + targets[0]->name();
        const std::string exit = "exit " + targets[0]->name();
        int entered = -1;
        int left = -1;
        for (int frame = 0; frame < 60; ++frame) {
            const float y = roofs[0]->transform().position().y;
            const float gap = std::abs(y) - c.targetHalfHeight - kTriggerHalf;  // < 0: overlapping
            loose.frames(1);
            stock.frames(1);
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", trigger at y " << y);
            const Events& got = atRoofs[0]->events;
            ASSERT_EQ(got, atRoofs[1]->events) << "as in the stock world";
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
        for (int k = 0; k < 2; ++k) {
            targets[k]->destroy();
            cars[k]->destroy();
        }
        loose.frames(1);
        stock.frames(1);
    }
}

TEST_F(LooseBoxTest, QueriesSeeAFastBodyWhereItIsNow) {
    PhysicsScene& w = loose;
    SceneObject& crate = w.box("Crate", Vec3(0), Vec3(1));
    Rigidbody& rb = w.body(crate, 1, false);
    rb.setVelocity({10, 0, 0});
    std::vector<Collider*> found;
    PhysicsWorld& physics = w.physics;
    for (int step = 0; step < 12; ++step) {
        w.frames(1);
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
        // The ray cast too, through Bullet's broadphase (the world has no ray index).
        auto ray = physics.raycast(at + Vec3(3, 0, 0), {-1, 0, 0}, 10);
        ASSERT_TRUE(ray.has_value());
        EXPECT_NEAR(ray->distance, 2.5f, 0.02f);
    }
    // Moved by game code far from where it was.
    crate.transform().setPosition({40, 0, 40});
    w.frames(1);
    const Vec3 at = crate.transform().position();
    EXPECT_NEAR(at.z, 40, 0.01f);
    EXPECT_EQ(physics.overlapBox(at, Vec3(0.1f), Quat(1, 0, 0, 0), LayerMask::all(), found), 1u);
    EXPECT_EQ(physics.overlapBox(Vec3(1.3f, 0, 0), Vec3(1.0f), Quat(1, 0, 0, 0), LayerMask::all(), found), 0u);
}

}  // namespace
}  // namespace tarmac::physics_test
