/*
 * Checks virtual axes, first as plain arithmetic and then through the input service. Keys give a
 * target of -1, 0 or 1, smoothing moves the value towards it, and pad values pass through a dead
 * zone. The service tests script keys and pad axes, run frames of 0.1 s and read axes and buttons
 * by name, where a name may have several definitions or be that of a key or pad axis. Smoothed
 * values carry over between frames, so the order of steps decides the numbers expected.
 */
#include "platform/input/virtual_axis.hpp"

#include <gtest/gtest.h>

#include "input_fixture.hpp"

namespace tarmac {
namespace {

// --- the smoothing step alone ---------------------------------------------------------------

struct SmoothCase {
    const char* what;
    float value, target, sensitivity, gravity;
    bool snap;
    float want;
};

TEST(InputAxisSmoothing, OneStep) {
    // The step is rate * 0.1, so a rate of 3 moves by 0.3 and stops at the target: 0.9 goes to
    // 1.0, not 1.2. Turning from 0.8 to -1 with snap starts at 0 and gives -0.3; without it, 0.8 -
    // 0.3 = 0.5. A rate of 0 means no smoothing, not no movement.
    const SmoothCase cases[] = {
        {"rises by sensitivity * dt", 0.0f, 1.0f, 3, 3, true, 0.3f},
        {"lands exactly on the target", 0.9f, 1.0f, 3, 3, true, 1.0f},
        {"falls by gravity * dt", 1.0f, 0.0f, 3, 2, true, 0.8f},
        {"falls exactly to zero", 0.1f, 0.0f, 3, 3, true, 0.0f},
        {"snap jumps to zero first", 0.8f, -1.0f, 3, 3, true, -0.3f},
        {"without snap it turns back slowly", 0.8f, -1.0f, 3, 3, false, 0.5f},
        {"no sensitivity moves at once", 0.0f, -1.0f, 0, 3, true, -1.0f},
        {"no gravity drops at once", 0.7f, 0.0f, 3, 0, true, 0.0f},
    };
    for (const auto& c : cases) {
        VirtualAxis def;
        def.sensitivity = c.sensitivity;
        def.gravity = c.gravity;
        def.snap = c.snap;
        EXPECT_NEAR(smoothTowards(c.value, c.target, def, 0.1f), c.want, 1e-6f) << c.what;
    }
}

TEST(InputAxisSmoothing, PadDeadZoneKeepsTheEndStops) {
    VirtualAxis def;
    def.deadZone = 0.2f;
    EXPECT_EQ(padValue(0.19f, def), 0.0f);
    // The edge belongs to the dead zone, on the negative side as well.
    EXPECT_EQ(padValue(-0.2f, def), 0.0f);
    // What is left of the travel is stretched over the full range: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // So the value leaves the dead zone without a jump and still reaches 1.
    EXPECT_NEAR(padValue(0.6f, def), 0.5f, 1e-6f);
    EXPECT_EQ(padValue(1.0f, def), 1.0f);
    EXPECT_EQ(padValue(-1.0f, def), -1.0f);
    // A device value past the end stop is limited to 1.
    EXPECT_EQ(padValue(1.5f, def), 1.0f);
    def.invert = true;
    EXPECT_EQ(padValue(-1.0f, def), 1.0f);
}

TEST(InputAxisSmoothing, KeyTarget) {
    EXPECT_EQ(keyTarget(false, false), 0.0f);
    EXPECT_EQ(keyTarget(false, true), 1.0f);
    EXPECT_EQ(keyTarget(true, false), -1.0f);
    // Opposite keys held together cancel out; neither has priority.
    EXPECT_EQ(keyTarget(true, true), 0.0f);
}

// --- through the input service (frames of 0.1 s) ------------------------------------------------

using InputVirtualAxes = testing::InputFixture;

TEST_F(InputVirtualAxes, HorizontalRisesFallsAndSnapsFrameByFrame) {
    scripted().press(KeyCode::RightArrow);
    std::vector<float> smoothed, raw;
    // Records after each frame, so index i belongs to frame i + 1.
    auto step = [&] {
        engine.frame();
        smoothed.push_back(input().axis("Horizontal"));
        raw.push_back(input().axisRaw("Horizontal"));
    };
    for (int i = 0; i < 4; ++i) step();
    scripted().release(KeyCode::RightArrow);
    for (int i = 0; i < 2; ++i) step();
    scripted().press(KeyCode::A);  // the other direction, on the alternative key
    step();
    // Four held frames add 0.3 each and stop at 1.0, and two released frames take 0.3 off each.
    // The opposite key then snaps 0.4 to zero before moving, which gives -0.3 where a plain step
    // would give 0.1. The raw values follow the keys at once.
    const std::vector<float> wantSmoothed{0.3f, 0.6f, 0.9f, 1.0f, 0.7f, 0.4f, -0.3f};
    const std::vector<float> wantRaw{1, 1, 1, 1, 0, 0, -1};
    // Asserted because the loop indexes both lists by the length of the first.
    ASSERT_EQ(smoothed.size(), wantSmoothed.size());
    for (std::size_t i = 0; i < smoothed.size(); ++i) {
        EXPECT_NEAR(smoothed[i], wantSmoothed[i], 1e-5f) << "frame " << i + 1;
        EXPECT_EQ(raw[i], wantRaw[i]) << "frame " << i + 1;
    }
}

TEST_F(InputVirtualAxes, SmoothingRunsOnRealTimeWhileTheGameIsPaused) {
    engine.clockSettings().timeScale = 0;
    scripted().press(KeyCode::UpArrow);
    engine.frame();
    // Game time stands still, yet the axis moves by a full 3 * 0.1 step.
    EXPECT_NEAR(input().axis("Vertical"), 0.3f, 1e-5f);
}

TEST_F(InputVirtualAxes, PadAxesDriveHorizontalAndVertical) {
    struct Case {
        int pad, axis;
        float value;
        const char* name;
        float want;
    };
    // A reading of 0.1 falls in the dead zone. 0.595 gives 0.5, which fits a dead zone of 0.19:
    // 0.405 / 0.81. Axis 2 is inverted, so a stick reading of -1 comes out as +1 on Vertical.
    const Case cases[] = {
        {1, 1, 1.0f, "Horizontal", 1.0f},   {2, 1, -1.0f, "Horizontal", -1.0f}, {1, 1, 0.1f, "Horizontal", 0.0f},
        {1, 1, 0.595f, "Horizontal", 0.5f}, {1, 2, -1.0f, "Vertical", 1.0f},  // stick up
        {1, 2, 1.0f, "Vertical", -1.0f},                                      // stick down
    };
    for (const auto& c : cases) {
        // An axis left over from the row before could win by magnitude, above all when the next
        // row uses another pad.
        scripted().centerAxes();
        scripted().setAxis(c.pad, c.axis, c.value);
        engine.frame();
        EXPECT_NEAR(input().axis(c.name), c.want, 1e-5f) << c.name << " pad " << c.pad << " value " << c.value;
        // The same value is expected from both reads after a single frame, because pad values are
        // not smoothed.
        EXPECT_NEAR(input().axisRaw(c.name), c.want, 1e-5f) << c.name << " pad " << c.pad << " value " << c.value;
    }
}

TEST_F(InputVirtualAxes, DefinitionsOfOneNameGiveTheLargestMagnitude) {
    scripted().press(KeyCode::RightArrow);
    scripted().setAxis(1, 1, -1.0f);
    engine.frame();
    EXPECT_EQ(input().axis("Horizontal"), -1.0f);
    scripted().setAxis(1, 1, 0.0f);
    engine.frame();
    // The key's own value went on rising while the pad hid it: 0.3 in the first frame, 0.6 in this
    // one. Had it waited for the pad to let go, this would read 0.3.
    EXPECT_NEAR(input().axis("Horizontal"), 0.6f, 1e-5f);
    EXPECT_EQ(input().axisRaw("Horizontal"), 1.0f);
}

TEST_F(InputVirtualAxes, SubmitAndCancelButtons) {
    struct Case {
        KeyCode key;
        const char* button;
    };
    const Case cases[] = {{KeyCode::Return, "Submit"},
                          {KeyCode::KeypadEnter, "Submit"},
                          {KeyCode::Space, "Submit"},
                          {KeyCode::Joystick1Button16, "Submit"},
                          {KeyCode::Joystick2Button16, "Submit"},
                          {KeyCode::Escape, "Cancel"},
                          {KeyCode::Joystick1Button17, "Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(keyName(c.key)) + " -> " + c.button);
        scripted().press(c.key);
        engine.frame();
        EXPECT_TRUE(input().button(c.button));
        EXPECT_TRUE(input().buttonDown(c.button));
        EXPECT_FALSE(input().button(std::string(c.button) == "Submit" ? "Cancel" : "Submit"));
        // Released inside the loop because several rows share a button: if Submit were still held,
        // the next row would get no `buttonDown`.
        scripted().release(c.key);
        engine.frame();
        EXPECT_FALSE(input().button(c.button));
        EXPECT_TRUE(input().buttonUp(c.button));
    }
}

TEST_F(InputVirtualAxes, ButtonIsReleasedOnlyWhenItsLastKeyIs) {
    scripted().press(KeyCode::Return);
    scripted().press(KeyCode::Space);
    engine.frame();
    scripted().release(KeyCode::Return);
    engine.frame();
    EXPECT_TRUE(input().button("Submit"));
    // Up belongs to the button, not to the key: Return went up in this frame, but Space still
    // holds Submit.
    EXPECT_FALSE(input().buttonUp("Submit"));
    scripted().release(KeyCode::Space);
    engine.frame();
    EXPECT_TRUE(input().buttonUp("Submit"));
}

TEST_F(InputVirtualAxes, KeyAndPadNamesReadAsAxesAndButtons) {
    scripted().press(KeyCode::Joystick1Button16);
    scripted().setAxis("Joystick2Axis5", 0.75f);
    engine.frame();
    // A key name read as an axis gives 1 while held and 0 otherwise.
    EXPECT_EQ(input().axisRaw("Joystick1Button16"), 1.0f);
    EXPECT_EQ(input().axisRaw("Joystick2Button16"), 0.0f);
    EXPECT_TRUE(input().button("Joystick1Button16"));
    EXPECT_TRUE(input().buttonDown("Joystick1Button16"));
    EXPECT_FLOAT_EQ(input().axisRaw("Joystick2Axis5"), 0.75f);
    // An axis read by its pad name is not smoothed, so it shows the full 0.75 after one frame,
    // like the raw read.
    EXPECT_FLOAT_EQ(input().axis("Joystick2Axis5"), 0.75f);
    EXPECT_FLOAT_EQ(input().axisRaw("JoystickAxis5"), 0.75f) << "any pad";
    EXPECT_EQ(input().axisRaw("Joystick1Axis5"), 0.0f);
}

TEST_F(InputVirtualAxes, RawPadAxesHaveADeadZoneButKeepTheEndStops) {
    scripted().setAxis(1, 1, 0.1f);
    scripted().setAxis(1, 3, 0.5f);
    scripted().setAxis(1, 6, 1.0f);
    scripted().setAxis(1, 4, -1.0f);
    engine.frame();
    EXPECT_EQ(input().axisRaw("Joystick1Axis1"), 0.0f);
    // Read by pad name, a value outside the dead zone passes unchanged: 0.5 stays 0.5 and is not
    // stretched as it is for a virtual axis.
    EXPECT_EQ(input().axisRaw("Joystick1Axis3"), 0.5f);
    EXPECT_EQ(input().axisRaw("Joystick1Axis6"), 1.0f);
    EXPECT_EQ(input().axisRaw("Joystick1Axis4"), -1.0f);
    // The dead zone is applied when the axis is read, so the 0.1 polled earlier shows without
    // another frame.
    input().setPadDeadZone(0.0f);
    EXPECT_FLOAT_EQ(input().axisRaw("Joystick1Axis1"), 0.1f);
}

TEST_F(InputVirtualAxes, CustomDefinitionsCanBeAddedAndRemoved) {
    VirtualAxis throttle;
    throttle.name = "Throttle";
    throttle.positiveKey = KeyCode::W;
    throttle.negativeKey = KeyCode::S;
    throttle.sensitivity = 0;  // at once
    throttle.invert = true;
    input().defineAxis(throttle);
    EXPECT_TRUE(input().hasAxis("Throttle"));
    scripted().press(KeyCode::W);
    engine.frame();
    // W gives +1 and the inversion makes it -1, at once because the sensitivity is 0. The button
    // is on all the same, whatever the sign of the axis.
    EXPECT_EQ(input().axis("Throttle"), -1.0f);
    EXPECT_TRUE(input().button("Throttle"));
    // Takes effect at once, with no frame in between, and removes the name whole, both its key and
    // its pad source.
    input().removeAxis("Horizontal");
    EXPECT_FALSE(input().hasAxis("Horizontal"));
    EXPECT_TRUE(input().hasAxis("Vertical"));
}

TEST_F(InputVirtualAxes, UnknownNamesReadZeroAndAreLoggedOnce) {
    engine.frame();
    EXPECT_EQ(input().axis("Steering"), 0.0f);
    EXPECT_EQ(input().axisRaw("Steering"), 0.0f);
    EXPECT_FALSE(input().button("Steering"));
    // Three reads through three different calls leave one line, so the warning is kept once per
    // name and not per call.
    EXPECT_EQ(engine.log().count("\"Steering\""), 1u);
    // The empty name is an unbound action: quiet.
    EXPECT_EQ(input().axis(""), 0.0f);
    EXPECT_FALSE(input().button(""));
    EXPECT_EQ(input().axis("None"), 0.0f);
    // Still one after the reads of "" and "None", so neither of them logged anything.
    EXPECT_EQ(engine.log().count("Input: no axis"), 1u);
}

TEST(InputAxisData, FieldsAreDescribedForTheDataLoader) {
    const auto fields = describeFields<VirtualAxis>();
    // The size and the indexes below depend on the order in which the fields are described, so
    // adding or moving a field of `VirtualAxis` means changing this test.
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[0].name, "name");
    EXPECT_EQ(fields[1].type->kind, FieldKind::Enum);
    VirtualAxis axis;
    // Writes the enum as the loader can, through the field's address and a plain int, without
    // naming the member's type.
    fields[2].type->enumSet(fields[2].address(&axis), static_cast<int>(KeyCode::UpArrow));
    EXPECT_EQ(axis.positiveKey, KeyCode::UpArrow);
}

}  // namespace
}  // namespace tarmac
