// The drive step on flat ground: resting on the springs, throttle, top speed, brake and
// reverse, steering, countdown.
#include <algorithm>

#include "car_fixture.hpp"

namespace tarmac::vehicle_test {
namespace {

class DriveTest : public CarTest {
protected:
    void SetUp() override { meshGround(); }
};

TEST_F(DriveTest, RestsOnItsSpringsAtAStableHeight) {
    TestCar t = spawnCar();
    seconds(3);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < kFramesPerSecond; ++i) {
        frames(1);
        low = std::min(low, t.position().y);
        high = std::max(high, t.position().y);
        EXPECT_EQ(t.car->NumberOfWheelThatTouchGround, 4);
    }
    // Weight 98.1 N on four springs of 1000 N/m around a 0.15 m rest length.
    EXPECT_NEAR(low, 0.15f - 98.1f / 4000.0f, 0.01f);
    EXPECT_LT(high - low, 0.002f);
    EXPECT_LT(t.speed(), 0.01f);
    EXPECT_LT(glm::length(t.body->angularVelocity()), 0.01f);
    EXPECT_NEAR(t.position().x, 0, 0.01f);
    EXPECT_NEAR(t.position().z, 0, 0.01f);
}

}  // namespace
}  // namespace tarmac::vehicle_test
