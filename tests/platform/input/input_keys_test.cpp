/*
 * Follows key, axis and text state from a scripted device into the input service, one frame at a
 * time. A test queues changes on `scripted()`, runs `engine.frame()` so that the service polls the
 * device, then reads `input()`; a change cannot be seen before that poll. State carries over
 * between the frames of one test, so the order of script, frame and expectation matters. Two small
 * components read the same state from inside the scene's update, where the order of readers within
 * a frame counts too.
 */
#include <gtest/gtest.h>

#include "input_fixture.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {
namespace {

using InputKeys = testing::InputFixture;

// The flags are separate because frames combine them: the first frame of a press is held and down,
// the release frame is up alone.
struct KeyState {
    bool held, down, up;
};

KeyState read(const Input& input, KeyCode k) { return {input.held(k), input.wentDown(k), input.wentUp(k)}; }

// Uses EXPECT so that one wrong flag does not hide the others. The frame number is needed because
// a failure is reported at a line in this helper, which is the same for each call.
void expectState(const Input& input, KeyCode k, KeyState want, int frame) {
    const KeyState got = read(input, k);
    EXPECT_EQ(got.held, want.held) << "held, frame " << frame;
    EXPECT_EQ(got.down, want.down) << "down, frame " << frame;
    EXPECT_EQ(got.up, want.up) << "up, frame " << frame;
}

TEST_F(InputKeys, PressHoldReleaseAcrossFrames) {
    engine.frame();
    expectState(input(), KeyCode::UpArrow, {false, false, false}, 0);
    scripted().press(KeyCode::UpArrow);
    EXPECT_FALSE(input().held(KeyCode::UpArrow)) << "changes wait for the next poll";
    engine.frame();
    expectState(input(), KeyCode::UpArrow, {true, true, false}, 1);
    engine.frame();
    expectState(input(), KeyCode::UpArrow, {true, false, false}, 2);
    scripted().release(KeyCode::UpArrow);
    engine.frame();
    expectState(input(), KeyCode::UpArrow, {false, false, true}, 3);
    engine.frame();
    expectState(input(), KeyCode::UpArrow, {false, false, false}, 4);
}

// If only the last state were sampled, a press and release between two polls would cancel out.
// Instead the press shows for a whole frame and the release is held back to the next one, for
// `tap` and for a hand-made pair alike.
TEST_F(InputKeys, TapAndPressReleaseBetweenPollsLastExactlyOneFrame) {
    scripted().tap(KeyCode::Return);
    scripted().press(KeyCode::H);
    scripted().release(KeyCode::H);
    engine.frame();
    for (KeyCode k : {KeyCode::Return, KeyCode::H}) expectState(input(), k, {true, true, false}, 1);
    engine.frame();
    for (KeyCode k : {KeyCode::Return, KeyCode::H}) expectState(input(), k, {false, false, true}, 2);
}

TEST_F(InputKeys, ReadsByNameMatchReadsByCode) {
    scripted().press("LeftArrow");
    scripted().press("nonsense");  // ignored
    engine.frame();
    EXPECT_TRUE(input().held("LeftArrow"));
    EXPECT_TRUE(input().wentDown("LeftArrow"));
    // Names are matched with their case, and neither the empty name nor "None" counts as a held
    // key.
    EXPECT_FALSE(input().held("leftarrow"));
    EXPECT_FALSE(input().held(""));
    EXPECT_FALSE(input().held("None"));
    EXPECT_EQ(input().firstHeld(), KeyCode::LeftArrow);
}

TEST_F(InputKeys, PadButtonReadsUnderAnyPadAndPerPadNamesAnyPadFirst) {
    scripted().press(KeyCode::Joystick2Button16);
    scripted().press(KeyCode::Mouse1);
    engine.frame();
    EXPECT_TRUE(input().held(KeyCode::Joystick2Button16));
    EXPECT_TRUE(input().held(KeyCode::JoystickButton16));
    // The any-pad name gathers the buttons of the pads: button 16 on pad 2 also sets
    // `JoystickButton16`, but must not leak to pad 1.
    EXPECT_FALSE(input().held(KeyCode::Joystick1Button16));
    EXPECT_TRUE(input().wentDown("JoystickButton16"));
    // Ascending code order: the mouse button, then the any-pad name, then the per-pad name.
    EXPECT_EQ(input().firstWentDown(), KeyCode::Mouse1);
    scripted().release(KeyCode::Mouse1);
    engine.frame();
    // The pad button is now held under two codes, and the lower one, the any-pad code, is found
    // first. It is in its second frame, so it is held but no longer down.
    EXPECT_EQ(input().firstHeld(), KeyCode::JoystickButton16);
    EXPECT_EQ(input().firstWentDown(), KeyCode::None);
    EXPECT_FALSE(input().anyWentDown());
    EXPECT_TRUE(input().anyHeld());
}

TEST_F(InputKeys, AnyPadButtonAloneDoesNotHoldAPerPadButton) {
    scripted().press(KeyCode::JoystickButton9);
    engine.frame();
    EXPECT_TRUE(input().held(KeyCode::JoystickButton9));
    // The link runs one way: a press under the any-pad name says nothing about which pad, so none
    // of the eight may show it.
    for (int pad = 1; pad <= 8; ++pad) EXPECT_FALSE(input().held(padButton(pad, 9)));
}

TEST_F(InputKeys, ResetInputAxesHidesTheRestOfTheFrameOnly) {
    scripted().press(KeyCode::Return);
    scripted().setAxis("Joystick1Axis6", 1.0f);
    engine.frame();
    // Asserted first, because the checks after the reset would pass for nothing if the key and the
    // axis had never been seen.
    ASSERT_TRUE(input().wentDown(KeyCode::Return));
    ASSERT_GT(input().axis("Submit"), 0.0f);
    input().resetInputAxes();
    EXPECT_FALSE(input().held(KeyCode::Return));
    EXPECT_FALSE(input().wentDown(KeyCode::Return));
    EXPECT_FALSE(input().anyHeld());
    EXPECT_FALSE(input().anyWentDown());
    EXPECT_EQ(input().firstHeld(), KeyCode::None);
    EXPECT_EQ(input().firstWentDown(), KeyCode::None);
    EXPECT_FALSE(input().button("Submit"));
    EXPECT_EQ(input().axis("Submit"), 0.0f);
    EXPECT_EQ(input().axisRaw("Joystick1Axis6"), 0.0f);
    // The next poll reads the devices again; the key still held is not pressed anew.
    engine.frame();
    EXPECT_TRUE(input().held(KeyCode::Return));
    EXPECT_FALSE(input().wentDown(KeyCode::Return));
    EXPECT_EQ(input().axisRaw("Joystick1Axis6"), 1.0f);
}

// Resets the input when Return goes down, as a capture start does.
struct Resetter : Component {
    TARMAC_COMPONENT(Resetter)
    void Update() override {
        auto* in = engine().service<Input>();
        if (in->wentDown(KeyCode::Return)) in->resetInputAxes();
    }
};
// Counts the frames in which it saw Return go down.
struct Reader : Component {
    TARMAC_COMPONENT(Reader)
    int seen = 0;
    void Update() override {
        if (engine().service<Input>()->wentDown(KeyCode::Return)) ++seen;
    }
};

TEST_F(InputKeys, ResetInputAxesFromAComponentHidesTheKeyFromLaterReaders) {
    // A capture started by a key press resets the input; a reader later in the same frame
    // must not see the key.
    engine.scene().create("Resetter").add<Resetter>();
    // Created after the Resetter so that its Update comes later in the frame; the other way round
    // it would count the press before the reset.
    Reader& reader = engine.scene().create("Reader").add<Reader>();
    scripted().tap(KeyCode::Return);
    // Three frames cover the tap's down, its up and an idle frame, so a press that came back late
    // would be counted as well.
    engine.runFrames(3);
    EXPECT_EQ(reader.seen, 0);
}

TEST_F(InputKeys, ScheduledActionsRunAtTheirPoll) {
    // The number counts polls from now: 0 acts at the next poll and 2 at the third, so Space is
    // held in frames 0 and 1 and free from frame 2.
    scripted().after(0, [](ScriptedInput& s) { s.press(KeyCode::Space); });
    scripted().after(2, [](ScriptedInput& s) { s.release(KeyCode::Space); });
    bool held[4];
    for (bool& h : held) {
        engine.frame();
        h = input().held(KeyCode::Space);
    }
    EXPECT_TRUE(held[0]);
    EXPECT_TRUE(held[1]);
    EXPECT_FALSE(held[2]);
    EXPECT_FALSE(held[3]);
}

TEST_F(InputKeys, TwoDevicesMerge) {
    // The service takes the device over; the reference it returns is what the test scripts it
    // through.
    auto& second = input().addDevice(std::make_unique<ScriptedInput>());
    scripted().press(KeyCode::A);
    second.press(KeyCode::B);
    scripted().setAxis(1, 1, 0.4f);
    second.setAxis(1, 1, -0.9f);
    engine.frame();
    EXPECT_TRUE(input().held(KeyCode::A));
    EXPECT_TRUE(input().held(KeyCode::B));
    // Magnitude ignores the sign but the result keeps it: of 0.4 and -0.9 the second wins, where a
    // plain maximum would give 0.4 and a sum -0.5.
    EXPECT_FLOAT_EQ(input().padAxis(1, 1), -0.9f) << "largest magnitude wins";
    // A key held by the other device stays held when one device releases it.
    second.press(KeyCode::A);
    scripted().release(KeyCode::A);
    engine.frame();
    EXPECT_TRUE(input().held(KeyCode::A));
    // One device's press and the other's release arrive in the same poll, so the merged key never
    // leaves the held state and has no up frame.
    EXPECT_FALSE(input().wentUp(KeyCode::A));
}

TEST_F(InputKeys, TypedTextLastsOneFrame) {
    // Text from several calls before one poll is joined in call order, characters outside ASCII
    // included.
    scripted().type("ab");
    scripted().type("é");
    engine.frame();
    EXPECT_EQ(input().typedText(), "abé");
    engine.frame();
    EXPECT_EQ(input().typedText(), "");
}

}  // namespace
}  // namespace tarmac
