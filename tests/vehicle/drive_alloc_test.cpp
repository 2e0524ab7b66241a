// The drive step runs once per physics step for every car: it must not allocate. This
// executable counts every allocation made through the global operator new.
#include <new>

#include "support/alloc_counter.hpp"
#include "test_car.hpp"

namespace tarmac::vehicle_test {
namespace {

class DriveAllocationTest : public CarTest {
protected:
    void SetUp() override { meshGround("Ground", 100); }

    // Steps that call the drive step directly, so that nothing but the car is counted.
    long allocationsOfSteps(CarController& car, int steps) {
        const long before = test::allocationCount();
        for (int i = 0; i < steps; ++i) car.KVR_carV1();
        return test::allocationCount() - before;
    }
};

TEST_F(DriveAllocationTest, TheCounterSeesAllocations) {
    // A direct call: clang may leave out the allocation of a new-expression whose object
    // does not escape, as the language allows, but not a call of operator new.
    const long before = test::allocationCount();
    void* probe = ::operator new(sizeof(int));
    EXPECT_GT(test::allocationCount(), before);
    ::operator delete(probe);
}

TEST_F(DriveAllocationTest, APlayerCarDrivingOnItsBindingsAllocatesNothing) {
    storeFactoryBindings();
    TestCar t = spawnCar({.initInputs = true});
    scripted().press(KeyCode::UpArrow);
    scripted().press(KeyCode::RightArrow);
    scripted().setAxis("Joystick1Axis6", 1);
    seconds(1.5f);  // at speed, steering, the skid sound on
    ASSERT_GT(t.speed(), 1.0f);
    EXPECT_EQ(allocationsOfSteps(*t.car, 50), 0);
}

TEST_F(DriveAllocationTest, ACpuCarAndAPausedCarAllocateNothing) {
    TestCar cpu = spawnCar({.cpu = true});
    cpu.car->b_btn_Acce = true;
    cpu.car->b_btn_Left = true;
    TestCar paused = spawnCar({.position = Vec3(10, 0.16f, 0)});
    seconds(1);
    paused.car->Pause();
    EXPECT_EQ(allocationsOfSteps(*cpu.car, 50), 0);
    EXPECT_EQ(allocationsOfSteps(*paused.car, 50), 0);
}

}  // namespace
}  // namespace tarmac::vehicle_test
