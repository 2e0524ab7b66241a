// The speed read-outs: "KMH: " and the car's speed as |v| / 5 x 220; player 2's only while
// player 2's camera is on.
#include <gtest/gtest.h>

#include "camera_world.hpp"

namespace tarmac::test {
namespace {

// Gives cars a known velocity, runs a frame and reads the text that the speed display wrote. A
// test must call buildRace first, because its first frame is where each car takes the rigid body
// that drive() changes. Placeholder texts show when a display was left untouched.
class SpeedReadout : public CameraWorld {
protected:
    void drive(int slotIndex, Vec3 velocity) {
        CarController* car = slot(slotIndex);
        // A failed ASSERT leaves only this helper, which keeps it from using a null pointer; the
        // calling test goes on.
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->rb) << "the car took its body on the first frame";
        car->rb->setVelocity(velocity);
    }
};

struct SpeedCase {
    const char* name;
    Vec3 velocity;  // m/s
    const char* text;
};

class SpeedReadoutSpeeds : public SpeedReadout, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedReadoutSpeeds, PlayerOneSeesTheSpeedTimesFortyFour) {
    buildRace({1, true, true});
    drive(0, GetParam().velocity);
    engine.frame();
    EXPECT_EQ(txtP1->text, GetParam().text);
}

// The factor is 220 / 5 = 44. The fraction is cut off, not rounded: 0.02 gives 0.88 and shows 0.
// {3, 0, 4} has length 5 and shows 220, and reversing stays positive because only the length
// counts.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedReadoutSpeeds,
                         ::testing::Values(SpeedCase{"Still", {0, 0, 0}, "KMH: 0"},
                                           SpeedCase{"Crawl", {0.02f, 0, 0}, "KMH: 0"},
                                           SpeedCase{"FiveMetresPerSecond", {3, 0, 4}, "KMH: 220"},
                                           SpeedCase{"Reversing", {0, 0, -3}, "KMH: 132"},
                                           SpeedCase{"Fast", {0, 0, 30}, "KMH: 1320"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeedReadout, PlayerTwosTextStaysWhilePlayerTwosCameraIsOff) {
    buildRace({1, true, true});
    txtP2->text = "KMH: -";
    drive(1, {0, 0, 5});  // slot 1 is a CPU car here
    engine.runFrames(3);
    EXPECT_EQ(txtP2->text, "KMH: -");
}

TEST_F(SpeedReadout, PlayerTwoSeesTheSecondCarsSpeedOnASplitScreen) {
    buildRace({2, false, true});
    drive(0, {0, 0, 5});
    drive(1, {0, 0, 3});
    engine.frame();
    EXPECT_EQ(txtP1->text, "KMH: 220");
    EXPECT_EQ(txtP2->text, "KMH: 132");

    // Player 2's camera switched off again: the text keeps its last value.
    camP2->object().setActive(false);
    drive(1, {0, 0, 5});
    engine.frame();
    EXPECT_EQ(txtP2->text, "KMH: 132");
}

TEST_F(SpeedReadout, MissingPartnersSkipTheirTexts) {
    buildRace({2, true, false});
    txtP1->text = "KMH: -";
    kmh->txtP1 = nullptr;
    drive(1, {0, 0, 5});
    engine.frame();
    EXPECT_EQ(txtP2->text, "KMH: 220") << "player 2's text does not need player 1's";

    // Without the manager no car can be looked up, so both texts keep what they last showed.
    kmh->gManager = nullptr;
    drive(1, {0, 0, 3});
    engine.frame();
    EXPECT_EQ(txtP2->text, "KMH: 220");
    EXPECT_EQ(txtP1->text, "KMH: -");
}

}  // namespace
}  // namespace tarmac::test
