/*
 * Checks the text form of pad axes and the list of connected pads. Names are parsed into pad and
 * axis and written back, with pad 0 meaning any pad. The list tests connect and disconnect
 * scripted pads, run a frame and read what the service reports; a pad's number is a slot that it
 * keeps while others leave.
 */
#include "platform/input/pad_names.hpp"

#include <gtest/gtest.h>

#include "input_fixture.hpp"

namespace tarmac {
namespace {

TEST(InputPadAxisNames, Parse) {
    struct Case {
        const char* text;
        bool valid;
        int pad, axis;
    };
    // Pads run from 1 to 8 and axes from 1 to 10. Leaving the pad number out gives 0, but a
    // written 0, a leading zero, a sign or a trailing space is refused.
    const Case cases[] = {
        {"Joystick1Axis1", true, 1, 1},    {"Joystick1Axis6", true, 1, 6},  {"Joystick2Axis10", true, 2, 10},
        {"Joystick8Axis5", true, 8, 5},    {"JoystickAxis3", true, 0, 3},   {"Joystick9Axis1", false, 0, 0},
        {"Joystick0Axis1", false, 0, 0},   {"Joystick1Axis0", false, 0, 0}, {"Joystick1Axis11", false, 0, 0},
        {"Joystick01Axis1", false, 0, 0},  {"joystick1Axis1", false, 0, 0}, {"Joystick1Axis1 ", false, 0, 0},
        {"Joystick1Button1", false, 0, 0}, {"Joystick1Axis", false, 0, 0},  {"", false, 0, 0},
        {"Joystick-1Axis1", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto parsed = parsePadAxisName(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << '"' << c.text << '"';
        if (parsed && c.valid) {
            EXPECT_EQ(parsed->pad, c.pad) << c.text;
            EXPECT_EQ(parsed->axis, c.axis) << c.text;
            // Each accepted name has one spelling, so writing the parsed numbers out must give the
            // same text back.
            EXPECT_EQ(padAxisName(parsed->pad, parsed->axis), c.text);
        }
    }
}

using InputPadList = testing::InputFixture;

TEST_F(InputPadList, NamesFollowConnectionOrderAndKeepGaps) {
    engine.frame();
    EXPECT_TRUE(input().padNames().empty());
    EXPECT_EQ(scripted().connectPad("Pad A"), 1);
    EXPECT_EQ(scripted().connectPad("Pad A"), 2);  // same model: told apart by number
    EXPECT_EQ(scripted().connectPad("Pad B"), 3);
    engine.frame();
    EXPECT_EQ(input().padNames(), (std::vector<std::string>{"Pad A", "Pad A", "Pad B"}));
    EXPECT_EQ(input().connectedPadCount(), 3);

    scripted().disconnectPad(2);
    engine.frame();
    // A gap is an empty name, so index + 1 is still the pad's number, and the count leaves gaps
    // out.
    EXPECT_EQ(input().padNames(), (std::vector<std::string>{"Pad A", "", "Pad B"})) << "pad 3 keeps its number";
    EXPECT_EQ(input().connectedPadCount(), 2);

    scripted().disconnectPad(3);
    engine.frame();
    // Gaps at the end are dropped: with pads 2 and 3 gone the list stops after pad 1.
    EXPECT_EQ(input().padNames(), (std::vector<std::string>{"Pad A"}));

    EXPECT_EQ(scripted().connectPad("Pad C"), 2) << "the lowest free number";
    engine.frame();
    EXPECT_EQ(input().padNames(), (std::vector<std::string>{"Pad A", "Pad C"}));
}

TEST_F(InputPadList, DisconnectingReleasesThePadsButtons) {
    const int pad = scripted().connectPad();
    scripted().press(padButton(pad, 9));
    engine.frame();
    ASSERT_TRUE(input().held(KeyCode::Joystick1Button9));
    scripted().disconnectPad(pad);
    engine.frame();
    // The lost pad counts as a release at the next poll; without that the button would stay held
    // with no pad left to release it.
    EXPECT_FALSE(input().held(KeyCode::Joystick1Button9));
    EXPECT_TRUE(input().wentUp(KeyCode::JoystickButton9));
}

TEST_F(InputPadList, NinthPadIsRefused) {
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(scripted().connectPad(), i);
    // 0 can mean refusal because pad numbers start at 1.
    EXPECT_EQ(scripted().connectPad(), 0);
}

}  // namespace
}  // namespace tarmac
