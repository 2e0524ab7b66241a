/*
 * Pins down the rotation conventions and hierarchy rules of Transform with poses worked out by
 * hand, and the exact landing of moveTowards. Angles are in degrees and positive yaw turns forward
 * (+z) to the right (+x). Poses are compared through expectNear, since the trigonometry rounds,
 * while moveTowards is compared exactly.
 */
#include <gtest/gtest.h>

#include "recorder.hpp"

namespace tarmac::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    // Yaw 90 turns forward to the right; pitch 90 turns forward down; roll 90 turns right up.
    expectNear(quatFromEuler({0, 90, 0}) * kForward, {1, 0, 0});
    expectNear(quatFromEuler({90, 0, 0}) * kForward, {0, -1, 0});
    expectNear(quatFromEuler({0, 0, 90}) * kRight, {0, 1, 0});
    // Order: roll first, then pitch, then yaw (about the world axes).
    const Quat combined = quatFromEuler({30, 40, 50});
    // The rightmost factor acts on the vector first, so this reads roll, pitch, yaw from right to
    // left.
    const Quat manual = quatFromEuler({0, 40, 0}) * quatFromEuler({30, 0, 0}) * quatFromEuler({0, 0, 50});
    expectNear(combined * Vec3(1, 2, 3), manual * Vec3(1, 2, 3));
}

TEST(Transform, EulerRoundTripStaysInZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, -20, -30}, {80, 270, 5}, {0, 359, 0}, {45, 180, 90}};
    for (Vec3 e : cases) {
        const Vec3 back = eulerFromQuat(quatFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whichever equivalent angles come back.
        expectNear(quatFromEuler(back) * Vec3(1, 2, 3), quatFromEuler(e) * Vec3(1, 2, 3), 1e-3f);
    }
    // Negative angles come back a full turn higher: -10 + 360 = 350.
    expectNear(eulerFromQuat(quatFromEuler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
    // Straight down: gimbal lock still yields the same rotation.
    const Vec3 locked = eulerFromQuat(quatFromEuler({90, 30, 20}));
    expectNear(quatFromEuler(locked) * kForward, quatFromEuler({90, 30, 20}) * kForward, 1e-3f);
}

TEST(Transform, ChildFollowsParentAndReparentingKeepsWorldPose) {
    Engine engine(quietOptions());
    SceneObject& parent = engine.scene().create("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& child = parent.addChild("C");
    child.transform().setLocalPosition({0, 0, 1});
    // The offset (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and added to
    // (10, 0, 0).
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 0});

    // Without a second argument the world pose is kept, so the parent's scale of 2 moves into the
    // child's own local scale.
    child.setParent(nullptr);
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().localScale(), {2, 2, 2});
    EXPECT_EQ(child.parent(), nullptr);

    // With false the local values stay at (12, 0, 0) and the world pose changes instead.
    child.transform().setParent(&parent.transform(), false);
    expectNear(child.transform().localPosition(), {12, 0, 0});
}

TEST(Transform, LookAtAndRotate) {
    Engine engine(quietOptions());
    Transform& t = engine.scene().create("T").transform();
    t.setPosition({1, 0, 1});
    t.lookAt({1, 0, 5});
    expectNear(t.forward(), {0, 0, 1});
    t.lookAt({5, 0, 1});
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.up(), {0, 1, 0});
    // Self space: a pitch after a yaw pitches about the turned right axis.
    t.setEulerAngles({0, 90, 0});
    // After the yaw the right axis is (0, 0, -1); a pitch of -90 about it lifts forward from (1,
    // 0, 0) to straight up.
    t.rotate({-90, 0, 0}, Space::Self);
    expectNear(t.forward(), {0, 1, 0});
    t.setEulerAngles({0, 90, 0});
    t.rotate({0, 90, 0}, Space::World);
    expectNear(t.forward(), {0, 0, -1});
    // The two yaws add up to 180, so two units along the object's own forward are (0, 0, -2) in
    // the world: (1, 0, 1) becomes (1, 0, -1).
    t.translate({0, 0, 2}, Space::Self);
    expectNear(t.position(), {1, 0, -1});
}

TEST(Transform, ChildPathsAndCycles) {
    Engine engine(quietOptions());
    SceneObject& a = engine.scene().create("A");
    SceneObject& b = a.addChild("B");
    SceneObject& c = b.addChild("C");
    EXPECT_EQ(a.findChild("B/C"), &c);
    // A path begins at the direct children, so a grandchild is not found by its bare name.
    EXPECT_EQ(a.findChild("C"), nullptr);
    a.setParent(&c);  // would be a cycle: refused
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(c.transform().isChildOf(a.transform()));
}

TEST(Math, MoveTowardsLandsExactly) {
    EXPECT_EQ(moveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    // Only 0.1 is left, less than the step of 0.3, so the result is the target itself and does not
    // overshoot.
    EXPECT_EQ(moveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    EXPECT_EQ(moveTowards(1.0f, -1.0f, 0.5f), 0.5f);
    EXPECT_EQ(moveTowards(-0.8f, -1.0f, 0.5f), -1.0f);
}

}  // namespace
}  // namespace tarmac::test
