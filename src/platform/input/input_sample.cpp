/*
 * Collects one frame of device state, merging the writes of several devices into a single picture.
 * After clear() empties it, writes with bad key, pad or axis numbers are dropped, and reads with
 * such numbers give false, 0 or empty text. Pads and axes count from 1 in calls but from 0 in the
 * arrays.
 */
#include "platform/input/input_sample.hpp"

#include <cmath>

namespace tarmac {
namespace {
bool validPad(int pad) { return pad >= 1 && pad <= key_codes::kPads; }
bool validAxis(int axis) { return axis >= 1 && axis <= kPadAxes; }
}  // namespace

void InputSample::clear() {
    keys_.reset();
    for (auto& pad : pads_) {
        // The old name stays stored; padName() hides it until the pad connects again.
        pad.connected = false;
        pad.axes.fill(0.0f);
    }
    mouse_.reset();
    fingers_.clear();  // keeps the capacity: no allocation per frame
    text_.clear();
}

void InputSample::holdKey(KeyCode code) {
    const int c = static_cast<int>(code);
    // None is itself a listed code, so isKeyCode() alone would let it through.
    if (code == KeyCode::None || !isKeyCode(c)) return;
    keys_.set(static_cast<std::size_t>(c));
    // Joystick2Button3 (373) also sets JoystickButton3 (333).
    if (padOf(code) > 0) keys_.set(static_cast<std::size_t>(anyPadButton(padButtonIndex(code))));
}

void InputSample::setPadAxis(int pad, int axis, float value) {
    if (!validPad(pad) || !validAxis(axis) || !std::isfinite(value)) return;
    float& slot = pads_[pad - 1].axes[axis - 1];
    // On equal magnitudes the first write stays: -0.5 then 0.5 keeps -0.5.
    if (std::fabs(value) > std::fabs(slot)) slot = value;
}

void InputSample::setPadConnected(int pad, std::string_view name) {
    if (!validPad(pad)) return;
    Pad& p = pads_[pad - 1];
    if (p.connected) return;
    p.connected = true;
    p.name.assign(name);  // reuses the capacity of last frame's name
}

void InputSample::setMousePosition(Vec2 position) { mouse_ = position; }

void InputSample::addFinger(int id, Vec2 position) { fingers_.push_back(Finger{id, position}); }

void InputSample::appendText(std::string_view utf8) { text_.append(utf8); }

bool InputSample::keyHeld(KeyCode code) const {
    const int c = static_cast<int>(code);
    // The range check comes first because bitset::test throws beyond its size.
    return c > 0 && c < key_codes::kLimit && keys_.test(static_cast<std::size_t>(c));
}

float InputSample::padAxis(int pad, int axis) const {
    if (!validPad(pad) || !validAxis(axis)) return 0.0f;
    return pads_[pad - 1].axes[axis - 1];
}

bool InputSample::padConnected(int pad) const { return validPad(pad) && pads_[pad - 1].connected; }

std::string_view InputSample::padName(int pad) const {
    return padConnected(pad) ? std::string_view(pads_[pad - 1].name) : std::string_view();
}

}  // namespace tarmac
