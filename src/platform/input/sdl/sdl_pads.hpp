#pragma once
// The connected game controllers and their pad numbers. A controller takes the lowest free
// number (1 .. 8) when it is connected and keeps it until it is removed, so two pads of the
// same model stay told apart. Joysticks that SDL cannot map as game controllers are ignored
// (a mapping can be added with the SDL_GAMECONTROLLERCONFIG environment variable).
#include <SDL_gamecontroller.h>

#include <array>
#include <bitset>
#include <memory>
#include <string>

#include "platform/core/log.hpp"
#include "platform/input/input_sample.hpp"

namespace tarmac::sdl {

class SdlPads {
public:
    explicit SdlPads(Log& log) : log_(log) {}

    // Opens the controllers present now (their "added" events may already be gone).
    void openPresent();
    void closeAll();

    // Device events: `deviceIndex` for additions, the instance id for the rest.
    void added(int deviceIndex);
    void removed(SDL_JoystickID id);
    void joystickAdded(int deviceIndex);
    void buttonDown(SDL_JoystickID id, int sdlButton);

    // Writes names, axes and buttons of every connected pad.
    void write(InputSample& sample);

    // The pad number of a joystick instance; 0 when it is not one of our pads.
    int padNumber(SDL_JoystickID id) const;

private:
    struct Close {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    struct Slot {
        std::unique_ptr<SDL_GameController, Close> controller;
        SDL_JoystickID id = -1;
        std::string name;
        std::bitset<key_codes::kButtonsPerPad> pressedSincePoll;
    };
    Slot* find(SDL_JoystickID id);
    const Slot* find(SDL_JoystickID id) const;

    Log& log_;
    std::array<Slot, key_codes::kPads> slots_{};
};

}  // namespace tarmac::sdl
