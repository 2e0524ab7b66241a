/*
 * Turns SDL's event queue into one input sample per poll. Events are first folded into a shared
 * State, which holds the key and finger latches, the pads, the last pointer position and the text
 * typed so far; poll then writes that state into the sample. Positions leave here in pixels from
 * the bottom-left corner, though SDL gives points or fractions from the top-left. SDL's subsystems
 * must be running before the pads are opened, and the destructor undoes these steps in reverse.
 */
#include "platform/input/sdl/sdl_input.hpp"

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/input/finger_latch.hpp"
#include "platform/input/key_latch.hpp"
#include "platform/input/sdl/sdl_key_map.hpp"
#include "platform/input/sdl/sdl_pads.hpp"

namespace tarmac {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Window size in points and in pixels (they differ on high-density screens).
struct WindowSize {
    float pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
};

// The window an event names comes first, then the one under the mouse, then the one with keyboard
// focus, so an event with window id 0 can still be scaled. A size of zero or less in points gives
// nullopt, which keeps mousePixels from dividing by zero.
std::optional<WindowSize> windowSize(Uint32 windowId) {
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    if (!window) return std::nullopt;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (w <= 0 || h <= 0) return std::nullopt;
    return WindowSize{float(w), float(h), float(pw), float(ph)};
}

}  // namespace

struct SdlInput::State {
    explicit State(Log& l) : log(l), pads(l) {}
    Log& log;
    sdl::SdlPads pads;
    KeyLatch keys;
    FingerLatch fingers;
    // Empty until the first mouse event, so no made-up position reaches the sample; afterwards it
    // is kept from poll to poll.
    std::optional<Vec2> mouse;
    std::string text;
    // SDL finger ids are 64-bit and per touch device; ours are small numbers from 0.
    struct FingerId {
        SDL_TouchID touch;
        SDL_FingerID finger;
    };
    // The index is our finger id, so at most 16 fingers are tracked at once.
    std::array<std::optional<FingerId>, 16> fingerIds;

    // The pointer at the centre of the pixel under it, from the bottom-left corner.
    Vec2 mousePixels(Uint32 windowId, int x, int y) const {
        auto size = windowSize(windowId);
        if (!size) return Vec2(float(x), float(y));
        // Points are scaled to pixels after the half-point shift and the flip of y. In a window of
        // 800x600 points and 1600x1200 pixels, (10, 0) becomes (10.5 * 2, 599.5 * 2) = (21, 1199).
        const float sx = size->pixelsW / size->pointsW, sy = size->pixelsH / size->pointsH;
        return Vec2((float(x) + 0.5f) * sx, (size->pointsH - float(y) - 0.5f) * sy);
    }
    // Finger positions come in 0..1 of the window, from the top-left corner.
    Vec2 fingerPixels(Uint32 windowId, float x, float y) const {
        auto size = windowSize(windowId);
        if (!size) return Vec2(x, 1.0f - y);
        return Vec2(x * size->pixelsW, (1.0f - y) * size->pixelsH);
    }
    // Finds the slot of a finger or, with `assign`, gives it the lowest free one. The whole array
    // is searched for a match before a free slot is taken, so a finger already known never gets a
    // second number. Returns -1 when the finger is unknown and `assign` is false, or when no slot
    // is free; the callers then ignore the event.
    int fingerId(SDL_TouchID touch, SDL_FingerID finger, bool assign) {
        int free = -1;
        for (std::size_t i = 0; i < fingerIds.size(); ++i) {
            const auto& f = fingerIds[i];
            if (f && f->touch == touch && f->finger == finger) return static_cast<int>(i);
            // A lifted finger keeps its id until it has been reported.
            if (!f && free < 0 && !fingers.inUse(static_cast<int>(i))) free = static_cast<int>(i);
        }
        if (!assign || free < 0) return -1;
        fingerIds[static_cast<std::size_t>(free)] = FingerId{touch, finger};
        return free;
    }

    void handle(const SDL_Event& e, Engine& engine) {
        switch (e.type) {
            case SDL_QUIT:
                engine.quit();
                break;
            case SDL_KEYDOWN:
                // SDL repeats the key-down of a held key; a repeat is not a new press.
                if (!e.key.repeat) keys.press(sdl::keyCodeFromSdl(e.key.keysym));
                break;
            case SDL_KEYUP:
                keys.release(sdl::keyCodeFromSdl(e.key.keysym));
                break;
            case SDL_TEXTINPUT:
                // Several text events can arrive between two polls, so they are joined in order.
                text += e.text.text;
                break;
            case SDL_MOUSEMOTION:
                // Touches reach us as fingers; SDL's mouse copy of them would count twice.
                if (e.motion.which != SDL_TOUCH_MOUSEID) mouse = mousePixels(e.motion.windowID, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Taken from the button event itself, so a click has its own position even when no
                // motion event came before it.
                mouse = mousePixels(e.button.windowID, e.button.x, e.button.y);
                const KeyCode code = sdl::keyCodeFromSdlMouseButton(e.button.button);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    keys.press(code);
                else
                    keys.release(code);
                break;
            }
            case SDL_FINGERDOWN: {
                // A finger that finds no free slot is ignored until it touches again, because its
                // motion and lift do not assign one.
                const int id = fingerId(e.tfinger.touchId, e.tfinger.fingerId, true);
                if (id >= 0) fingers.down(id, fingerPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                const int id = fingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
                if (id >= 0) fingers.move(id, fingerPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int id = fingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
                if (id < 0) break;
                // The last position goes into the latch before the finger is marked as up.
                // Clearing the slot then forgets the SDL id at once, while the number stays taken
                // for as long as the latch still uses it.
                fingers.move(id, fingerPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
                fingers.up(id);
                fingerIds[static_cast<std::size_t>(id)].reset();
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // SDL gives a device index here, but an instance id in the removal and button
                // events.
                pads.added(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                pads.removed(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                pads.buttonDown(e.cbutton.which, e.cbutton.button);
                break;
            case SDL_JOYDEVICEADDED:
                pads.joystickAdded(e.jdevice.which);
                break;
            default:
                break;
        }
    }
};

std::unique_ptr<SdlInput> SdlInput::create(Log& log) {
    // Buttons by position (south, east, ...), not by the letters printed on some pads.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log.error(std::string("Input: SDL cannot start its event and pad support: ") + SDL_GetError());
        return nullptr;
    }
    auto state = std::make_unique<State>(log);
    state->pads.openPresent();
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<SdlInput>(new SdlInput(std::move(state)));
}

SdlInput::SdlInput(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlInput::~SdlInput() {
    // The state is destroyed after this body has run, so the pads are closed explicitly while
    // SDL's controller support is still up.
    state_->pads.closeAll();
    SDL_QuitSubSystem(kSubsystems);
}

void SdlInput::poll(Engine& engine, InputSample& sample) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) state_->handle(e, engine);
    state_->keys.poll(sample);
    state_->fingers.poll(sample);
    state_->pads.write(sample);
    if (state_->mouse) sample.setMousePosition(*state_->mouse);
    sample.appendText(state_->text);
    // Cleared so that typed text is delivered once.
    state_->text.clear();
}

void SdlInput::setTextInputActive(bool active) {
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool SdlInput::touchScreen() const {
    // Touchpads are touch devices too, but they move the pointer: only a screen touched
    // directly asks for on-screen controls.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

int SdlInput::padNumber(int joystickInstanceId) const { return state_->pads.padNumber(joystickInstanceId); }

}  // namespace tarmac
