// The SDL device, without a window: virtual game controllers and events pushed into SDL's
// queue stand in for real hardware.
#include "platform/input/sdl/sdl_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/sdl/sdl_key_map.hpp"
#include "platform/input/sdl/sdl_pad_map.hpp"

namespace tarmac {
namespace {

// Runs the SDL device inside a real engine and input service. Tests change SDL's state or push
// events, call engine.frame() to have the device read them, and then query `input`; `sdl` is there
// for what only the device knows, such as pad numbers.
class InputSdl : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a driver that the environment already names. The variable
        // must be set before SDL starts its video, which is when SDL reads it.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto device = SdlInput::create(engine.log());
        // A skip in SetUp also skips the test body, so no test runs with `sdl` still null.
        if (!device) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
        // Ownership moves to the input service; `sdl` only borrows the device.
        sdl = &input.addDevice(std::move(device));
        engine.frame();  // drain what SDL queued at start
    }
    void TearDown() override {
        for (SDL_JoystickID id : attached_) detach(id);
    }

    // A virtual game controller; SDL maps its buttons and axes in SDL's own order.
    SDL_JoystickID attachPad() {
        // The 15 buttons run from A to the right side of the d-pad in SDL's numbering. There are
        // no hats (the last 0), so the d-pad arrives as plain buttons.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, 15, 0);
        if (index < 0) return -1;
        // Attaching returns a device index, which can shift when another pad comes or goes. The
        // instance id stays the same while the pad is connected, so the tests keep that.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        attached_.push_back(id);
        return id;
    }
    void detach(SDL_JoystickID id) {
        // Detaching wants an index again, so the current one is looked up from the id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        std::erase(attached_, id);
    }
    // SDL finds a joystick by instance id only once it has been opened, so tests run a frame after
    // attaching a pad before they set anything on it. The value is merely stored here and takes
    // effect at SDL's next joystick update.
    static void setAxis(SDL_JoystickID id, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(id), axis, value);
    }
    static void setButton(SDL_JoystickID id, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), button, down ? 1 : 0);
    }

    // Must stay declared before `input`, whose initializer calls engine.provide(); members are
    // initialized in the order of their declaration.
    Engine engine{EngineOptions{.logToStderr = false}};
    Input& input = engine.provide(std::make_unique<Input>());
    SdlInput* sdl = nullptr;

private:
    std::vector<SDL_JoystickID> attached_;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and let the test run on with a bad id. It expands to two statements and
