// The driver's physics step and the path target's frame step run for every car, every step:
// once warm they must not allocate. This executable counts every allocation made through
// the global operator new.
#include "ai_fixture.hpp"
#include "support/alloc_counter.hpp"


namespace tarmac::ai_test {
namespace {

TEST_F(AiTest, DriverStepAndPathStepAllocateNothing) {
    squareRoute();
    StandInCar cpu = car(2, {0, 0.5f, 0}, {.pathFollow = true, .movingBody = true});
    // Something for every forward ray to meet now and then, nothing on the right side.
    wall({0, 0.5f, 4}, {0.4f, 1, 0.2f});
    wall({-1.5f, 0.5f, 3.3f}, {0.4f, 1, 0.4f});
    engine.runFrames(3);
    cpu.object->get<Rigidbody>()->setVelocity({0, 0, 1});  // moving: no stuck check starts
    CarAI& driver = *cpu.driver;
    auto& follow = *cpu.object->get<CarPathFollow>();

    const long before = test::allocationCount();
    for (int i = 0; i < 200; ++i) {
        // Swing the aim across the heading and the car along the route.
        cpu.target->transform().setPosition({static_cast<float>(i % 7) - 3, 0.5f, 8});
        driver.FixedUpdate();
        cpu.object->transform().setPosition({0, 0.5f, 0.01f * static_cast<float>(i)});
        follow.Update();
    }
    EXPECT_EQ(test::allocationCount() - before, 0);
    EXPECT_GT(follow.progressDistance, 0.5f);
    EXPECT_TRUE(cpu.controller->b_btn_Acce);
}

}  // namespace
}  // namespace tarmac::ai_test
