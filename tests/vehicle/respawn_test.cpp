// Respawn: the stuck timer, respawn requests and when they are refused, the respawn zone,
// and the sequence that puts the car back on a checkpoint.
#include <cmath>

#include "test_car.hpp"

namespace tarmac::vehicle_test {
namespace {

// Checks when a car respawns and what the respawn does to it step by step. Respawns are started by
// the stuck timer, the key, the on-screen button, a zone or a direct call, and the tests compare
// the flags, the log and the body state afterwards. The sequence takes the body out of the
// physics, waits a second, glides for a second and releases the car, and a player car stays marked
// as respawning for one second more. Times are counted in fixed steps, so the expected moments can
// be bracketed closely.
class RespawnTest : public CarTest {
protected:
    void SetUp() override { meshGround(); }

    SceneObject& checkpoint(const std::string& name, Vec3 position, float yaw) {
        SceneObject& o = scene().create(name);
        o.setTag("Checkpoint");
        o.transform().setPosition(position);
        // The yaw is in degrees and becomes the heading the car is expected to have once it is
        // placed.
        o.transform().setEulerAngles(Vec3(0, yaw, 0));
        return o;
    }

    // Runs until the car starts respawning; returns how many steps in a row it had been
    // stuck (still, and for a player car without a wheel on the ground) just before.
    int stepsStuckBeforeRespawn(TestCar& t, int maxFrames) {
        int stuck = 0;
        for (int i = 0; i < maxFrames && !t.car->b_CarIsRespawning; ++i) {
            // The state is read before the step runs, so the count includes the step in which the
            // respawn begins. A CPU car needs only to stand still, while a player car must also
            // have no wheel on the ground.
            const bool still = t.speed() < 0.1f && (t.car->b_AutoAcceleration || t.car->NumberOfWheelThatTouchGround == 0);
            // One step of movement sets the count back to 0, so the result is the length of the
            // last unbroken stretch and not a total. A car that first drops onto the road is
            // therefore not counted from its spawn.
            stuck = still ? stuck + 1 : 0;
            frames(1);
        }
        // The -1 stands for a car that did not respawn within maxFrames, and it cannot pass for
        // the 150 steps or so the callers expect.
        return t.car->b_CarIsRespawning ? stuck : -1;
    }
};

TEST_F(RespawnTest, ACpuCarStandingStillForThreeSecondsRespawnsEvenOnItsWheels) {
    TestCar t = spawnCar({.cpu = true});
    // The limit of ten seconds leaves ample room for settling before the three seconds of standing
    // still. No checkpoint is placed: the respawn starts without one.
    const int stuck = stepsStuckBeforeRespawn(t, 10 * kFramesPerSecond);
    EXPECT_NEAR(stuck, 3 * kFramesPerSecond, 1);
    EXPECT_EQ(t.car->NumberOfWheelThatTouchGround, 4);
    EXPECT_TRUE(engine.log().contains("Car Respawn"));
}

TEST_F(RespawnTest, APlayerCarOnItsRoofRespawnsAfterThreeSeconds) {
    // Rolled by 180 degrees and set a little higher, the car comes to rest on its roof with its
    // wheels in the air.
    TestCar t = spawnCar({.position = Vec3(0, 0.3f, 0), .rotation = quatFromEuler(Vec3(0, 0, 180))});
    const int stuck = stepsStuckBeforeRespawn(t, 10 * kFramesPerSecond);
    EXPECT_NEAR(stuck, 3 * kFramesPerSecond, 1);
    EXPECT_EQ(t.car->NumberOfWheelThatTouchGround, 0);
}

TEST_F(RespawnTest, APlayerCarStandingOnItsWheelsNeverRespawns) {
    TestCar t = spawnCar();
    // Six seconds is twice the stuck limit, and the timer has to read 0 at the end, so it is held
    // at zero and not merely slow.
    seconds(6);
    EXPECT_FALSE(t.car->b_CarIsRespawning);
    EXPECT_EQ(t.car->timerBeforeRespawn, 0);
}

TEST_F(RespawnTest, TheStuckTimerWaitsDuringTheCountdownAndAfterTheFinish) {
    for (bool finished : {false, true}) {
        // Both cars live in the same scene, so they are set 8 units apart. They are CPU cars,
        // which would respawn after three seconds of standing if neither flag held the timer back.
        TestCar t = spawnCar({.position = Vec3(finished ? 4.0f : -4.0f, 0.16f, 0), .cpu = true});
        t.car->b_CountdownActivate = !finished;
        t.car->raceIsFinished = finished;
        seconds(5);
        EXPECT_FALSE(t.car->b_CarIsRespawning) << (finished ? "finished" : "countdown");
    }
}

TEST_F(RespawnTest, TheRespawnSequencePutsTheCarOnTheCheckpointClosestToIt) {
    checkpoint("1", Vec3(20, 0, 20), 0);
    // This checkpoint is 5 units from the origin (3 and 4 along the axes), the other about 28. The
    // yaw of 90 shows that the heading is taken from the checkpoint too.
    SceneObject& near = checkpoint("2", Vec3(3, 0, 4), 90);
    TestCar t = spawnCar();
    seconds(0.5f);
    t.car->RespawnTheCar();
    EXPECT_TRUE(t.car->b_CarIsRespawning);
    EXPECT_TRUE(t.body->isKinematic());
    // While it is away the car must neither be hit nor seen nor feel the road, so the collider,
    // the visible body and the wheel rays are all switched off.
    EXPECT_FALSE(t.car->BodyCollider->activeSelf());
    EXPECT_FALSE(t.car->Grp_BodyPlusBlobShadow->activeSelf());
    for (SceneObject* ray : t.rays) EXPECT_FALSE(ray->activeSelf());

    // One second of waiting, one of gliding, then it is released ...
    int framesUntilDynamic = 0;
    while (t.body->isKinematic() && framesUntilDynamic < 5 * kFramesPerSecond) {
        frames(1);
        ++framesUntilDynamic;
    }
    EXPECT_NEAR(framesUntilDynamic, 2 * kFramesPerSecond, 2);
    // The position is read in the very step of the release. The car is set down half a unit above
    // the checkpoint and starts to fall at once, so a later reading would miss y = 0.5.
    const Vec3 placed = t.position();
    EXPECT_NEAR(placed.x, 3, 1e-3f);
    EXPECT_NEAR(placed.y, 0.5f, 1e-3f);
    EXPECT_NEAR(placed.z, 4, 1e-3f);
    EXPECT_NEAR(t.heading(), near.transform().eulerAngles().y, 0.05f);
    EXPECT_TRUE(t.car->BodyCollider->activeSelf());
    EXPECT_TRUE(t.car->Grp_BodyPlusBlobShadow->activeSelf());

    // ... and a player car keeps counting as respawning for one more second.
    EXPECT_TRUE(t.car->b_CarIsRespawning);
    // The two waits, 0.9 s and 1.1 s after the release, bracket the extra second. By the second
    // one the car has also dropped onto its four wheels.
    seconds(0.9f);
    EXPECT_TRUE(t.car->b_CarIsRespawning);
    seconds(0.2f);
    EXPECT_FALSE(t.car->b_CarIsRespawning);
    EXPECT_EQ(t.car->NumberOfWheelThatTouchGround, 4);
}

TEST_F(RespawnTest, ACpuCarIsDoneRespawningAsSoonAsItIsReleased) {
    checkpoint("1", Vec3(0, 0, 6), 0);
    TestCar t = spawnCar({.cpu = true});
    frames(1);
    t.car->RespawnTheCar();
    ASSERT_TRUE(t.body->isKinematic());
    // The 200 steps bound the wait at twice the roughly 100 the sequence takes. Unlike a player
    // car, a CPU car must have lost the respawning flag in the same step that frees its body.
    for (int i = 0; i < 200 && t.body->isKinematic(); ++i) frames(1);
    EXPECT_FALSE(t.body->isKinematic());
    EXPECT_FALSE(t.car->b_CarIsRespawning);
}

TEST_F(RespawnTest, OneRespawnAtATime) {
    checkpoint("1", Vec3(0, 0, 6), 0);
    TestCar t = spawnCar();
    t.car->RespawnTheCar();
    seconds(0.5f);
    t.car->RespawnTheCar();  // ignored: the first one keeps its clock
    // This is 2.1 s after the first request and 1.6 s after the second. Had the second restarted
    // the sequence, the body would stay kinematic until about 2.5 s.
    seconds(1.6f);
    EXPECT_FALSE(t.body->isKinematic());
    // The expected count equals the number of RespawnTheCar calls and not of finished respawns, of
    // which there is one.
    EXPECT_EQ(engine.log().count("Car Respawn"), 2u);
}

TEST_F(RespawnTest, TheCloudEffectShowsWhileTheCarIsAway) {
    checkpoint("1", Vec3(0, 0, 6), 0);
    // The template stays outside the scene and belongs to the test, while the car holds a plain
    // pointer to it, so it has to live through the whole sequence. The suffix "(Clone)" in the
    // searches tells the copy from it.
    auto cloudTemplate = std::make_unique<SceneObject>("RespawnCloud");
    TestCar t = spawnCar();
    t.car->RespawnCloud = cloudTemplate.get();
    t.car->RespawnTheCar();
    frames(1);
    EXPECT_TRUE(scene().find("RespawnCloud(Clone)"));
    seconds(2.1f);
    EXPECT_FALSE(scene().find("RespawnCloud(Clone)"));
}

TEST_F(RespawnTest, PausingFreezesTheRespawnAndDoesNotMakeTheCarDynamic) {
    checkpoint("1", Vec3(0, 0, 6), 0);
    TestCar t = spawnCar();
    seconds(0.5f);
    t.car->RespawnTheCar();
    // The one-second wait is over and the glide has run for 0.1 s, so the car is moving when the
    // pause comes.
    seconds(1.1f);  // early in the glide
    const Vec3 halfway = t.position();
    t.car->Pause();
    // Makes sure there is still way to go; a car that had already arrived would stand still
    // without any pause, and the test would prove nothing.
    ASSERT_GT(glm::distance(halfway, Vec3(0, 0.5f, 6)), 1.0f);
    // Three seconds is longer than the 0.9 s the glide has left, so a clock that ran on would
    // show.
    seconds(3);
    EXPECT_EQ(t.position(), halfway);
    EXPECT_TRUE(t.car->b_CarIsRespawning);
    // Pause is a toggle: this second call resumes the car.
    t.car->Pause();
    EXPECT_TRUE(t.body->isKinematic()) << "still respawning: unpausing leaves the body to the sequence";
    seconds(1);
    EXPECT_FALSE(t.body->isKinematic());
    EXPECT_NEAR(t.position().z, 6, 0.01f);
}

// A state of the car and whether a respawn request must get through in it. The four flags are
// independent, and a case that sets none of them is the accepted one.
struct RequestCase {
    const char* name;
    bool countdown, finished, respawning, cpu;
    bool accepted;
};

class RespawnRequestTest : public RespawnTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RespawnRequestTest, TheRespawnKey) {
    const RequestCase& c = GetParam();
    // The key bindings have to be stored before the car is spawned with initInputs, as they are
    // what ties the H key to the respawn.
    storeFactoryBindings();
    TestCar t = spawnCar({.cpu = c.cpu, .initInputs = true});
    frames(5);
    t.car->b_CountdownActivate = c.countdown;
    t.car->raceIsFinished = c.finished;
    // The flags are written after the car has settled for five frames. Setting this one by hand
    // marks the car as respawning without a sequence running, so the log stays empty unless the
    // key gets through.
    t.car->b_CarIsRespawning = c.respawning;
    scripted().tap(KeyCode::H);
    frames(2);
    EXPECT_EQ(engine.log().contains("Respawn"), c.accepted);
    EXPECT_EQ(engine.log().contains("Car Respawn"), c.accepted);
}

TEST_P(RespawnRequestTest, TheOnScreenButton) {
    const RequestCase& c = GetParam();
    TestCar t = spawnCar({.cpu = c.cpu});
    frames(5);
    t.car->b_CountdownActivate = c.countdown;
    t.car->raceIsFinished = c.finished;
    t.car->b_CarIsRespawning = c.respawning;
    // The button only raises a request flag; the drive step of the next frame acts on it. That is
    // why the flag is checked before the frame and the log after it.
    t.car->Btn_Respawn();
    // The button itself refuses during the countdown, after the finish and while respawning;
    // a CPU car's drive step ignores it.
    EXPECT_EQ(t.car->b_RespawnMobile, !c.countdown && !c.finished && !c.respawning);
    frames(1);
    EXPECT_EQ(engine.log().contains("Car Respawn"), c.accepted);
    // An accepted request has to be used up, or the car would respawn again as soon as the first
    // respawn ended. For the CPU car the flag stays up and is not checked.
    if (c.accepted) {
        EXPECT_FALSE(t.car->b_RespawnMobile);
    }
}

// Each refused case sets a single flag, so a failure points at the one condition that let it
// through. The names become part of the test names and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(States, RespawnRequestTest,
                         ::testing::Values(RequestCase{"Driving", false, false, false, false, true},
                                           RequestCase{"Countdown", true, false, false, false, false},
                                           RequestCase{"Finished", false, true, false, false, false},
                                           RequestCase{"Respawning", false, false, true, false, false},
                                           RequestCase{"CpuCar", false, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RespawnTest, EnteringARespawnZoneRespawnsTheCar) {
    SceneObject& zone = box("Lava", Vec3(0, 0.2f, 0), Vec3(3, 0.5f, 3));
    zone.setTag("RespawnZone");
    // As a trigger the box reports the contact without stopping the car, which has to drive into
    // it.
    zone.get<BoxCollider>()->setTrigger(true);
    // The zone reaches from z = -1.5 to 1.5, so the car starts about 2.5 units in front of it and
    // the first check sees it outside.
    TestCar t = spawnCar({.position = Vec3(0, 0.16f, -4)});
    seconds(0.5f);
    EXPECT_FALSE(t.car->b_CarIsRespawning);
    t.car->Btn_AccelerationActivate();
    seconds(2);
    EXPECT_TRUE(t.car->b_CarIsRespawning);
}

}  // namespace
}  // namespace tarmac::vehicle_test