// also declares the variable, so use it directly in the test body, not as the sole body of an
// `if`.
#define ATTACH_PAD(var)                     \
    const SDL_JoystickID var = attachPad(); \
    if (var < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError()

TEST_F(InputSdl, TriggerAtEndStopAndSouthButtonReadBackByName) {
    ATTACH_PAD(pad);
    engine.frame();
    ASSERT_EQ(input.padNames().size(), 1u);
    EXPECT_FALSE(input.padNames()[0].empty());
    EXPECT_EQ(sdl->padNumber(pad), 1);

    // The largest Sint16 must come out as exactly 1.0, hence the exact comparison below. SDL's A
    // button is number 16 here, and it must read the same through the name lookup, the pad's own
    // code, the any-pad code and the "Submit" button.
    setAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    setButton(pad, SDL_CONTROLLER_BUTTON_A, true);
    engine.frame();
    EXPECT_EQ(input.axisRaw("Joystick1Axis6"), 1.0f);
    EXPECT_TRUE(input.held(keyCodeFromName("Joystick1Button16")));
    EXPECT_TRUE(input.wentDown(KeyCode::Joystick1Button16));
    EXPECT_TRUE(input.held(KeyCode::JoystickButton16));
    EXPECT_TRUE(input.buttonDown("Submit"));
    EXPECT_EQ(input.firstWentDown(), KeyCode::JoystickButton16) << "any-pad name first";

    setButton(pad, SDL_CONTROLLER_BUTTON_A, false);
    engine.frame();
    EXPECT_TRUE(input.wentUp(KeyCode::Joystick1Button16));
}

TEST_F(InputSdl, RestingPadReadsNoAxisAtAnEndStop) {
    ATTACH_PAD(pad);
    engine.frame();
    // A trigger on a full-range axis rests at its low end; it must still read 0.
    setAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    engine.frame();
    // With the dead zone off, a small leftover value cannot hide behind it. The setting applies
    // when an axis is read, so no new frame is needed.
    input.setPadDeadZone(0);
    // Axis numbers start at 1. The loop also covers numbers that the six SDL axes do not feed
    // directly, such as 7 and 8 from the d-pad.
    for (int axis = 1; axis <= 10; ++axis) {
        const float v = input.axisRaw(padAxisName(1, axis));
        EXPECT_EQ(v, 0.0f) << "axis " << axis;
    }
    EXPECT_FALSE(input.anyHeld());
}

TEST_F(InputSdl, SticksDpadAndButtonsFollowTheMappingTable) {
    ATTACH_PAD(pad);
    engine.frame();
    struct AxisCase {
        SDL_GameControllerAxis sdl;
        Sint16 value;
        int axis;
        float want;
    };
    // Signs pass through as SDL gives them, so a stick pushed up reads -1 here. -32768 / 32767 is
    // slightly below -1, so the exact comparison also proves that the low end is held at -1.
    const AxisCase axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1, 1.0f},        {SDL_CONTROLLER_AXIS_LEFTX, -32768, 1, -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, 2, -1.0f},      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 3, 1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, 4, 1.0f},       {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 5, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 6, 1.0f},
    };
    for (const auto& c : axes) {
        setAxis(pad, c.sdl, c.value);
        engine.frame();
        EXPECT_EQ(input.padAxis(1, c.axis), c.want) << "axis " << c.axis << " value " << c.value;
        // Virtual triggers are full-range axes that rest at their low end.
        const bool trigger = c.sdl == SDL_CONTROLLER_AXIS_TRIGGERLEFT || c.sdl == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Each axis goes back to rest before the next case, which also shows that the end stop
        // does not stick.
        setAxis(pad, c.sdl, trigger ? -32768 : 0);
        engine.frame();
        EXPECT_EQ(input.padAxis(1, c.axis), 0.0f) << "axis " << c.axis << " back at rest";
    }
    // A stick halfway is not at its end stop.
    setAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    engine.frame();
    // 16384 / 32767 is about 0.500015, so an exact comparison with 0.5 would fail.
    EXPECT_NEAR(input.padAxis(1, 1), 0.5f, 0.001f);
    setAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);

    struct ButtonCase {
        SDL_GameControllerButton sdl;
        int button;
    };
    const ButtonCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
        {SDL_CONTROLLER_BUTTON_BACK, 8},         {SDL_CONTROLLER_BUTTON_START, 9},
        {SDL_CONTROLLER_BUTTON_GUIDE, 10},       {SDL_CONTROLLER_BUTTON_A, 16},
        {SDL_CONTROLLER_BUTTON_B, 17},           {SDL_CONTROLLER_BUTTON_X, 18},
        {SDL_CONTROLLER_BUTTON_Y, 19},
    };
    // One button is down at a time, so firstHeld() can only mean this one; it gives the any-pad
    // code ahead of the code for pad 1. Nothing may be held after the release, or the next round
    // would find the wrong button first.
    for (const auto& c : buttons) {
        setButton(pad, c.sdl, true);
        engine.frame();
        EXPECT_EQ(input.firstHeld(), anyPadButton(c.button)) << "SDL button " << c.sdl;
        EXPECT_TRUE(input.held(padButton(1, c.button))) << "SDL button " << c.sdl;
        setButton(pad, c.sdl, false);
        engine.frame();
        EXPECT_FALSE(input.anyHeld()) << "SDL button " << c.sdl;
    }

    // The d-pad also drives axes 7 and 8. Left is -1 and down is +1, the same directions as on the
    // sticks.
    setButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    setButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    engine.frame();
    EXPECT_EQ(input.padAxis(1, 7), -1.0f);
    EXPECT_EQ(input.padAxis(1, 8), 1.0f);
}

