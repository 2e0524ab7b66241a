// The shipped cars on a flat ground at the game's 0.02 s step: they rest still on their
// springs, reach a top speed the read-out shows as about 200, stay upright at full lock, and
// each trades top speed, pick-up and cornering differently.
#include "drive_figures.hpp"

namespace tarmac::content_test {
namespace {

class CarDriveTest : public DriveBench {};

TEST_F(CarDriveTest, EachCarRestsReachesItsTopSpeedAndStaysUprightAtFullLock) {
    const std::vector<DriveFigures> figures = measure(kShippedCars);
    ASSERT_EQ(figures.size(), kShippedCars.size());
    print(figures);
    for (const DriveFigures& f : figures) {
        SCOPED_TRACE(f.car);
        EXPECT_EQ(f.restWheelsMin, 4);
        EXPECT_LT(f.restBounce, 0.002f) << "settled on its springs";
        EXPECT_LT(f.restSpeed, 0.02f) << "does not creep";
        EXPECT_GT(f.restHeight, 0.05f) << "the body clears the ground";

        EXPECT_GE(f.topSpeed, 0.98f * f.maxSpeed);
        EXPECT_LE(f.topSpeed, f.maxSpeed + 0.15f);
        EXPECT_GE(f.topKmh, 185);
        EXPECT_LE(f.topKmh, 220);
        EXPECT_GT(f.zeroTo100, 0.3f);
        EXPECT_LT(f.zeroTo100, 2.5f);
        EXPECT_LT(f.straightDrift, 0.05f) << "runs straight without steering";

        EXPECT_LT(f.maxTilt, 12.0f) << "stays on its wheels";
        EXPECT_GE(f.driveWheelsMin, 3);
        EXPECT_GT(f.cornerSpeed, 0.45f * f.maxSpeed) << "full lock does not stall the car";
        EXPECT_GT(f.radius, 0.8f) << "no spinning on the spot";
        EXPECT_LT(f.radius, 8.0f) << "full lock turns the car around within a track's width";
    }
}

// A car that beats another on top speed, pick-up and cornering alike would leave the other
// without a reason to be picked.
TEST_F(CarDriveTest, NoCarIsBetterThanAnotherAtEverything) {
    const std::vector<DriveFigures> figures = measure(kShippedCars);
    ASSERT_EQ(figures.size(), kShippedCars.size());
    for (const DriveFigures& a : figures)
        for (const DriveFigures& b : figures) {
            if (&a == &b) continue;
            const bool faster = a.topSpeed > b.topSpeed;
            const bool quicker = a.zeroTo100 < b.zeroTo100;
            const bool grips = a.lateralG > b.lateralG;
            EXPECT_FALSE(faster && quicker && grips) << a.car << " beats " << b.car << " at everything";
            const bool differs = std::fabs(a.topSpeed - b.topSpeed) > 0.1f ||
                                 std::fabs(a.zeroTo100 - b.zeroTo100) > 0.1f ||
                                 std::fabs(a.lateralG - b.lateralG) > 0.03f;
            EXPECT_TRUE(differs) << a.car << " drives like " << b.car;
        }
}

class CarOnItsBackTest : public ContentWorld, public ::testing::WithParamInterface<std::string> {};

// The roof sensor asks after 2 s; the stuck timer alone would wait 3 s after the car came to
// rest.
TEST_P(CarOnItsBackTest, TheRoofSensorAsksForARespawnAfterTwoSeconds) {
    ground();
    CarController* car = spawnCar(GetParam(), Vec3(0, 0.6f, 0));
    ASSERT_NE(car, nullptr);
    car->transform().setRotation(quatFromEuler(Vec3(0, 0, 180)));
    seconds(1.5f);
    EXPECT_LT(car->transform().up().y, -0.9f) << "lies on its back";
    EXPECT_EQ(car->NumberOfWheelThatTouchGround, 0);
    EXPECT_FALSE(car->b_CarIsRespawning);
    seconds(1.2f);
    EXPECT_TRUE(car->b_CarIsRespawning);
}

INSTANTIATE_TEST_SUITE_P(ShippedCars, CarOnItsBackTest, ::testing::ValuesIn(kShippedCars),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tarmac::content_test
