/*
 * Lets code act as an input device by storing what it sets and writing it into the sample at each
 * poll. Keys and fingers go through latches, while axes, pads and the mouse position are plain
 * state that is written again each time. Typed text is handed over once, and scheduled actions run
 * ahead of all of this.
 */
#include "platform/input/scripted_input.hpp"

#include <algorithm>

#include "platform/input/pad_names.hpp"

namespace tarmac {

void ScriptedInput::poll(Engine&, InputSample& sample) {
    runScheduled();
    keys_.poll(sample);
    fingers_.poll(sample);
    for (int p = 1; p <= key_codes::kPads; ++p) {
        const Pad& pad = pads_[p - 1];
        if (pad.connected) sample.setPadConnected(p, pad.name);
        // A centred axis adds nothing to a cleared sample.
        for (int a = 1; a <= kPadAxes; ++a)
            if (pad.axes[a - 1] != 0.0f) sample.setPadAxis(p, a, pad.axes[a - 1]);
    }
    if (mouse_) sample.setMousePosition(*mouse_);
    sample.appendText(text_);
    text_.clear();
    ++polls_;
}

void ScriptedInput::runScheduled() {
    // Actions may schedule more actions: take the due ones out first.
    std::vector<Scheduled> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // Actions due in the same poll run in the order they were scheduled, even if their target
        // polls differ.
        if (it->poll <= polls_) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& s : due) s.action(*this);
}

void ScriptedInput::tap(KeyCode code) {
    keys_.press(code);
    keys_.release(code);
}

bool ScriptedInput::setAxis(std::string_view axisName, float value) {
    auto parsed = parsePadAxisName(axisName);
    // A name for any pad has no single pad to write to.
    if (!parsed || parsed->pad == 0) return false;
    setAxis(parsed->pad, parsed->axis, value);
    return true;
}

void ScriptedInput::setAxis(int pad, int axis, float value) {
    if (pad < 1 || pad > key_codes::kPads || axis < 1 || axis > kPadAxes) return;
    pads_[pad - 1].axes[axis - 1] = std::clamp(value, -1.0f, 1.0f);
}

void ScriptedInput::centerAxes() {
    for (auto& pad : pads_) pad.axes.fill(0.0f);
}

int ScriptedInput::connectPad(std::string name) {
    for (int p = 1; p <= key_codes::kPads; ++p) {
        Pad& pad = pads_[p - 1];
        if (pad.connected) continue;
        pad.connected = true;
        pad.name = std::move(name);
        return p;
    }
    return 0;
}

void ScriptedInput::disconnectPad(int pad) {
    if (pad < 1 || pad > key_codes::kPads) return;
    pads_[pad - 1] = Pad{};
    // Releases go through the latch, so a button pressed since the last poll still shows once.
    for (int b = 0; b < key_codes::kButtonsPerPad; ++b) keys_.release(padButton(pad, b));
}

void ScriptedInput::click(Vec2 position) {
    mouse_ = position;
    tap(KeyCode::Mouse0);
}

void ScriptedInput::touchTap(int id, Vec2 position) {
    fingers_.down(id, position);
    fingers_.up(id);
}

void ScriptedInput::after(int polls, std::function<void(ScriptedInput&)> action) {
    if (!action) return;
    // After 3 polls, after(10) stores 13: the next poll still finds polls_ at 3, and the action
    // runs ten polls past that one. A negative count acts as 0.
    scheduled_.push_back(Scheduled{polls_ + static_cast<std::uint64_t>(std::max(polls, 0)), std::move(action)});
}

}  // namespace tarmac
