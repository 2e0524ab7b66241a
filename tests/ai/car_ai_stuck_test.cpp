// Stuck recovery: a car that stands still waits 2 s, backs up for 1 s, and after three
// back-ups that did not free it the fourth check respawns it. Every clock freezes in a pause.
#include "ai_fixture.hpp"

namespace tarmac::ai_test {
namespace {

class StuckTest : public AiTest {
protected:
    // No rigid body: the stand-in car is pinned, its forward speed always 0.
    StandInCar pinned = car(2, {0, 0.5f, 0});
    CarAI& driver = *pinned.driver;
    CarController& controller = *pinned.controller;

    std::size_t backUps() { return engine.log().count("Car need to go Backward"); }
    std::size_t respawnChecks() { return engine.log().count("Car need to be respawn"); }
};

TEST_F(StuckTest, PinnedCarWaitsBacksUpAndRepeats) {
    seconds(1.9f);
    EXPECT_TRUE(driver.b_endBackward) << "a stuck check is running";
    EXPECT_EQ(backUps(), 0u);
    EXPECT_TRUE(controller.b_btn_Acce);

    seconds(0.2f);  // 2.1 s: backing up
    EXPECT_EQ(backUps(), 1u);
    EXPECT_EQ(driver.HowManyTimeCarCantMove, 1);
    EXPECT_FALSE(driver.CarMoveForward);
    EXPECT_TRUE(driver.b_DisableRotation);
    EXPECT_FALSE(controller.b_btn_Acce);
    EXPECT_TRUE(controller.b_btn_Break);

    seconds(1.1f);  // 3.2 s: forwards again, the next check running
    EXPECT_TRUE(driver.CarMoveForward);
    EXPECT_FALSE(driver.b_DisableRotation);
    EXPECT_TRUE(controller.b_btn_Acce);
    EXPECT_FALSE(controller.b_btn_Break);
    EXPECT_TRUE(driver.b_endBackward);
    EXPECT_EQ(backUps(), 1u);
}

TEST_F(StuckTest, FourthCheckAfterThreeBackUpsRespawnsTheCar) {
    int frames = 0;
    ASSERT_TRUE(engine.runUntil([&] { return ++frames, respawnChecks() > 0; }, 1000));
    const float seconds = static_cast<float>(frames - 1) * kStep;
    // Three rounds of 2 s waiting and 1 s backing up, then the fourth 2 s check (each wait
    // resumes from the frame after it began: a few frames more per round).
    EXPECT_NEAR(seconds, 11, 0.3f);
    EXPECT_EQ(backUps(), 3u);
    EXPECT_TRUE(controller.b_CarIsRespawning);
    EXPECT_TRUE(engine.log().contains("Car Respawn"));
    EXPECT_EQ(driver.HowManyTimeCarCantMove, 0);
    EXPECT_TRUE(driver.CarMoveForward);
    EXPECT_FALSE(driver.b_endBackward);
}

TEST_F(StuckTest, PauseFreezesTheStuckClock) {
    seconds(1);
    driver.Pause();
    seconds(5);
    EXPECT_EQ(backUps(), 0u);
    driver.Pause();
    seconds(0.9f);
    EXPECT_EQ(backUps(), 0u);
    seconds(0.2f);
    EXPECT_EQ(backUps(), 1u);
}

TEST_F(StuckTest, AFinishedCarIsNeverChecked) {
    controller.raceIsFinished = true;
    seconds(5);
    EXPECT_FALSE(driver.b_endBackward);
    EXPECT_EQ(backUps(), 0u);
}

// A car with a body whose velocity the test sets.
class StuckThenFreedTest : public AiTest {
protected:
    StandInCar runner = car(2, {0, 0.5f, 0}, {.movingBody = true});
    CarAI& driver = *runner.driver;
    Rigidbody& body() { return *runner.object->get<Rigidbody>(); }
    std::size_t backUps() { return engine.log().count("Car need to go Backward"); }
};

TEST_F(StuckThenFreedTest, ACarMovingAtTheCheckStartsCountingAgain) {
    // Two back-ups, then the third check begins.
    ASSERT_TRUE(engine.runUntil([&] { return backUps() == 2 && driver.CarMoveForward && driver.b_endBackward; }, 400));
    ASSERT_EQ(driver.HowManyTimeCarCantMove, 2);
    body().setVelocity({0, 0, 1});
    seconds(2.1f);  // the third check finds it moving
    EXPECT_EQ(driver.HowManyTimeCarCantMove, 0);
    EXPECT_EQ(backUps(), 2u);
    EXPECT_FALSE(driver.b_endBackward) << "no check while it moves";

    body().setVelocity({0, 0, 0});
    seconds(2.2f);
    EXPECT_EQ(backUps(), 3u);
    EXPECT_EQ(driver.HowManyTimeCarCantMove, 1) << "the count started again";
    EXPECT_EQ(engine.log().count("Car need to be respawn"), 0u);
}

}  // namespace
}  // namespace tarmac::ai_test
