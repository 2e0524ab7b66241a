// Contacts: a hard bump from a player's car makes a CPU car coast for 0.5 s or 1 s; a car
// pressing on its right side makes it give way for 4 s. A manoeuvre stopped early puts the
// drive force back.
#include "ai_fixture.hpp"

namespace tarmac::ai_test {
namespace {

// Who bumps the CPU car: a car whose CarAI is disabled (Player), a car with a running CarAI (Cpu),
// or an object without the "Car" tag (Crate).
enum class Other { Player, Cpu, Crate };

struct ContactCase {
    const char* name;
    Other other;
    float speed;
    float recovery;  // seconds of coasting; 0: no reaction
};

// The cars have no colliders here, so no real contact can occur and bump() is the sole source of
// collisions.
class ContactTest : public AiTest, public ::testing::WithParamInterface<ContactCase> {
protected:
    StandInCar cpu = car(2, {0, 0.5f, 0});
    StandInCar player = car(1, {3, 0.5f, 0}, {.cpu = false});
    StandInCar otherCpu = car(3, {6, 0.5f, 0});
    SceneObject& crate = scene().create("Crate");
    CarAI& driver = *cpu.driver;
    CarController& controller = *cpu.controller;

    void SetUp() override {
        // The cars stand still throughout, so the wait before a stuck check is made longer than
        // any test runs.
        for (CarAI* d : {cpu.driver, player.driver, otherCpu.driver}) d->carWaitBeforeBackwardDuration = 1000;
        // One frame lets the drivers start and press the throttle before a test bumps them.
        engine.frame();
    }
    // Hands the collision straight to the CPU car, so the relative speed is exactly the number in
    // the case and not a result of the physics.
    void bump(SceneObject& by, float speed) {
        Collision c;
        c.object = &by;
        c.relativeVelocity = {0, 0, -speed};
        cpu.object->sendCollisionEnter(c);
    }
    SceneObject& otherObject(Other o) {
        switch (o) {
            case Other::Player: return *player.object;
            case Other::Cpu: return *otherCpu.object;
            default: return crate;
        }
    }
};

TEST_P(ContactTest, OnlyAHardBumpFromAPlayersCarMakesTheCarCoast) {
    const ContactCase& c = GetParam();
    // Without the throttle on beforehand, finding it released after the bump would prove nothing.
    ASSERT_TRUE(controller.b_btn_Acce);
    bump(otherObject(c.other), c.speed);
    if (c.recovery == 0) {
        EXPECT_FALSE(driver.b_contactWithOtherCar);
        engine.frame();
        EXPECT_TRUE(controller.b_btn_Acce);
        return;
    }
    EXPECT_TRUE(driver.b_contactWithOtherCar);
    EXPECT_FALSE(controller.b_btn_Acce);
    EXPECT_FALSE(controller.b_btn_Break);
    EXPECT_FLOAT_EQ(driver.impact, c.recovery);
    // Looks three 0.02 s steps before and after the expected end: for a recovery of 0.5 s, at 0.44
    // s and at 0.56 s.
    seconds(c.recovery - 0.06f);
    EXPECT_TRUE(driver.b_contactWithOtherCar);
    EXPECT_FALSE(controller.b_btn_Acce) << "no throttle while coasting";
    seconds(0.12f);
    EXPECT_FALSE(driver.b_contactWithOtherCar);
    EXPECT_TRUE(controller.b_btn_Acce);
}

// The speeds bracket both limits: 1.5 gives no reaction and 2 does, while 5 still gives the short
// recovery and 6 the long one. The last two cases repeat speed 6 with other objects, to show that
// speed alone is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, ContactTest,
                         ::testing::Values(ContactCase{"PlayerAt2", Other::Player, 2, 0.5f},
                                           ContactCase{"PlayerAt5", Other::Player, 5, 0.5f},
                                           ContactCase{"PlayerAt6", Other::Player, 6, 1},
                                           ContactCase{"PlayerAt1_5", Other::Player, 1.5f, 0},
                                           ContactCase{"CpuAt6", Other::Cpu, 6, 0},
                                           ContactCase{"UntaggedAt6", Other::Crate, 6, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ASecondBumpDuringTheRecoveryIsIgnored) {
    bump(*player.object, 2);
    seconds(0.3f);
    bump(*player.object, 8);
    // 0.56 s after the first bump its 0.5 s are over. Had the bump at speed 8 restarted the
    // recovery, the car would coast until 1.3 s.
    seconds(0.26f);
    EXPECT_FALSE(driver.b_contactWithOtherCar) << "the first, short recovery ran out";
}

// Speed 8 starts the long recovery of 1 s, so the flag can't have run out by itself. StopCo clears
// it at once, and the throttle returns with the driver's next step.
TEST_F(ContactTest, StoppingTheDriversSequencesEndsTheRecovery) {
    bump(*player.object, 8);
    driver.StopCo();
    EXPECT_FALSE(driver.b_contactWithOtherCar);
    engine.frame();
    EXPECT_TRUE(controller.b_btn_Acce);
}

// The collision still reaches the player's car although its CarAI is disabled, so the handler
// itself has to leave the flag and the throttle alone.
TEST_F(ContactTest, APlayersCarDoesNotReactItself) {
    Collision c;
    c.object = cpu.object;
    c.relativeVelocity = {0, 0, 8};
    player.controller->b_btn_Acce = true;
    player.object->sendCollisionEnter(c);
    EXPECT_FALSE(player.driver->b_contactWithOtherCar);
    EXPECT_TRUE(player.controller->b_btn_Acce);
}

// ---- Giving way to a car on the right ------------------------------------------------------

class GiveWayTest : public AiTest {
protected:
    // The driver's own car has no collider, so its side rays can meet just the other car. They
    // start at x 0.55, which leaves a gap of 0.15 to that car's flank.
    StandInCar cpu = car(2, {0, 0.5f, 0});
    // The other car's left flank is 0.7 to the right of the driver's centre line.
    StandInCar right = car(3, {1.2f, 0.5f, 0}, {.collider = true});
    CarAI& driver = *cpu.driver;
    CarController& controller = *cpu.controller;

    // Runs no frame, unlike the contact fixture, so a test can still change settings or move a car
    // before the first step detects anything.
    void SetUp() override {
        for (CarAI* d : {cpu.driver, right.driver}) d->carWaitBeforeBackwardDuration = 1000;
    }
    void moveAway(const StandInCar& c) {
        c.object->transform().setPosition({30, 0.5f, 0});
        // The collider is refreshed after the move so that the side rays no longer meet it at the
        // old place.
        c.object->get<BoxCollider>()->refresh();
    }
};

TEST_F(GiveWayTest, CarOnTheRightMakesTheDriverGiveWayForFourSeconds) {
    // Taken before the first step, as the manoeuvre changes Force while it runs.
    const float force = controller.Force;
    engine.frame();
    EXPECT_TRUE(driver.IsTouchingCar_OnHisRight);
    EXPECT_EQ(driver.SecondCarOnRight.get(), right.object);
    EXPECT_TRUE(driver.isSequenceRunning(CarAI::kGiveWaySequence));

    seconds(0.9f);
    EXPECT_FLOAT_EQ(aimOffset(cpu), 0);
    seconds(0.2f);  // 1.1 s: both aims move apart
    EXPECT_FLOAT_EQ(aimOffset(cpu), -0.15f);
    EXPECT_FLOAT_EQ(aimOffset(right), 0.15f);

    seconds(1.0f);  // 2.1 s: the drive force has eased off by 80
    EXPECT_FLOAT_EQ(controller.Force, force - 80);

    // The other car leaves about halfway through. Contact is lost, yet the manoeuvre runs its full
    // four seconds and then restores both aims and the force.
    moveAway(right);
    seconds(1.8f);  // 3.9 s: still giving way
    EXPECT_GT(driver.WaitBeforeTakingDecision, 3.5f);
    EXPECT_FALSE(driver.IsTouchingCar_OnHisRight);
    seconds(0.2f);  // 4.1 s: done
    EXPECT_FLOAT_EQ(controller.Force, force);
    EXPECT_FLOAT_EQ(aimOffset(cpu), 0);
    EXPECT_FLOAT_EQ(aimOffset(right), 0);
    EXPECT_EQ(driver.WaitBeforeTakingDecision, 0);
    EXPECT_FALSE(driver.isSequenceRunning(CarAI::kGiveWaySequence));
}

TEST_F(GiveWayTest, WithoutRandomValuesTheAimsStayButTheForceStillEasesOff) {
    driver.allowRandomValues = false;
    seconds(2.1f);
    EXPECT_FLOAT_EQ(aimOffset(cpu), 0);
    EXPECT_FLOAT_EQ(aimOffset(right), 0);
    // 120 less the same 80 as in the full manoeuvre; only the sideways moves of the aims depend on
    // allowRandomValues.
    EXPECT_FLOAT_EQ(controller.Force, 40);
}

TEST_F(GiveWayTest, StoppedManoeuvrePutsTheDriveForceBack) {
    seconds(1.5f);
    // Makes sure the force is already easing off, so that the restored value below comes from
    // StopCo.
    ASSERT_LT(controller.Force, 120);
    driver.StopCo();  // as a respawn does
    EXPECT_FLOAT_EQ(controller.Force, 120);
    EXPECT_EQ(driver.WaitBeforeTakingDecision, 0);
}

// With CarTarget empty, the hand-off falls back to the aim of the other car's own driver, which is
// the same object the fixture had assigned.
TEST_F(GiveWayTest, HandOffWithoutATargetMovesTheOtherDriversAim) {
    right.object->get<CheckOtherCarCollision>()->CarTarget = nullptr;
    seconds(1.1f);
    EXPECT_FLOAT_EQ(aimOffset(right), 0.15f);
}

// The untagged block fills the place of the car in the tests above, so both rays meet it and only
// the tag differs. The two small blocks span z 0.5 to 1.3 and -1.3 to -0.5, which covers one pivot
// at 0.7 or -0.7 but not the other.
TEST_F(GiveWayTest, OnlyACarMetByBothSideRaysCounts) {
    struct Case {
        const char* name;
        Vec3 center, size;
        const char* tag;
    };
    moveAway(right);
    for (const Case& c : {Case{"untagged block on the right", {1.2f, 0.5f, 0}, {1, 0.5f, 2}, "Untagged"},
                          Case{"car beside the front pivot only", {0.9f, 0.5f, 0.9f}, {0.4f, 0.5f, 0.8f}, "Car"},
                          Case{"car beside the rear pivot only", {0.9f, 0.5f, -0.9f}, {0.4f, 0.5f, 0.8f}, "Car"}}) {
        SCOPED_TRACE(c.name);
        SceneObject& block = scene().create("Block");
        block.setTag(c.tag);
        block.transform().setPosition(c.center);
        block.add<BoxCollider>().setSize(c.size);
        engine.frame();
        EXPECT_FALSE(driver.IsTouchingCar_OnHisRight);
        EXPECT_FALSE(driver.isSequenceRunning(CarAI::kGiveWaySequence));
        // Taken out before the next case, since the front and the rear block together would
        // satisfy both rays.
        block.setActive(false);
    }
}

}  // namespace
}  // namespace tarmac::ai_test
