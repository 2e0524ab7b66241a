#pragma once
// The SDL2 input device. It owns SDL's event queue for the whole game: each poll empties it
// and turns keyboard, mouse, text, touch and game-controller events into input state; the
// quit request (window closed, Ctrl-C) calls Engine::quit. Window events are dropped: the
// renderer asks SDL for the window size itself.
//
// It starts SDL's event and game-controller subsystems (reference counted, so the renderer
// may start video on its own) and needs no window: pads work without one.
//
// Pads follow the mapping table of sdl_pad_map.hpp and are numbered by sdl_pads.hpp.
#include <memory>

#include "platform/core/log.hpp"
#include "platform/input/input_device.hpp"

namespace tarmac {

class SdlInput final : public InputDevice {
public:
    // The device, or nullptr (with an error in `log`) when SDL cannot start. `log` must
    // outlive the device (the engine's log does).
    static std::unique_ptr<SdlInput> create(Log& log);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void poll(Engine& engine, InputSample& sample) override;
    void setTextInputActive(bool active) override;
    bool touchScreen() const override;

    // The pad number (1 .. 8) of an SDL joystick instance id; 0 when it is none of our pads.
    int padNumber(int joystickInstanceId) const;

private:
    struct State;
    explicit SdlInput(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tarmac
