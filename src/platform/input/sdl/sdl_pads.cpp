/*
 * Keeps the open SDL controllers in a fixed array of slots and turns their state into pad input.
 * Device events fill and empty the slots, and button events gather in a slot until write() merges
 * them with the state polled from SDL. The pad number is the slot's index plus one, so a slot must
 * not move while its pad is connected. A slot counts as taken while it holds a controller, and
 * lookups test that before they compare the id.
 */
#include "platform/input/sdl/sdl_pads.hpp"

#include "platform/input/sdl/sdl_pad_map.hpp"

namespace tarmac::sdl {

SdlPads::Slot* SdlPads::find(SDL_JoystickID id) {
    for (auto& s : slots_)
        if (s.controller && s.id == id) return &s;
    return nullptr;
}

const SdlPads::Slot* SdlPads::find(SDL_JoystickID id) const {
    for (const auto& s : slots_)
        if (s.controller && s.id == id) return &s;
    return nullptr;
}

int SdlPads::padNumber(SDL_JoystickID id) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].controller && slots_[i].id == id) return static_cast<int>(i) + 1;
    return 0;
}

void SdlPads::openPresent() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
        if (SDL_IsGameController(i)) added(i);
}

void SdlPads::closeAll() {
    // Assigning an empty slot destroys the old handle, whose deleter closes the controller, and
    // also clears the id, the name and any presses not yet written.
    for (auto& s : slots_) s = Slot{};
}

void SdlPads::added(int deviceIndex) {
    // A device index can shift as devices come and go, while the instance id stays with the device
    // as long as it is connected, so the slot stores the id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || find(id)) return;  // already open: the event of a pad opened at start
    Slot* free = nullptr;
    for (auto& s : slots_)
        if (!s.controller) {
            free = &s;
            break;
        }
    if (!free) {
        log_.warning("Input: more than " + std::to_string(key_codes::kPads) +
                     " pads connected; the new one is ignored");
        return;
    }
    // The local owner holds the handle until the slot takes it over, so a failed open leaves the
    // slot free for the next pad.
    std::unique_ptr<SDL_GameController, Close> controller(SDL_GameControllerOpen(deviceIndex));
    if (!controller) {
        log_.warning(std::string("Input: cannot open a pad: ") + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller.get());
    free->controller = std::move(controller);
    free->id = id;
    free->name = name ? name : "Pad";
    free->pressedSincePoll.reset();
    // padNumber() finds the slot only once both its controller and its id are set, so this comes
    // after the assignments.
    log_.info("Input: pad " + std::to_string(padNumber(id)) + " connected: " + free->name);
}

void SdlPads::removed(SDL_JoystickID id) {
    Slot* s = find(id);
    if (!s) return;
    // Logged before the slot is emptied, because the number and the name both come from it.
    log_.info("Input: pad " + std::to_string(padNumber(id)) + " disconnected: " + s->name);
    *s = Slot{};
}

void SdlPads::joystickAdded(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) return;
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    log_.warning(std::string("Input: the joystick \"") + (name ? name : "?") +
                 "\" has no game controller mapping and is ignored (SDL_GAMECONTROLLERCONFIG can add one)");
}

void SdlPads::buttonDown(SDL_JoystickID id, int sdlButton) {
    Slot* s = find(id);
    const int button = padButtonFromSdl(sdlButton);
    // Presses are only added here. A release clears nothing, which is what lets a short tap last
    // until the next write().
    if (s && button >= 0) s->pressedSincePoll.set(static_cast<std::size_t>(button));
}

void SdlPads::write(InputSample& sample) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.controller) continue;
        const int pad = static_cast<int>(i) + 1;
        SDL_GameController* c = s.controller.get();
        sample.setPadConnected(pad, s.name);
        for (const auto& m : padAxisMappings())
            sample.setPadAxis(pad, m.axis, padAxisValue(SDL_GameControllerGetAxis(c, m.sdl), m.kind));
        // A button pressed and released since the last poll still counts as held this frame.
        std::bitset<key_codes::kButtonsPerPad> held = s.pressedSincePoll;
        // Polling adds the buttons that are down now to the recorded presses; a button held over
        // many frames sends no new down event and is seen only here.
        for (const auto& m : padButtonMappings())
            if (SDL_GameControllerGetButton(c, m.sdl)) held.set(static_cast<std::size_t>(m.button));
        for (int b = 0; b < key_codes::kButtonsPerPad; ++b)
            if (held.test(static_cast<std::size_t>(b))) sample.holdKey(padButton(pad, b));
        const auto dpad = [&](int negative, int positive) {
            return (held.test(static_cast<std::size_t>(positive)) ? 1.0f : 0.0f) -
                   (held.test(static_cast<std::size_t>(negative)) ? 1.0f : 0.0f);
        };
        // Buttons 2 and 3 drive the x axis, 0 and 1 the y axis. With only 3 held, x is 1 - 0 = +1;
        // with only 2 it is -1, and with both it is 0. As the values come from held, a tap between
        // polls moves the axis too.
        sample.setPadAxis(pad, kDpadXAxis, dpad(2, 3));
        sample.setPadAxis(pad, kDpadYAxis, dpad(0, 1));
        // Cleared once merged, so a tap counts in one write() only. A second call in the same
        // frame would miss it.
        s.pressedSincePoll.reset();
    }
}

}  // namespace tarmac::sdl
