// The car's life around the drive step: creation, sounds, pause, the speed read-out, the
// landing draw and contact sounds.
#include "test_car.hpp"

namespace tarmac::vehicle_test {
namespace {

// Tests of what the car does at creation, at its first frame and around the drive step. Some of
// them call the controller or send it a collision directly, without a step in between, to pin down
// exact values.
class LifecycleTest : public CarTest {
protected:
    void SetUp() override { meshGround(); }
};

TEST_F(LifecycleTest, PauseKeepsTheVelocityAndResumeRestoresIt) {
    TestCar t = spawnCar();
    seconds(0.5f);
    scripted().press(KeyCode::UpArrow);
    seconds(1);
    const Vec3 moving = t.velocity();
    ASSERT_GT(glm::length(moving), 1.0f);
    // Started explicitly, so that the paused and playing checks depend on Pause() and not on
    // whether the car has begun its own sound.
    t.engineSound->Play();
    t.car->Pause();
    EXPECT_TRUE(t.car->b_Pause);
    EXPECT_TRUE(t.body->isKinematic());
    EXPECT_EQ(t.car->tmpVelocity, moving);
    EXPECT_TRUE(t.engineSound->isPaused());
    // Position can be compared exactly, because a kinematic body is not moved by gravity or by its
    // old velocity.
    const Vec3 where = t.position();
    seconds(1);
    EXPECT_EQ(t.position(), where);
    EXPECT_FALSE(t.car->b_CarIsRespawning) << "a paused car is not stuck";

    // Pause() is a toggle: the same call resumes. The saved velocity is checked before the next
    // step, while nothing can have altered it.
    t.car->Pause();
    EXPECT_FALSE(t.car->b_Pause);
    EXPECT_FALSE(t.body->isKinematic());
    EXPECT_EQ(t.velocity(), moving);
    EXPECT_TRUE(t.engineSound->isPlaying());
    frames(1);
    EXPECT_GT(glm::distance(t.position(), where), 0.01f);
}

TEST_F(LifecycleTest, WhilePausedOnlyTheSlowCarGripRuleRuns) {
    TestCar t = spawnCar();
    seconds(1);
    t.car->Pause();
    // With the car at rest, one paused step must raise this by 40 * 0.02 = 0.8 to 2.3, while the
    // held throttle key leaves the command at 0.
    t.car->CoeffZ = 1.5f;
    scripted().press(KeyCode::UpArrow);
    frames(1);
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, 0) << "no commands are read while paused";
    EXPECT_FLOAT_EQ(t.car->CoeffZ, 1.5f + 40 * kStep) << "a stopped car grips sideways, paused or not";
}

TEST_F(LifecycleTest, CreationRemembersTheWheelRestHeightsAndOwnsTheCarOffline) {
    TestCar t = spawnCar();
    // Asserted first, since an empty list would let the loop below pass without checking anything.
    // No frame is stepped, so the values come from creation.
    ASSERT_EQ(t.car->Wheel_X_RefLocalPosition.size(), 4u);
    for (float rest : t.car->Wheel_X_RefLocalPosition) EXPECT_FLOAT_EQ(rest, 0);
    EXPECT_TRUE(t.car->b_IsMine);
}

TEST_F(LifecycleTest, AnOnlineCarIsNotSimulatedHereUntilReplicationSaysSo) {
    // The mode has to be stored before the car is spawned, because ownership is settled at
    // creation.
    store().setString(keys::WhichGameMode, keys::mode::OnlineMultiPlayer);
    TestCar t = spawnCar();
    EXPECT_FALSE(t.car->b_IsMine);
    seconds(0.5f);
    t.car->Btn_AccelerationActivate();
    seconds(0.5f);
    EXPECT_LT(std::abs(t.forwardSpeed()), 0.05f) << "no drive force without ownership";
}

TEST_F(LifecycleTest, TheFirstFrameTakesTheBodyAndSetsUpTheSounds) {
    TestCar player = spawnCar();
    frames(1);
    // The first frame connects the controller to the very body that was spawned, not to another
    // one.
    EXPECT_EQ(player.car->rb.get(), player.body);
    EXPECT_FALSE(player.engineSound->mute) << "a race unmutes the engine";
    // Without a CPU driver both cars count as the local human's here.
    EXPECT_FLOAT_EQ(player.engineSound->spatialBlend, 0.25f);
    EXPECT_FLOAT_EQ(player.skidSound->spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(player.impactSound->spatialBlend, 0.25f);
    EXPECT_TRUE(player.engineSound->isPlaying());
}

TEST_F(LifecycleTest, AMenuPreviewKeepsTheEngineMuted) {
    // The tagged camera must be in the scene before the car's first frame, when the engine is
    // muted or unmuted.
    scene().create("MenuCamera").setTag("CameraMainMenu");
    TestCar t = spawnCar();
    frames(1);
    EXPECT_TRUE(t.engineSound->mute);
}

TEST_F(LifecycleTest, TheEngineFadesInAtAFifthOfItsVolumePerSecond) {
    TestCar t = spawnCar();
    // Set before the first frame, since the volume found at the start becomes the target of the
    // fade.
    t.engineSound->volume = 0.5f;
    frames(1);
    // The fade starts from silence and adds 0.2 per second, so one step makes about 0.004.
    EXPECT_LT(t.engineSound->volume, 0.01f);
    seconds(1);
    EXPECT_NEAR(t.engineSound->volume, 0.2f, 0.01f);
    t.car->Pause();
    seconds(1);
    EXPECT_NEAR(t.engineSound->volume, 0.2f, 0.01f) << "the fade waits while paused";
    t.car->Pause();
    // From 0.2 the remaining 0.3 takes 1.5 seconds, so two are enough; the exact match shows that
    // the fade stops at its target.
    seconds(2);
    EXPECT_FLOAT_EQ(t.engineSound->volume, 0.5f);
}

TEST_F(LifecycleTest, ALandingBlocksNewRandomValuesForOneSecond) {
    // Spawned well above its rest height, so that the car falls and really lands.
    TestCar t = spawnCar({.position = Vec3(0, 0.6f, 0)});
    int landedAt = -1;
    // Stops at the first frame with the flag cleared; landedAt stays -1 if no landing is noticed
    // within 100 frames.
    for (int i = 0; i < 100 && landedAt < 0; ++i) {
        frames(1);
        if (!t.car->b_allowRandomCarValue) landedAt = i;
    }
    ASSERT_GE(landedAt, 0) << "the landing starts I_AllowRandomCarValue";
    // The checks at 0.9 and 1.1 seconds after the landing enclose the one-second block.
    seconds(0.9f);
    EXPECT_FALSE(t.car->b_allowRandomCarValue);
    seconds(0.2f);
    EXPECT_TRUE(t.car->b_allowRandomCarValue);
}

TEST_F(LifecycleTest, TheSpeedReadOutRoundsToWholeKilometresPerHour) {
    TestCar t = spawnCar();
    t.body->setUseGravity(false);
    frames(1);
    struct Case {
        float speed;
        float shown;
    };
    // The expected values fit 44 times the speed with the fraction dropped: 0.0227 makes 0.9988
    // and shows 0, while 0.0235 makes 1.034 and shows 1.
    for (const Case& c : {Case{0, 0}, Case{0.02f, 0}, Case{5, 220}, Case{3, 132}, Case{1, 44}, Case{0.0227f, 0}, Case{0.0235f, 1}}) {
        t.body->setVelocity(Vec3(0, 0, c.speed));
        EXPECT_FLOAT_EQ(t.car->KVR_KMH(), c.shown) << c.speed << " m/s";
    }
    // The read-out uses the length of the velocity, 5, whatever its direction. The local speed
    // keeps its sign and takes only the part along the car's nose, -4.
    t.body->setVelocity(Vec3(3, 0, -4));
    EXPECT_FLOAT_EQ(t.car->KVR_KMH(), 220);
    EXPECT_FLOAT_EQ(t.car->_localVelovity(), -4);
}

// Only the side counts, not the distance. Straight ahead and straight behind both give 0, and a
// target behind on the right is still 1.
TEST(AngleDir, TellsWhichSideTheTargetIsOn) {
    struct Case {
        Vec3 target;
        float side;
    };
    for (const Case& c : {Case{Vec3(1, 0, 1), 1}, Case{Vec3(-1, 0, 1), -1}, Case{Vec3(0, 0, 5), 0},
                          Case{Vec3(0, 0, -5), 0}, Case{Vec3(2, 0, -1), 1}})
        EXPECT_EQ(CarController::AngleDir(kForward, c.target, kUp), c.side)
            << c.target.x << "," << c.target.z;
}

struct ContactCase {
    const char* name;
    const char* otherTag;
    float relativeSpeed;
    bool plays;
    float volume;  // with impactVolumeMax 0.3
};

class ContactSoundTest : public LifecycleTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactSoundTest, VolumeFollowsTheContactSpeed) {
    const ContactCase& c = GetParam();
    TestCar t = spawnCar();
    SceneObject& other = scene().create("Other");
    other.setTag(c.otherTag);
    frames(1);
    // Set to 1 so that an untouched volume can be recognised: the hard wall case expects exactly
    // this 1 and no sound.
    t.impactSound->volume = 1;
    Collision hit;
    hit.object = &other;
    hit.relativeVelocity = Vec3(0, 0, c.relativeSpeed);
    // The contact is built by hand and sent to the car's root object, so its speed is exact and
    // needs no real crash.
    t.root->sendCollisionEnter(hit);
    EXPECT_EQ(t.impactSound->isPlaying(), c.plays);
    EXPECT_NEAR(t.impactSound->volume, c.volume, 1e-6f);
}

// Cars scale by 0.2 per unit of speed and walls by 0.1, up to the maximum of 0.3. A car at 2 gives
// 0.12, at 5 just reaches 0.3 and at 6 is held there; a wall at 2 gives 0.06.
INSTANTIATE_TEST_SUITE_P(Hits, ContactSoundTest,
                         ::testing::Values(ContactCase{"SoftCar", "Car", 2, true, 0.3f * 2 * 0.2f},
                                           ContactCase{"HardCar", "Car", 6, true, 0.3f},
                                           ContactCase{"CarAtFive", "Car", 5, true, 0.3f},
                                           ContactCase{"SoftWall", "Wall", 2, true, 0.3f * 2 * 0.1f},
                                           ContactCase{"HardWallIsLeftToTheImpactReaction", "Wall", 6, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, DrivingIntoABarrierPlaysTheImpactSound) {
    box("Barrier", Vec3(0, 0.5f, 2), Vec3(4, 1, 0.2f)).setTag("Wall");
    TestCar t = spawnCar();
    seconds(0.3f);
    t.car->Btn_AccelerationActivate();
    // A value no sound can have marks that nothing was heard yet; it ends the loop at the first
    // contact and fails the check below if there was none.
    float volume = -1;
    for (int i = 0; i < 3 * kFramesPerSecond && volume < 0; ++i) {
        frames(1);
        if (t.impactSound->isPlaying()) volume = t.impactSound->volume;
    }
    EXPECT_GT(volume, 0);
    // The limit is the wall formula at a speed of 5, 0.15, because harder wall hits do not play
    // through this path.
    EXPECT_LE(volume, 0.3f * 5 * 0.1f);
}

}  // namespace
}  // namespace tarmac::vehicle_test