TEST_F(InputSdl, PadsAreNumberedByConnectionAndKeepTheirNumber) {
    ATTACH_PAD(first);
    engine.frame();
    // The second pad is attached a frame after the first, so the order of connection is not in
    // doubt.
    ATTACH_PAD(second);
    engine.frame();
    ASSERT_EQ(input.padNames().size(), 2u);
    EXPECT_EQ(input.padNames()[0], input.padNames()[1]) << "the same model twice";
    EXPECT_EQ(sdl->padNumber(second), 2);

    // Both inputs stay held while the first pad is detached below; that shows the second pad keeps
    // its number and its state.
    setButton(second, SDL_CONTROLLER_BUTTON_A, true);
    setAxis(second, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    engine.frame();
    EXPECT_TRUE(input.held(KeyCode::Joystick2Button16));
    EXPECT_FALSE(input.held(KeyCode::Joystick1Button16));
    EXPECT_EQ(input.axisRaw("Joystick2Axis5"), 1.0f);
    EXPECT_EQ(input.axisRaw("Joystick1Axis5"), 0.0f);

    // The number of a pad is its place in padNames() plus one. A pad that leaves therefore blanks
    // its entry instead of closing the gap: the list keeps two entries while the count of
    // connected pads drops to 1.
    detach(first);
    engine.frame();
    ASSERT_EQ(input.padNames().size(), 2u);
    EXPECT_EQ(input.padNames()[0], "");
    EXPECT_EQ(input.connectedPadCount(), 1);
    EXPECT_TRUE(input.held(KeyCode::Joystick2Button16)) << "pad 2 stays pad 2";

    ATTACH_PAD(third);
    engine.frame();
    EXPECT_EQ(sdl->padNumber(third), 1) << "the lowest free number";
    EXPECT_EQ(input.connectedPadCount(), 2);
    EXPECT_TRUE(engine.log().contains("pad 2 connected"));
    EXPECT_TRUE(engine.log().contains("pad 1 disconnected"));
}

TEST_F(InputSdl, ButtonPressedAndReleasedBetweenFramesIsSeenOnce) {
    ATTACH_PAD(pad);
    engine.frame();
    setButton(pad, SDL_CONTROLLER_BUTTON_START, true);
    // Pumping makes SDL notice the stored button state and queue an event for it. Without a pump
    // between the two changes, the release would overwrite the press and SDL would see no change
    // at all.
    SDL_PumpEvents();
    setButton(pad, SDL_CONTROLLER_BUTTON_START, false);
    SDL_PumpEvents();
    // Both events are waiting by now. This frame reports the press and the next one the release.
    engine.frame();
    EXPECT_TRUE(input.wentDown(KeyCode::Joystick1Button9));
    engine.frame();
    EXPECT_TRUE(input.wentUp(KeyCode::Joystick1Button9));
}

TEST_F(InputSdl, QuitEventEndsTheGame) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure. Queuing alone must not end the game; the flag may change only once a
    // frame has read the event.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_FALSE(engine.quitRequested());
    engine.frame();
    EXPECT_TRUE(engine.quitRequested());
}

// Builds a key event with all other fields zero, so it is not marked as a repeat. By default the
// scancode is unknown, which leaves the symbol as the only way to identify the key.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

TEST_F(InputSdl, KeyboardEventsBecomeKeysAndQuickTapsLastAFrame) {
    // Both events are read in the same frame, yet the release must wait for the next one, or
    // wentDown() would never show the tap.
    SDL_Event down = keyEvent(SDL_KEYDOWN, SDLK_LEFT), up = keyEvent(SDL_KEYUP, SDLK_LEFT);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "s", sizeof text.text.text);
    SDL_PushEvent(&text);
    engine.frame();
    EXPECT_TRUE(input.wentDown(KeyCode::LeftArrow));
    EXPECT_EQ(input.typedText(), "s");
    engine.frame();
    EXPECT_TRUE(input.wentUp(KeyCode::LeftArrow));

    SDL_Event repeat = keyEvent(SDL_KEYDOWN, SDLK_s);
    SDL_PushEvent(&repeat);
    engine.frame();
    // The first event was a real press, reported in the frame before. If the repeat counted as a
    // press, wentDown() would be true again in this frame.
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    engine.frame();
    EXPECT_TRUE(input.held(KeyCode::S));
    EXPECT_FALSE(input.wentDown(KeyCode::S)) << "key repeats are not presses";
}

TEST_F(InputSdl, FingersAndMouseButtons) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 5;
    finger.tfinger.fingerId = 123456789;
    finger.tfinger.x = 0.25f;
    // SDL measures y from the top and the input service from the bottom, so 0.25 becomes 1 - 0.25
    // = 0.75. A value of 0.5 would look the same either way and hide a missing flip.
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    engine.frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, PointerPhase::Began);
    // Without a window the position stays in 0..1 of the screen, still from the bottom left.
    EXPECT_EQ(input.touches()[0].position, Vec2(0.25f, 0.75f));
    // The same event is reused so that the touch and finger ids match those of the press.
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    engine.frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, PointerPhase::Ended);
    EXPECT_TRUE(input.pointerUp());

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&click);
    // Reuses the right-button event with two fields changed. If this copy were not ignored, one
    // finger would press both a touch and Mouse0.
    click.button.button = SDL_BUTTON_LEFT;
    click.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: ignored
    SDL_PushEvent(&click);
    engine.frame();
    EXPECT_TRUE(input.held(KeyCode::Mouse1));
    EXPECT_FALSE(input.held(KeyCode::Mouse0));
}

