// The driver's physics step: steering flags and turning rate towards the aim, the obstacle
// rays and their labels, the throttle, and the states in which the driver holds off.
#include <vector>

#include "ai_fixture.hpp"

namespace tarmac::ai_test {
namespace {

constexpr float kRate = 70;  // CarAIEulerRotation with no random turning offset

// Runs the driver's step on a car that stays in place, so the angle to the aim and the distances
// to the walls are known exactly.
class SteeringTest : public AiTest {
protected:
    StandInCar cpu = car(2, {0, 0.5f, 0});
    CarAI& driver = *cpu.driver;
    CarController& controller = *cpu.controller;

    void SetUp() override {
        // Long enough that no stuck check interferes: the stand-in car never moves.
        driver.carWaitBeforeBackwardDuration = 1000;
    }
    // Puts the aim `degrees` to the right of the heading (negative: left), 5 ahead of the nose.
    void aimAt(float degrees) {
        const float a = glm::radians(degrees);
        // The origin is the nose, not the car's centre, because the expected angles are measured
        // from there. The aim object sits on the target and moves with it. For 30 degrees the
        // target lands at x 2.5 and z 5.33.
        cpu.target->transform().setPosition(Vec3(0, 0.5f, 1) + 5.0f * Vec3(std::sin(a), 0, std::cos(a)));
    }
    // Turning rate while avoiding an obstacle at the driver's last hit distance.
    float avoidRate(float factor = 9) const { return (1 - driver.ObstacleDistance / driver.raycastLength) * kRate * factor; }
};

// The expected left and right flags are both false inside the dead zone.
struct AimCase {
    const char* name;
    float degrees;
    bool left, right;
};

class AimSteeringTest : public SteeringTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimSteeringTest, SteersTowardsTheAimOutsideATwoDegreeDeadZone) {
    const AimCase& c = GetParam();
    aimAt(c.degrees);
    engine.frame();
    // The driver's angle carries no sign; which side the aim lies on shows only in the flags.
    EXPECT_NEAR(driver.angle, std::fabs(c.degrees), 1e-2f);
    EXPECT_EQ(controller.b_btn_Left, c.left);
    EXPECT_EQ(controller.b_btn_Right, c.right);
    // The label for no obstacle is the text "Null", not an empty string.
    EXPECT_EQ(driver.Obstacles, "Null");
    // Normal steering fades in at 0.5 per second; the rate follows the angle even in the dead zone.
    EXPECT_FLOAT_EQ(driver.smoothAvoid, 0.5f * kStep);
    // One step of fade-in gives 0.01. At 30 degrees the rate is 0.01 * 30 / 15 * 70 = 1.4, and at
    // 1.5 degrees it is 0.07. It is positive for a left turn too, as the flags hold the direction.
    EXPECT_NEAR(controller.eulerAngleVelocity.y, 0.5f * kStep * std::fabs(c.degrees) / 15 * kRate, 1e-4f);
    EXPECT_TRUE(controller.b_btn_Acce);
    EXPECT_FALSE(controller.b_btn_Break);
}

// 1.5 and 2.5 degrees lie on either side of the two-degree limit.
INSTANTIATE_TEST_SUITE_P(Cases, AimSteeringTest,
                         ::testing::Values(AimCase{"FarRight", 30, false, true}, AimCase{"FarLeft", -30, true, false},
                                           AimCase{"DeadZoneRight", 1.5f, false, false},
                                           AimCase{"DeadZoneLeft", -1.5f, false, false},
                                           AimCase{"JustOutsideTheDeadZone", 2.5f, false, true},
                                           AimCase{"Straight", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SteeringTest, AfterTwoSecondsFifteenDegreesOffTurnsAtSeventyPerSecond) {
    aimAt(15);
    // At 0.5 per second the fade-in stands near 0.95 after 1.9 s and is capped at 1 by 2.1 s.
    // Fifteen degrees then give exactly the base rate, 15 / 15 * 70.
    seconds(1.9f);
    EXPECT_LT(driver.smoothAvoid, 1);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(driver.smoothAvoid, 1);
    EXPECT_NEAR(controller.eulerAngleVelocity.y, 70, 1e-3f);
}

TEST_F(SteeringTest, RandomTurningOffsetAddsToTheBaseRate) {
    aimAt(15);
    driver.offsetRandomEulerAngle = -10;
    // Starts with the fade-in complete, so that one frame shows the full rate: 70 - 10 = 60.
    driver.smoothAvoid = 1;
    engine.frame();
    EXPECT_NEAR(controller.eulerAngleVelocity.y, 60, 1e-3f);
}

// The label names the side the obstacle is on and the flags the way the car turns, so "Right" goes
// with left.
struct ObstacleCase {
    const char* name;
    Vec3 center, size;
    float yawDegrees;
    const char* label;
    bool left, right;
    float distance;  // expected hit distance
};

class ObstacleTest : public SteeringTest, public ::testing::WithParamInterface<ObstacleCase> {};

// Nose at (0, 0.5, 1), front right wheel at x 0.5, front left at x -0.5, both at z 0.8.
TEST_P(ObstacleTest, LabelsTheObstacleAndTurnsAwayGradedByCloseness) {
    const ObstacleCase& c = GetParam();
    aimAt(20);  // the aim alone would steer right
    wall(c.center, c.size, quatFromEuler({0, c.yawDegrees, 0}));
    // Begins above zero so that the check below proves that a hit resets the fade-in.
    driver.smoothAvoid = 0.7f;
    engine.frame();
    EXPECT_EQ(driver.Obstacles, c.label);
    EXPECT_EQ(controller.b_btn_Left, c.left);
    EXPECT_EQ(controller.b_btn_Right, c.right);
    // Distances run from the ray's start to the near face: a wall centred at z 4 and 0.2 deep
    // starts at 3.9, which is 2.9 from the nose at z 1. A post before a wheel starts at 1.9, 1.1
    // from z 0.8.
    EXPECT_NEAR(driver.ObstacleDistance, c.distance, 0.02f);
    EXPECT_EQ(driver.smoothAvoid, 0);
    // Closer means faster: a hit at half of raycastLength gives 0.5 * 70 * 9 = 315, and one at the
    // very end of the ray gives nearly 0. The angle to the aim plays no part.
    EXPECT_NEAR(controller.eulerAngleVelocity.y, avoidRate(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObstacleTest,
    ::testing::Values(
        // Its normal points straight back along the heading: a zero cross term reads "Right".
        ObstacleCase{"WallSquareAheadReadsRight", {0, 0.5f, 4}, {0.4f, 1, 0.2f}, 0, "Right", true, false, 2.9f},
        // A plate facing back and to the left.
        ObstacleCase{"WallFacingBackLeftReadsLeft", {0, 0.5f, 4}, {2, 1, 0.1f}, 45, "Left", false, true, 2.93f},
        ObstacleCase{"WallFacingBackRightReadsRight", {0, 0.5f, 4}, {2, 1, 0.1f}, -45, "Right", true, false, 2.93f},
        ObstacleCase{"PostBeforeTheLeftWheel", {-0.5f, 0.5f, 2}, {0.3f, 1, 0.2f}, 0, "Left", false, true, 1.1f},
        ObstacleCase{"PostBeforeTheRightWheel", {0.5f, 0.5f, 2}, {0.3f, 1, 0.2f}, 0, "Right", true, false, 1.1f},
        ObstacleCase{"PostOnTheFrontLeftDiagonal", {-1.5f, 0.5f, 3.3f}, {0.4f, 1, 0.4f}, 0, "Left", false, true, 2.477f},
        ObstacleCase{"PostOnTheFrontRightDiagonal", {1.5f, 0.5f, 3.3f}, {0.4f, 1, 0.4f}, 0, "Right", true, false, 2.477f}),
    [](const auto& info) { return std::string(info.param.name); });

// The two hits ask for opposite turns, so the flag shows which ray won.
TEST_F(SteeringTest, ALaterRayOverridesAnEarlierHit) {
    aimAt(0);
    wall({0, 0.5f, 4}, {0.4f, 1, 0.2f});         // dead ahead: "Right"
    wall({-1.5f, 0.5f, 3.3f}, {0.4f, 1, 0.4f});  // front-left diagonal, cast last: "Left"
    engine.frame();
    EXPECT_EQ(driver.Obstacles, "Left");
    EXPECT_TRUE(controller.b_btn_Right);
    EXPECT_NEAR(driver.ObstacleDistance, 2.477f, 0.02f);
}

// Obstacles each met by one ray: dead ahead (ray 1), before the left and the right wheel (2
// and 3), on the front right and the front left diagonal (4 and 5).
struct Obstacle {
    Vec3 center, size;
};
// The boxes are narrow enough to keep the rays apart: this one spans x -0.2 to 0.2 and misses the
// wheel rays at 0.5 either side, while the wheel posts span 0.35 to 0.65 and miss the nose ray.
const Obstacle kAhead{{0, 0.5f, 4}, {0.4f, 1, 0.2f}};
const Obstacle kBeforeLeft{{-0.5f, 0.5f, 2}, {0.3f, 1, 0.2f}};
const Obstacle kBeforeRight{{0.5f, 0.5f, 2}, {0.3f, 1, 0.2f}};
const Obstacle kRightDiagonal{{1.5f, 0.5f, 3.3f}, {0.4f, 1, 0.4f}};
const Obstacle kLeftDiagonal{{-1.5f, 0.5f, 3.3f}, {0.4f, 1, 0.4f}};

// Obstacles are placed together before the single frame; label and distance must both come from
// the same ray.
struct PrecedenceCase {
    const char* name;
    std::vector<Obstacle> obstacles;
    const char* label;
    float distance;
};

class PrecedenceTest : public SteeringTest, public ::testing::WithParamInterface<PrecedenceCase> {};

// The last hit wins, not the nearest one: a diagonal post at 2.477 replaces a wheel post at 1.1.
TEST_P(PrecedenceTest, TheLastRayThatHitsDecidesTheLabelAndTheDistance) {
    const PrecedenceCase& c = GetParam();
    aimAt(0);
    for (const Obstacle& o : c.obstacles) wall(o.center, o.size);
    engine.frame();
    EXPECT_EQ(driver.Obstacles, c.label);
    EXPECT_NEAR(driver.ObstacleDistance, c.distance, 0.02f);
}

// The final two cases follow another rule: a hit by an earlier straight ray keeps the later
// straight rays from being cast, so the wall at 2.9 hides the posts at 1.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrecedenceTest,
    ::testing::Values(PrecedenceCase{"RightDiagonalOverAhead", {kAhead, kRightDiagonal}, "Right", 2.477f},
                      PrecedenceCase{"LeftDiagonalOverRightDiagonal", {kRightDiagonal, kLeftDiagonal}, "Left", 2.477f},
                      PrecedenceCase{"RightDiagonalOverTheRightWheel", {kBeforeRight, kRightDiagonal}, "Right", 2.477f},
                      PrecedenceCase{"RightDiagonalOverTheLeftWheel", {kBeforeLeft, kRightDiagonal}, "Right", 2.477f},
                      PrecedenceCase{"LeftDiagonalOverTheRightWheel", {kBeforeRight, kLeftDiagonal}, "Left", 2.477f},
                      // The straight wheel rays are cast only while the rays before them miss.
                      PrecedenceCase{"LeftWheelHidesTheRightWheel", {kBeforeLeft, kBeforeRight}, "Left", 1.1f},
                      PrecedenceCase{"AheadHidesBothWheels", {kAhead, kBeforeLeft, kBeforeRight}, "Right", 2.9f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SteeringTest, ObstacleRaysSeeOnlyTheirLayersAndMissesKeepTheLastDistance) {
    aimAt(-20);
    // A value no ray could have produced here, so finding it unchanged shows that a miss writes
    // nothing.
    driver.ObstacleDistance = 4.5f;
    SceneObject& other = wall({0, 0.5f, 4}, {0.4f, 1, 0.2f});
    // The driver's mask holds just the wall layer, so on layer 0 the same box is invisible to its
    // rays. The refresh lets the collider take up the new layer.
    other.setLayer(0);
    other.get<BoxCollider>()->refresh();
    engine.frame();
    EXPECT_EQ(driver.Obstacles, "Null");
    EXPECT_TRUE(controller.b_btn_Left) << "steered by the aim";
    EXPECT_EQ(driver.ObstacleDistance, 4.5f);
}

TEST_F(SteeringTest, SlidingSystemTurnsAwayAtATenthInsteadOfNineTimes) {
    controller.b_UseSlidingSystem = true;
    aimAt(0);
    wall({0, 0.5f, 4}, {0.4f, 1, 0.2f});
    engine.frame();
    // The factor is 0.1 in place of 9, so a hit at half the ray length turns at 3.5 instead of
    // 315.
    EXPECT_NEAR(controller.eulerAngleVelocity.y, avoidRate(0.1f), 1e-4f);
}

struct ReverseCase {
    const char* name;
    bool wallBeforeRightWheel;
    bool left, right;
};

class ReverseTest : public SteeringTest, public ::testing::WithParamInterface<ReverseCase> {};

// The aim lies to the right, yet the car steers left when nothing is in the way, so the aim does
// not choose the side in reverse. An obstacle on the right turns it right, the opposite of the
// choice made when driving forwards.
TEST_P(ReverseTest, ReversingSteersLeftUnlessTheObstacleIsOnTheRight) {
    const ReverseCase& c = GetParam();
    aimAt(30);
    if (c.wallBeforeRightWheel) wall({0.5f, 0.5f, 2}, {0.3f, 1, 0.2f});
    driver.CarMoveForward = false;
    driver.b_DisableRotation = true;
    engine.frame();
    EXPECT_EQ(controller.b_btn_Left, c.left);
    EXPECT_EQ(controller.b_btn_Right, c.right);
    EXPECT_FALSE(controller.b_btn_Acce);
    EXPECT_TRUE(controller.b_btn_Break);
    // The driver's step must leave this flag set; it does not end the reversing by itself.
    EXPECT_TRUE(driver.b_DisableRotation);
    if (!c.wallBeforeRightWheel) {
        // The same fade-in applies as when driving forwards: 0.01 * 30 / 15 * 70 = 1.4.
        EXPECT_NEAR(controller.eulerAngleVelocity.y, 0.5f * kStep * 2 * kRate, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReverseTest,
                         ::testing::Values(ReverseCase{"NoObstacle", false, true, false},
                                           ReverseCase{"ObstacleOnTheRight", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HoldCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases can't capture anything and receive the
    // controller and the driver as arguments.
    void (*set)(CarController&, CarAI&);
    bool throttleCleared;  // else every flag is left exactly as it was
};

class HoldOffTest : public SteeringTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldOffTest, DriverTakesNoDecisionWhileWaitingRespawningOrRecoveringFromAnImpact) {
    const HoldCase& c = GetParam();
    // Lets the driver start up and take one normal step before the holding state is set.
    engine.frame();
    aimAt(40);
    controller.b_btn_Acce = true;
    controller.b_btn_Break = true;
    controller.b_btn_Left = true;
    // Throttle, brake, a left turn and a rate of 123 form a mix that a normal step towards an aim
    // 40 degrees to the right would overwrite, so any decision taken would show.
    controller.eulerAngleVelocity.y = 123;
    c.set(controller, driver);
    engine.runFrames(3);
    EXPECT_EQ(controller.b_btn_Acce, !c.throttleCleared);
    EXPECT_EQ(controller.b_btn_Break, !c.throttleCleared);
    EXPECT_TRUE(controller.b_btn_Left);
    EXPECT_FALSE(controller.b_btn_Right);
    EXPECT_EQ(controller.eulerAngleVelocity.y, 123);
}

// Countdown and respawn release both pedals but leave the steering as it was, whereas an impact
// leaves the pedals alone too.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoldOffTest,
    ::testing::Values(HoldCase{"Countdown", [](CarController& c, CarAI&) { c.b_CountdownActivate = true; }, true},
                      HoldCase{"Respawning", [](CarController& c, CarAI&) { c.b_CarIsRespawning = true; }, true},
                      HoldCase{"Impact", [](CarController&, CarAI& d) { d.b_Impact = true; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SteeringTest, PausedDriverStillSteersButLeavesTheThrottleAlone) {
    engine.frame();
    // Released by hand, because a paused driver keeps the throttle as it finds it and would
    // otherwise leave it pressed from the first frame.
    controller.b_btn_Acce = false;
    driver.Pause();
    aimAt(30);
    engine.frame();
    EXPECT_TRUE(controller.b_btn_Right);
    EXPECT_FALSE(controller.b_btn_Acce);
    // Pause is a toggle: the second call resumes the driver, which presses the throttle again in
    // its next step.
    driver.Pause();
    engine.frame();
    EXPECT_TRUE(controller.b_btn_Acce);
}

// AngleDir needs no world, so this is a plain test without the fixture. The last direction points
// straight backwards and still gives 0: the result tells the side, not whether the target is
// ahead.
TEST(AngleDirTest, RightIsPositiveLeftNegativeInLineZero) {
    const Vec3 forward(0, 0, 1);
    EXPECT_EQ(CarAI::AngleDir(forward, {1, 0, 1}, kUp), 1);
    EXPECT_EQ(CarAI::AngleDir(forward, {-1, 0, 1}, kUp), -1);
    EXPECT_EQ(CarAI::AngleDir(forward, {0, 0, -3}, kUp), 0);
}

}  // namespace
}  // namespace tarmac::ai_test
