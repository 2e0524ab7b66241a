#pragma once
// A source of input: the SDL devices in the game, the scripted device in tests and headless
// runs. Game code never sees a device; it reads the input service.
#include "platform/input/input_sample.hpp"

namespace tarmac {

class Engine;

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Writes what the device sees now into `sample`; called once per frame, before any
    // component runs. `engine` is there for requests such as quitting.
    virtual void poll(Engine& engine, InputSample& sample) = 0;
    // Asks for typed text (on-screen keyboard, input methods); devices without text ignore it.
    virtual void setTextInputActive(bool /*active*/) {}
    // A touch screen is attached (a screen touched directly, not a touchpad). Asked at any
    // time, a scene's creation included, so it does not wait for a poll.
    virtual bool touchScreen() const { return false; }
};

}  // namespace tarmac
