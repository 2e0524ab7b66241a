// AI trigger volumes: a CPU car passing may get a new aim offset and have its random draws
// switched; the chance per pass is the car's success rate against one roll of 0..100.
#include "ai/triggers_ai.hpp"
#include "ai_fixture.hpp"

namespace tarmac::ai_test {
namespace {

class TriggersAITest : public AiTest {
protected:
    StandInCar player = car(1, {0, 0, 0}, {.cpu = false, .collider = true});
    StandInCar cpuA = car(2, {4, 0, 0}, {.collider = true});
    StandInCar cpuB = car(3, {8, 0, 0}, {.collider = true});
    SceneObject& volume = triggerVolume();
    TriggersAI& trigger = *volume.get<TriggersAI>();

    SceneObject& triggerVolume() {
        SceneObject& o = scene().create("TriggerAI_1");
        o.setTag("TriggerAI");
        o.transform().setPosition({0, 0, 30});
        auto& box = o.add<BoxCollider>();
        box.setSize({20, 2, 1});
        box.setTrigger(true);
        auto& t = o.add<TriggersAI>();
        t.InitTriggersAI({player.controller, Ref<CarController>(), cpuA.controller, cpuB.controller});
        t.l_allowRandomValue = {true, false, true};
        t.l_targetsValues = {0.11f, 0.12f, -0.13f};
        t.successRate_BestTargetPos = {100, 100, 100};
        return o;
    }

    void pass(const StandInCar& c) { volume.sendTriggerEnter(*c.object->get<BoxCollider>()); }

    void SetUp() override {
        engine.frame();  // the drivers take their aim objects
        for (const StandInCar* c : {&player, &cpuA, &cpuB}) c->aim->transform().setLocalPosition({0.5f, 0, 0});
    }
};

TEST_F(TriggersAITest, InitTakesTheDriversOfTheCarListInOrderSkippingEmptySlots) {
    ASSERT_EQ(trigger.l_Cars.size(), 3u);
    EXPECT_EQ(trigger.l_Cars[0].get(), player.driver);
    EXPECT_EQ(trigger.l_Cars[1].get(), cpuA.driver);
    EXPECT_EQ(trigger.l_Cars[2].get(), cpuB.driver);
}

TEST_F(TriggersAITest, ACpuCarWithRate100TakesItsOffsetAndSwitch) {
    pass(cpuA);
    EXPECT_FLOAT_EQ(aimOffset(cpuA), 0.12f);
    EXPECT_FALSE(cpuA.driver->allowRandomValues);
    // Only the entering car's entry applies.
    EXPECT_FLOAT_EQ(aimOffset(cpuB), 0.5f);
    EXPECT_TRUE(cpuB.driver->allowRandomValues);
    pass(cpuB);
    EXPECT_FLOAT_EQ(aimOffset(cpuB), -0.13f);
    EXPECT_TRUE(cpuB.driver->allowRandomValues);
}

TEST_F(TriggersAITest, APlayersCarOrAnObjectNotTaggedCarChangesNothing) {
    SceneObject& crate = scene().create("Crate");
    crate.transform().setPosition({0, 0, 30});
    auto& crateBox = crate.add<BoxCollider>();
    const Random before = engine.random();

    pass(player);
    volume.sendTriggerEnter(crateBox);
    for (const StandInCar* c : {&player, &cpuA, &cpuB}) {
        EXPECT_FLOAT_EQ(aimOffset(*c), 0.5f) << c->object->name();
        EXPECT_TRUE(c->driver->allowRandomValues) << c->object->name();
    }
    // The player's pass rolled once; the crate did not roll at all.
    Random expected = before;
    expected.range(0, 100);
    EXPECT_EQ(engine.random().next(), expected.next());
}

TEST_F(TriggersAITest, ListsShorterThanTheCarListAreSkippedAndReported) {
    trigger.l_targetsValues = {0.11f};  // nothing for the CPU cars
    pass(cpuA);
    EXPECT_FLOAT_EQ(aimOffset(cpuA), 0.5f);
    EXPECT_TRUE(engine.log().contains("KVR Creator : "));
}

// One roll per pass; the trigger applies when the rate is at least the roll.
TEST_F(TriggersAITest, RateDecidesEachPassAgainstOneRollOfTheEnginesRandom) {
    struct Case {
        int rate;
        double lowShare, highShare;  // bounds on the share of passes that apply
    };
    constexpr int kPasses = 2020;
    for (const Case& c : {Case{100, 1.0, 1.0}, Case{50, 0.45, 0.56}, Case{0, 0.001, 0.025}}) {
        SCOPED_TRACE("rate " + std::to_string(c.rate));
        trigger.successRate_BestTargetPos = {100, c.rate, 100};
        Random mirror = engine.random();
        int applied = 0;
        for (int i = 0; i < kPasses; ++i) {
            cpuA.aim->transform().setLocalPosition({0.5f, 0, 0});
            pass(cpuA);
            const bool expected = mirror.range(0, 100) <= c.rate;
            const bool happened = aimOffset(cpuA) == 0.12f;
            ASSERT_EQ(happened, expected) << "pass " << i;
            applied += happened;
        }
        const double share = static_cast<double>(applied) / kPasses;
        EXPECT_GE(share, c.lowShare);
        EXPECT_LE(share, c.highShare);
    }
}

TEST_F(TriggersAITest, ACarDrivingThroughTheVolumeIsCaught) {
    // The real trigger message, from the physics world: a moving body crossing the volume.
    StandInCar runner = car(4, {0, 0.5f, 26}, {.movingBody = true});
    trigger.InitTriggersAI({runner.controller});
    trigger.l_allowRandomValue.push_back(true);
    trigger.l_targetsValues.push_back(0.14f);
    trigger.successRate_BestTargetPos.push_back(100);
    engine.frame();
    runner.object->get<Rigidbody>()->setVelocity({0, 0, 10});
    seconds(0.8f);
    EXPECT_GT(runner.object->transform().position().z, 31);
    EXPECT_FLOAT_EQ(aimOffset(runner), 0.14f);
}

}  // namespace
}  // namespace tarmac::ai_test
