#pragma once
// A device driven by code: tests and the headless runner say what is held, moved and touched.
// Changes take effect at the next poll (the start of the next frame) and stay until changed:
//
//   auto& pad = input.addDevice(std::make_unique<ScriptedInput>());
//   pad.press(KeyCode::UpArrow);          // held from the next frame on
//   pad.tap(KeyCode::Return);             // held for exactly one frame
//   pad.setAxis("Joystick1Axis6", 1.0f);  // right trigger fully pressed
//   pad.after(10, [](ScriptedInput& s) { s.release(KeyCode::UpArrow); });
//
// A key pressed and released before the next poll still reads as held for that one frame, as
// on a real device. Positions are pixels from the bottom-left corner, y up.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/finger_latch.hpp"
#include "platform/input/input_device.hpp"
#include "platform/input/key_latch.hpp"

namespace tarmac {

class ScriptedInput final : public InputDevice {
public:
    void poll(Engine& engine, InputSample& sample) override;

    // Keys, mouse buttons and pad buttons, by code or by name (unknown names do nothing).
    void press(KeyCode code) { keys_.press(code); }
    void release(KeyCode code) { keys_.release(code); }
    void tap(KeyCode code);
    void press(std::string_view keyName) { press(keyCodeFromName(keyName)); }
    void release(std::string_view keyName) { release(keyCodeFromName(keyName)); }
    void tap(std::string_view keyName) { tap(keyCodeFromName(keyName)); }
    void releaseAll() { keys_.releaseAll(); }
    bool pressed(KeyCode code) const { return keys_.held(code); }

    // Pad axes by name ("Joystick1Axis6") or number; values are clamped to -1 .. 1. The value
    // stays until changed; axes of pads that are not connected are read as well.
    bool setAxis(std::string_view axisName, float value);
    void setAxis(int pad, int axis, float value);
    void centerAxes();

    // Pads: connecting takes the lowest free number (1 .. 8), 0 when all are taken.
    int connectPad(std::string name = "Scripted Pad");
    void disconnectPad(int pad);

    // The mouse: its position (the mouse is present from the first call on); the left button
    // is KeyCode::Mouse0.
    void moveMouse(Vec2 position) { mouse_ = position; }
    // Moves the mouse there and clicks the left button (held for one frame).
    void click(Vec2 position);

    // Fingers by id (0 and up).
    void touchDown(int id, Vec2 position) { fingers_.down(id, position); }
    void touchMove(int id, Vec2 position) { fingers_.move(id, position); }
    void touchUp(int id) { fingers_.up(id); }
    // Touches and lifts within one frame: the finger shows as Began, then Ended the frame after.
    void touchTap(int id, Vec2 position);
    // Whether the device says it has a touch screen (no, until told).
    void setTouchScreen(bool present) { touchScreen_ = present; }
    bool touchScreen() const override { return touchScreen_; }

    // Text typed before the next poll.
    void type(std::string_view utf8) { text_.append(utf8); }

    // Runs `action` at the start of a later poll: 0 is the next one, 1 the one after, ...
    // The action's changes are seen in that same frame.
    void after(int polls, std::function<void(ScriptedInput&)> action);
    // Number of polls so far.
    std::uint64_t polls() const { return polls_; }

private:
    struct Pad {
        bool connected = false;
        std::string name;
        std::array<float, kPadAxes> axes{};
    };
    struct Scheduled {
        std::uint64_t poll;
        std::function<void(ScriptedInput&)> action;
    };
    void runScheduled();

    KeyLatch keys_;
    FingerLatch fingers_;
    std::array<Pad, key_codes::kPads> pads_{};
    std::optional<Vec2> mouse_;
    std::string text_;
    std::vector<Scheduled> scheduled_;
    std::uint64_t polls_ = 0;
    bool touchScreen_ = false;
};

}  // namespace tarmac
