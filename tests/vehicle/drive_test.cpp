// The drive step on flat ground: resting on the springs, throttle and top speed, brake and
// reverse, steering while rolling backwards, the countdown, the CPU start, walls and drift.
#include <algorithm>
#include <cmath>

#include "test_car.hpp"

namespace tarmac::vehicle_test {
namespace {

// Each test spawns its cars on one level mesh ground, presses scripted keys or sets controller
// fields, steps the world, then reads the controller and the body. A new car still has to settle
// on its springs, so a test that needs a resting car first lets some time pass.
class DriveTest : public CarTest {
protected:
    void SetUp() override { meshGround(); }

    // Signed heading change in degrees, wrapped into (-180, 180].
    static float turned(float from, float to) {
        // Adding 540 (360 + 180) keeps the sum positive for headings between 0 and 360, which
        // matters because fmod keeps the sign of its first operand. From 350 to 10: -340 + 540 =
        // 200, less 180 is +20, a right turn across zero. An exact half turn comes out as -180.
        float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
        return d;
    }
};

TEST_F(DriveTest, RestsOnItsSpringsAtAStableHeight) {
    TestCar t = spawnCar();
    seconds(3);
    // Both bounds start far outside the possible heights, so the first sampled frame replaces
    // them.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < kFramesPerSecond; ++i) {
        frames(1);
        low = std::min(low, t.position().y);
        high = std::max(high, t.position().y);
        EXPECT_EQ(t.car->NumberOfWheelThatTouchGround, 4);
    }
    // Weight 98.1 N on four springs of 1000 N/m around a 0.15 m rest length.
    EXPECT_NEAR(low, 0.15f - 98.1f / 4000.0f, 0.005f);
    // The spread over a whole second must stay under a millimetre, so low stands for the rest
    // height itself, about 0.1255, and not for the bottom of a bounce.
    EXPECT_LT(high - low, 0.001f);
    EXPECT_LT(t.speed(), 0.01f);
    EXPECT_LT(glm::length(t.body->angularVelocity()), 0.01f);
    EXPECT_NEAR(t.position().x, 0, 0.01f);
    EXPECT_NEAR(t.position().z, 0, 0.01f);
}

TEST_F(DriveTest, VisibleWheelsFollowTheGroundSteerSpinAndTheBodyLeans) {
    TestCar t = spawnCar();
    seconds(1);
    // Each step a wheel is put 0.03 below its offset above the ground, then eased back up
    // towards its rest height by one step of h.
    const float expected = 0.0f - 0.03f + t.car->offsetWheelFront + kStep;
    for (std::size_t i = 0; i < 4; ++i) {
        const Transform& wheel = t.car->Wheel_X_Rotate[i]->transform();
        EXPECT_NEAR(wheel.position().y, expected, 1e-4f) << "wheel " << i;
        // Compared exactly: suspension travel may change only the wheel's local height, never its
        // place along or across the car.
        EXPECT_EQ(wheel.localPosition().x, 0);
        EXPECT_EQ(wheel.localPosition().z, 0);
    }

    scripted().press(KeyCode::UpArrow);
    scripted().press(KeyCode::RightArrow);
    seconds(1);
    EXPECT_NEAR(t.car->Wheel_X_Rotate[0]->transform().localEulerAngles().y, 20, 1e-3f);
    EXPECT_NEAR(t.car->Wheel_X_Rotate[1]->transform().localEulerAngles().y, 20, 1e-3f);
    EXPECT_NEAR(t.car->Wheel_X_Rotate[2]->transform().localEulerAngles().y, 0, 1e-3f) << "rear wheels do not steer";
    // The Euler angle is read back between 0 and 360, so a lean of -BodyRotationValue appears as
    // 360 minus that value.
    EXPECT_NEAR(t.car->Grp_BodyPlusBlobShadow->transform().localEulerAngles().z, 360 - t.car->BodyRotationValue, 1e-3f)
        << "a right turn leans the body by -BodyRotationValue";
    const Quat left = t.car->Wheel_Z_Rotate[0]->transform().localRotation();
    const Quat right = t.car->Wheel_Z_Rotate[1]->transform().localRotation();
    EXPECT_GT(std::fabs(left.x), 0.01f) << "the wheels spin about their x axis";
    // For a turn about x the quaternion holds sin(angle / 2) in x and cos(angle / 2) in w.
    // Opposite spins of equal size therefore differ in the sign of x and share the same w.
    EXPECT_NEAR(left.x, -right.x, 1e-4f) << "the two sides spin mirrored";
    EXPECT_NEAR(left.w, right.w, 1e-4f);
}

// Derives from CarTest and not from DriveTest, because the level ground made by DriveTest::SetUp
// would lie across the tilted one.
class SlopeTest : public CarTest {};

TEST_F(SlopeTest, ACarStandingAcrossASlopeIsHeldAlongWorldUpAndDoesNotCreepDown) {
    // A plane tilted 8 degrees about z: downhill is towards -x; the car faces +z, across it.
    SceneObject& hill = meshGround("Hill", 60);
    // The ground and its collider are created level, so the collider is refreshed after the
    // rotation is set. The car gets the same 8 degree tilt, so that it starts parallel to the
    // surface.
    hill.transform().setRotation(quatFromEuler(Vec3(0, 0, 8)));
    hill.get<MeshCollider>()->refresh();
    // The tilted plane passes through the origin, so the car starts on it at x = 0.
    TestCar t = spawnCar({.position = Vec3(0, 0.16f, 0), .rotation = quatFromEuler(Vec3(0, 0, 8))});
    seconds(4);
    EXPECT_NEAR(t.car->Slide_02, 1, 1e-3f) << "a still car leans on world up";
    EXPECT_NEAR(t.car->Slide_01, 0, 1e-3f);
    // Taken only after four seconds, so that the drop onto the springs does not count as creep.
    // The distance check is the stricter one: a steady 0.009 m/s would pass the speed check but
    // cover 0.018 m in two seconds.
    const Vec3 settled = t.position();
    seconds(2);
    EXPECT_LT(glm::distance(t.position(), settled), 0.01f);
    EXPECT_LT(t.speed(), 0.01f);
    EXPECT_EQ(t.car->NumberOfWheelThatTouchGround, 4);
}

// The three offsets that are added to MaxSpeed to make the car's real cap.
struct TopSpeedCase {
    const char* name;
    float difficulty;
    float mobile;
    float random;
};

class TopSpeedTest : public DriveTest, public ::testing::WithParamInterface<TopSpeedCase> {};

TEST_P(TopSpeedTest, ThrottleDrivesForwardUntilTheTopSpeedWithItsOffsets) {
    const TopSpeedCase& c = GetParam();
    TestCar t = spawnCar();
    t.car->offsetSpeedDifficultyManager = c.difficulty;
    t.car->offsetSpeedForMobile = c.mobile;
    t.car->randomSpeedOffset = c.random;
    // The expected cap is the plain sum of all four values, so a negative offset lowers it: the
    // Random case expects MaxSpeed - 0.3.
    const float top = t.car->MaxSpeed + c.difficulty + c.mobile + c.random;
    seconds(0.5f);
    scripted().press(KeyCode::UpArrow);
    seconds(0.5f);
    EXPECT_GT(t.forwardSpeed(), 1.0f);
    seconds(2);
    // The maximum over a second is taken because the speed varies from step to step around the
    // cap; a single sample could miss its peak.
    float fastest = 0;
    for (int i = 0; i < kFramesPerSecond; ++i) {
        frames(1);
        fastest = std::max(fastest, t.speed());
    }
    // The cap is applied before the world step adds this step's drive force.
    const float oneStepOfDrive = t.car->Force / t.body->mass() * kStep;
    // The two bounds work together: the car must really reach the cap, and may exceed it only by
    // the speed that one step of force adds, Force / mass * kStep.
    EXPECT_GT(fastest, top - 0.05f);
    EXPECT_LT(fastest, top + oneStepOfDrive);
    EXPECT_GT(t.position().z, 3.0f);
    EXPECT_NEAR(t.position().x, 0, 0.05f);
    EXPECT_TRUE(t.car->b_CarMoveForward);
}

// At most one offset is set per case, so an offset left out of the sum fails under its own name.
INSTANTIATE_TEST_SUITE_P(Offsets, TopSpeedTest,
                         ::testing::Values(TopSpeedCase{"Base", 0, 0, 0}, TopSpeedCase{"Difficulty", 0.5f, 0, 0},
                                           TopSpeedCase{"Mobile", 0, 1, 0}, TopSpeedCase{"Random", 0, 0, -0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

// One key does both jobs: it first takes the forward speed away and, once that is gone, drives the
// car backwards.
TEST_F(DriveTest, BrakeStopsTheCarThenReversesAtAQuarterOfTheForce) {
    TestCar t = spawnCar();
    seconds(0.5f);
    scripted().press(KeyCode::UpArrow);
    seconds(1.5f);
    const float forward = t.forwardSpeed();
    ASSERT_GT(forward, 2.5f);
    scripted().release(KeyCode::UpArrow);
    scripted().press(KeyCode::DownArrow);
    seconds(0.5f);
    EXPECT_LT(t.forwardSpeed(), forward);
    // Half a second of braking is enough to clear the forward flag and turn the command negative.
    EXPECT_FALSE(t.car->b_CarMoveForward);
    EXPECT_LT(t.car->Input_Acceleration, 0);
    seconds(3);
    EXPECT_LT(t.forwardSpeed(), -0.5f);
    // By now the car is reversing, and the force multiplier has come to rest at a quarter, where a
    // full start has 1.
    EXPECT_NEAR(t.car->tmpmulti, 0.25f, 0.01f);
    EXPECT_NEAR(t.car->DirBackward_, -1, 1e-6f);
}

TEST_F(DriveTest, SteeringFlipsWhenTheCarRollsBackwards) {
    TestCar t = spawnCar();
    seconds(0.5f);
    scripted().press(KeyCode::UpArrow);
    seconds(1);
    scripted().press(KeyCode::RightArrow);
    float before = t.heading();
    seconds(0.5f);
    const float forwardTurn = turned(before, t.heading());
    EXPECT_GT(forwardTurn, 5.0f) << "right steers the nose to the right going forwards";

    // The steering key is released before the three seconds of braking, so that the car backs up
    // straight and the second turn is measured from a fresh heading.
    scripted().release(KeyCode::RightArrow);
    scripted().release(KeyCode::UpArrow);
    scripted().press(KeyCode::DownArrow);
    seconds(3);
    // Asserted, because the steering check below means nothing unless the car is really rolling
    // backwards.
    ASSERT_LT(t.forwardSpeed(), -0.5f);
    scripted().press(KeyCode::RightArrow);
    before = t.heading();
    seconds(0.5f);
    EXPECT_LT(turned(before, t.heading()), -5.0f) << "the same key turns the nose the other way in reverse";
}

// Throttle and steering are both held, so the test shows that the commands are read while neither
// drive nor turning reaches the body.
TEST_F(DriveTest, DuringTheCountdownTheEngineRevsButTheCarStaysPut) {
    TestCar t = spawnCar();
    t.car->b_CountdownActivate = true;
    // The car settles first; otherwise its movement onto the springs would be part of the measured
    // drift.
    seconds(0.5f);
    const Vec3 start = t.position();
    const float heading = t.heading();
    scripted().press(KeyCode::UpArrow);
    scripted().press(KeyCode::RightArrow);
    seconds(1);
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, 1);
    EXPECT_NEAR(t.position().x, start.x, 0.005f);
    EXPECT_NEAR(t.position().z, start.z, 0.005f);
    EXPECT_NEAR(turned(heading, t.heading()), 0, 0.1f);
    const float top = t.car->MaxSpeed;  // no offsets: the revs reach MaxAudioPitch + 0.5
    EXPECT_NEAR(t.engineSound->pitch, 1 * t.car->MaxAudioPitch * t.car->MaxSpeed / top + 0.5f, 1e-4f);
}

// A CPU car that waits through the countdown has b_MaxAccelerationAfterCountdown set. The first
// step after the countdown uses the flag up and puts throttle, force multiplier, grip and rotation
// build-up at their full values at once.
TEST_F(DriveTest, ACpuCarLeavesTheGridWithFullThrottleAndGripOnItsFirstStep) {
    TestCar t = spawnCar({.cpu = true});
    t.car->b_CountdownActivate = true;
    t.car->b_btn_Acce = true;  // what its driver holds on the grid
    seconds(1);
    ASSERT_TRUE(t.car->b_MaxAccelerationAfterCountdown);
    t.car->b_CountdownActivate = false;
    // The grip is lowered by hand, so that finding refCoeffZ_Max one step later proves that the
    // start restored it.
    t.car->CoeffZ = 0.7f;
    frames(1);
    EXPECT_FALSE(t.car->b_MaxAccelerationAfterCountdown);
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, 1);
    EXPECT_FLOAT_EQ(t.car->tmpmulti, 1);
    EXPECT_FLOAT_EQ(t.car->CoeffZ, t.car->refCoeffZ_Max);
    EXPECT_FLOAT_EQ(t.car->ReachMaxRotationAcc, 1);
    // Exceeding 0.1 m/s after one step of 0.02 s takes an acceleration above 5 m/s², so the drive
    // force must already act in this step.
    EXPECT_GT(t.forwardSpeed(), 0.1f);
}

TEST_F(DriveTest, ACarFasterThanItsTopSpeedIsClampedInTheSameStep) {
    TestCar t = spawnCar();
    seconds(1);
    // The speed is written straight into the body, far beyond what the throttle can reach, so the
    // cap alone has to bring it down.
    t.body->setVelocity(Vec3(0, 0, 10));
    frames(1);
    const float top = t.car->MaxSpeed;
    EXPECT_LE(t.speed(), top + 0.05f);
    // The lower bound shows that the car is cut to the cap and not stopped or braked well below
    // it.
    EXPECT_GT(t.speed(), top - 0.3f);
}

TEST_F(DriveTest, AWheelOnAWallBlocksTheDriveAndEndsTheWheelLoop) {
    // A thin wall slab under the right rear wheel (entry 2) only.
    box("Kerb", Vec3(0.3f, 0.005f, -0.45f), Vec3(0.1f, 0.01f, 0.1f)).setTag("Wall");
    TestCar t = spawnCar();
    // A control car on clear ground, five units to the side, gets the same key. It shows that the
    // slab, and not the input or the start, holds the first car back.
    TestCar free = spawnCar({.position = Vec3(5, 0.16f, 0)});
    scripted().press(KeyCode::UpArrow);
    frames(2);
    EXPECT_TRUE(t.car->StopAcceleration);
    EXPECT_FALSE(free.car->StopAcceleration);
    EXPECT_EQ(t.car->NumberOfWheelThatTouchGround, 2) << "wheels 0 and 1 count, the wall wheel and wheel 3 do not";
    // The wall wheel still gets its own suspension force, but is not counted as touching ground;
    // the loop ends only after it.
    EXPECT_NE(t.car->springforce2[2], 0);
    EXPECT_EQ(t.car->springforce2[3], 0) << "the wheel after the wall gets no suspension this step";
    seconds(0.3f);
    EXPECT_GT(free.forwardSpeed(), 1.0f);
    EXPECT_LT(std::fabs(t.forwardSpeed()), 0.3f);
}

struct DriftCase {
    const char* name;
    bool right;
    int framesAtFullLock;  // full lock held before the grip starts to fall
};

class DriftTest : public DriveTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(DriftTest, FullLockHeldLongEnoughDropsTheGripAndSoundsTheSkid) {
    const DriftCase& c = GetParam();
    TestCar t = spawnCar();
    seconds(0.5f);
    scripted().press(KeyCode::UpArrow);
    seconds(1.5f);
    // The on-screen button flags steer here, while the throttle stays on the key.
    if (c.right) t.car->Btn_RightActivate();
    else t.car->Btn_LeftActivate();
    const float fullLock = c.right ? 1.0f : -1.0f;
    int atLock = 0;
    // Runs until the grip first drops below its maximum. The limit of 200 frames ends the loop if
    // that never happens, and the count below then fails.
    for (int i = 0; i < 200 && t.car->CoeffZ >= t.car->refCoeffZ_Max; ++i) {
        frames(1);
        // Only frames that end at exactly full lock count, so the time the steering takes to swing
        // over is left out.
        if (t.car->btn_Rotation == fullLock) ++atLock;
    }
    // Right adds 2 degrees a step and reaches 20 on the tenth. Left adds 1.4, so 14 steps make
    // 19.6 and the fifteenth passes 20.
    EXPECT_EQ(atLock, c.framesAtFullLock);
    EXPECT_FALSE(t.skidSound->mute);
    EXPECT_TRUE(t.car->Once);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(t.car->CoeffZ, t.car->refCoeffZ_Min);

    // Letting go restores the grip at 10 per second and silences the skid.
    t.car->Btn_RightDeactivate();
    // Both sides are released whichever one was pressed, so the two cases share this code;
    // releasing an idle side changes nothing.
    t.car->Btn_LeftDeactivate();
    frames(1);
    // One step of 0.02 s gives back 0.2 of grip, while the skid sound stops at once and does not
    // wait for full grip.
    EXPECT_NEAR(t.car->CoeffZ, t.car->refCoeffZ_Min + 10 * kStep, 1e-5f);
    EXPECT_TRUE(t.skidSound->mute);
    EXPECT_FALSE(t.car->Once);
}

// Right builds the drift angle at 100 degrees per second, left at 70: 20 degrees take 10 and
// 15 steps of 0.02 s.
INSTANTIATE_TEST_SUITE_P(Sides, DriftTest,
                         ::testing::Values(DriftCase{"Right", true, 10}, DriftCase{"Left", false, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarmac::vehicle_test