TEST_F(InputSdl, AFingerLiftedBeforeThePollKeepsItsOwnIdentity) {
    SDL_Event e{};
    e.tfinger.touchId = 1;
    e.tfinger.x = e.tfinger.y = 0.5f;
    // Finger 10 goes down and up and finger 11 goes down, all before one poll. The lift of finger
    // 10 is put off to the next frame, so its id is still in use when finger 11 needs one; handing
    // it out again would merge the two.
    for (auto [type, finger] : {std::pair{SDL_FINGERDOWN, 10}, {SDL_FINGERUP, 10}, {SDL_FINGERDOWN, 11}}) {
        e.type = type;
        e.tfinger.fingerId = finger;
        SDL_PushEvent(&e);
    }
    engine.frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_NE(input.touches()[0].id, input.touches()[1].id);
    EXPECT_EQ(input.touches()[0].phase, PointerPhase::Began);
    EXPECT_EQ(input.touches()[1].phase, PointerPhase::Began);
    // The tap came first but is now listed second, behind the finger that is still down. A place
    // in touches() does not identify a finger from frame to frame; its id does.
    engine.frame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].phase, PointerPhase::Stationary) << "the second finger stays";
    EXPECT_EQ(input.touches()[1].phase, PointerPhase::Ended) << "the quick tap ends";
}

TEST(InputSdlPadMap, AxisValuesAndEndStops) {
    struct Case {
        int raw;
        sdl::PadAxisKind kind;
        float want;
    };
    using sdl::PadAxisKind;
    // Values close to an end stop snap to it: 32500 / 32767 is about 0.992 and becomes 1, while
    // 32000 / 32767, about 0.977, is kept. A trigger has no negative side, so its lowest raw value
    // reads 0.
    const Case cases[] = {
        {0, PadAxisKind::Stick, 0.0f},
        {32767, PadAxisKind::Stick, 1.0f},
        {-32768, PadAxisKind::Stick, -1.0f},
        {32500, PadAxisKind::Stick, 1.0f},  // a hair short still snaps
        {-32500, PadAxisKind::Stick, -1.0f},
        {32000, PadAxisKind::Stick, 32000.0f / 32767.0f},
        {16384, PadAxisKind::Stick, 16384.0f / 32767.0f},
        {0, PadAxisKind::Trigger, 0.0f},
        {32767, PadAxisKind::Trigger, 1.0f},
        {-32768, PadAxisKind::Trigger, 0.0f},
        {32500, PadAxisKind::Trigger, 1.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(sdl::padAxisValue(c.raw, c.kind), c.want) << c.raw;
}

TEST(InputSdlKeyMap, KeysAndMouseButtons) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        const char* name;
    };
    // The symbol is tried first and the key's position only when the symbol has no key code. The
    // volume key matches neither way and gives "None".
    const Case cases[] = {
        {SDLK_LEFT, SDL_SCANCODE_LEFT, "LeftArrow"},
        {SDLK_UP, SDL_SCANCODE_UP, "UpArrow"},
        {SDLK_a, SDL_SCANCODE_A, "A"},
        {SDLK_p, SDL_SCANCODE_P, "P"},
        {SDLK_z, SDL_SCANCODE_W, "Z"},  // the layout's symbol wins
        {SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape"},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, "Space"},
        {SDLK_1, SDL_SCANCODE_1, "Alpha1"},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "KeypadEnter"},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, "Keypad0"},
        {SDLK_F12, SDL_SCANCODE_F12, "F12"},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "LeftShift"},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, "RightControl"},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, "Delete"},
        {0x0444, SDL_SCANCODE_A, "A"},  // a Cyrillic letter falls back to the key's position
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, "None"},
    };
    for (const auto& c : cases) {
        SDL_Keysym key{};
        key.sym = c.sym;
        key.scancode = c.scancode;
        EXPECT_EQ(keyName(sdl::keyCodeFromSdl(key)), c.name) << "symbol " << c.sym;
    }
    EXPECT_EQ(sdl::keyCodeFromSdlMouseButton(SDL_BUTTON_LEFT), KeyCode::Mouse0);
    EXPECT_EQ(sdl::keyCodeFromSdlMouseButton(SDL_BUTTON_RIGHT), KeyCode::Mouse1);
    EXPECT_EQ(sdl::keyCodeFromSdlMouseButton(SDL_BUTTON_MIDDLE), KeyCode::Mouse2);
    EXPECT_EQ(sdl::keyCodeFromSdlMouseButton(SDL_BUTTON_X2), KeyCode::Mouse4);
    // A button number beyond those SDL names must give None, not some code past the mouse buttons.
    EXPECT_EQ(sdl::keyCodeFromSdlMouseButton(9), KeyCode::None);
}

}  // namespace
}  // namespace tarmac
