/*
 * Gathers the devices' input once per poll and answers questions about it until the next.
 * pollInput() lets the devices write into one sample, then derives from it the key sets, pad
 * names, pointers and axis values that the query methods read. Presses and releases come from
 * comparing the key set with the one of the poll before, so it belongs once in a frame, ahead of
 * that frame's queries. Virtual axes live in two parallel lists, definitions and states, joined by
 * position. resetInputAxes() silences keys, buttons and axes until the next poll.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/pad_names.hpp"

namespace tarmac {
namespace {

// Codes are used as bit positions, so they have to lie between 1 and kLimit - 1. For others
// held(), wentDown() and wentUp() simply answer false.
bool validCode(KeyCode code) {
    const int c = static_cast<int>(code);
    return c > 0 && c < key_codes::kLimit;
}
std::size_t bit(KeyCode code) { return static_cast<std::size_t>(code); }

const Finger* findFinger(std::span<const Finger> fingers, int id) {
    for (const auto& f : fingers)
        if (f.id == id) return &f;
    return nullptr;
}

}  // namespace

Input::Input() {
    for (auto& def : defaultVirtualAxes()) defineAxis(std::move(def));
}

void Input::pollInput(Engine& engine) {
    log_ = &engine.log();
    // Saved before `held_` is overwritten; a second poll in the same frame would make fresh
    // presses look old.
    previous_ = held_;
    sample_.clear();
    for (auto& device : devices_) device->poll(engine, sample_);
    held_ = sample_.keys();
    // Has to be cleared before the updates below: they ask held(), wentDown() and wentUp(), which
    // answer false while it is set.
    reset_ = false;
    updatePads();
    updatePointers();
    // Stays set from the first finger on, so touchScreenPresent() remains true after the fingers
    // lift.
    if (!sample_.fingers().empty()) touched_ = true;
    typedText_.assign(sample_.text());
    updateAxes(engine.time().unscaledDeltaTime);
}

// --- keys --------------------------------------------------------------------------------------

bool Input::held(KeyCode code) const { return !reset_ && validCode(code) && held_.test(bit(code)); }

bool Input::wentDown(KeyCode code) const {
    return !reset_ && validCode(code) && held_.test(bit(code)) && !previous_.test(bit(code));
}

bool Input::wentUp(KeyCode code) const {
    return !reset_ && validCode(code) && !held_.test(bit(code)) && previous_.test(bit(code));
}

bool Input::held(std::string_view keyName) const { return held(keyCodeFromName(keyName)); }
bool Input::wentDown(std::string_view keyName) const { return wentDown(keyCodeFromName(keyName)); }
bool Input::wentUp(std::string_view keyName) const { return wentUp(keyCodeFromName(keyName)); }

bool Input::anyHeld() const { return !reset_ && held_.any(); }

bool Input::anyWentDown() const { return !reset_ && (held_ & ~previous_).any(); }

KeyCode Input::firstHeld() const {
    if (reset_) return KeyCode::None;
    for (KeyCode code : allKeyCodes())
        if (validCode(code) && held_.test(bit(code))) return code;
    return KeyCode::None;
}

KeyCode Input::firstWentDown() const {
    if (reset_) return KeyCode::None;
    for (KeyCode code : allKeyCodes())
        if (wentDown(code)) return code;
    return KeyCode::None;
}

// `held_` is left alone. A key kept down through the reset is therefore held again after the next
// poll but does not count as newly down, and its axis starts again from 0.
void Input::resetInputAxes() {
    reset_ = true;
    for (auto& s : axisStates_) s = AxisState{};
}

// --- axes --------------------------------------------------------------------------------------

float Input::rawPad(int pad, int axis) const {
    if (pad != 0) return std::clamp(sample_.padAxis(pad, axis), -1.0f, 1.0f);
    // Pad 0 stands for all pads, and the value furthest from 0 wins with its sign kept: -0.8 on
    // one pad beats 0.5 on another. On a tie the lower pad number wins.
    float best = 0;
    for (int p = 1; p <= key_codes::kPads; ++p) {
        const float v = sample_.padAxis(p, axis);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return std::clamp(best, -1.0f, 1.0f);
}

// Pads run from 0 (any) to kPads and axes from 1; anything outside reads as 0. The dead zone is
// applied here and not in rawPad(), because updateAxes() passes the raw value to padValue() with
// the axis definition.
float Input::padAxis(int pad, int axis) const {
    if (reset_ || pad < 0 || pad > key_codes::kPads || axis < 1 || axis > kPadAxes) return 0.0f;
    const float v = rawPad(pad, axis);
    return std::fabs(v) < padDeadZone_ ? 0.0f : v;
}

void Input::updateAxes(float dt) {
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        const VirtualAxis& def = definitions_[i];
        AxisState& s = axisStates_[i];
        float target = keyTarget(held(def.negativeKey) || held(def.altNegativeKey),
                                 held(def.positiveKey) || held(def.altPositiveKey));
        // Turns only the key direction; the pad value is worked out from the definition by
        // padValue().
        if (def.invert) target = -target;
        const float pad = def.padAxis > 0 ? padValue(rawPad(def.pad, def.padAxis), def) : 0.0f;
        s.keyValue = def.usesKeys() ? smoothTowards(s.keyValue, target, def, dt) : 0.0f;
        // The stronger of pad and keys wins, and keys win a tie. `raw` compares the pad with the
        // unsmoothed key target instead: with a key value of 0.4 on its way to 1 and the pad at
        // -0.6, `value` is -0.6 but `raw` is 1.
        s.value = std::fabs(pad) > std::fabs(s.keyValue) ? pad : s.keyValue;
        s.raw = std::fabs(pad) > std::fabs(target) ? pad : target;
    }
}

float Input::axis(std::string_view name) const {
    // Separate from `best`, since a known axis at rest also gives 0 and must not fall through to
    // the pad and key names below.
    bool found = false;
    float best = 0;
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        if (definitions_[i].name != name) continue;
        found = true;
        // Several definitions may share a name; the one furthest from 0 gives the result.
        if (std::fabs(axisStates_[i].value) > std::fabs(best)) best = axisStates_[i].value;
    }
    if (found) return reset_ ? 0.0f : best;
    if (auto pad = parsePadAxisName(name)) return padAxis(pad->pad, pad->axis);
    if (KeyCode key = keyCodeFromName(name); key != KeyCode::None) return held(key) ? 1.0f : 0.0f;
    warnUnknown(name);
    return 0.0f;
}

float Input::axisRaw(std::string_view name) const {
    bool found = false;
    float best = 0;
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        if (definitions_[i].name != name) continue;
        found = true;
        if (std::fabs(axisStates_[i].raw) > std::fabs(best)) best = axisStates_[i].raw;
    }
    if (found) return reset_ ? 0.0f : best;
    // The pad dead zone still applies here: "raw" leaves out only the smoothing of virtual axes.
    if (auto pad = parsePadAxisName(name)) return padAxis(pad->pad, pad->axis);
    if (KeyCode key = keyCodeFromName(name); key != KeyCode::None) return held(key) ? 1.0f : 0.0f;
    warnUnknown(name);
    return 0.0f;
}

bool Input::button(std::string_view name) const {
    bool found = false;
    for (const auto& def : definitions_) {
        if (def.name != name) continue;
        found = true;
        // Only positive keys make a button; negative keys matter to axes alone.
        if (held(def.positiveKey) || held(def.altPositiveKey)) return true;
    }
    if (found) return false;
    if (KeyCode key = keyCodeFromName(name); key != KeyCode::None) return held(key);
    warnUnknown(name);
    return false;
}

bool Input::buttonDown(std::string_view name) const {
    bool found = false;
    for (const auto& def : definitions_) {
        if (def.name != name) continue;
        found = true;
        // True for each key that goes down, even while the button's other key is already held.
        // buttonUp() differs: it waits for the last key.
        if (wentDown(def.positiveKey) || wentDown(def.altPositiveKey)) return true;
    }
    if (found) return false;
    if (KeyCode key = keyCodeFromName(name); key != KeyCode::None) return wentDown(key);
    warnUnknown(name);
    return false;
}

bool Input::buttonUp(std::string_view name) const {
    bool found = false;
    bool anyHeldNow = false;
    bool anyUp = false;
    for (const auto& def : definitions_) {
        if (def.name != name) continue;
        found = true;
        // No early return here: a later definition of the same name may still have a key held.
        anyHeldNow = anyHeldNow || held(def.positiveKey) || held(def.altPositiveKey);
        anyUp = anyUp || wentUp(def.positiveKey) || wentUp(def.altPositiveKey);
    }
    // Released only when no other key of the button is still held.
    if (found) return anyUp && !anyHeldNow;
    if (KeyCode key = keyCodeFromName(name); key != KeyCode::None) return wentUp(key);
    warnUnknown(name);
    return false;
}

void Input::defineAxis(VirtualAxis definition) {
    // Both lists grow together to keep positions matching. The new axis reads 0 until the next
    // poll.
    definitions_.push_back(std::move(definition));
    axisStates_.push_back({});
    ++definitionsVersion_;
}

// The positions are indexes into the current list. After removeAxis() they may mean other axes, so
// they have to be asked for again.
std::vector<std::size_t> Input::axisPositions(std::string_view name) const {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < definitions_.size(); ++i)
        if (definitions_[i].name == name) positions.push_back(i);
    return positions;
}

float Input::axisAt(std::span<const std::size_t> positions) const {
    float best = 0;
    // Positions past the end are skipped, but an outdated one within range reads whatever axis is
    // there now.
    for (std::size_t i : positions)
        if (i < axisStates_.size() && std::fabs(axisStates_[i].value) > std::fabs(best)) best = axisStates_[i].value;
    return reset_ ? 0.0f : best;
}

void Input::removeAxis(std::string_view name) {
    // Goes backwards so that erasing an element does not shift the ones still to be checked. Every
    // definition of the name goes, with its state.
    for (std::size_t i = definitions_.size(); i-- > 0;) {
        if (definitions_[i].name != name) continue;
        definitions_.erase(definitions_.begin() + static_cast<std::ptrdiff_t>(i));
        axisStates_.erase(axisStates_.begin() + static_cast<std::ptrdiff_t>(i));
        ++definitionsVersion_;
    }
}

bool Input::hasAxis(std::string_view name) const {
    return std::any_of(definitions_.begin(), definitions_.end(), [&](const VirtualAxis& d) { return d.name == name; });
}

void Input::warnUnknown(std::string_view name) const {
    // Before the first poll there is no log; returning ahead of the list below lets the name still
    // be reported later.
    if (name.empty() || name == "None" || !log_) return;
    // Each name is reported once, as queries tend to repeat every frame.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    log_->warning("Input: no axis, button or key named \"" + std::string(name) + "\"");
}

// --- pads --------------------------------------------------------------------------------------

void Input::updatePads() {
    // The highest connected pad number, not how many there are. With pads 1 and 3 connected it is
    // 3, so that padNames_[p - 1] stays the name of pad p; connectedPadCount() gives 2.
    int count = 0;
    for (int p = 1; p <= key_codes::kPads; ++p)
        if (sample_.padConnected(p)) count = p;
    bool same = static_cast<int>(padNames_.size()) == count;
    for (int p = 1; same && p <= count; ++p) same = padNames_[p - 1] == sample_.padName(p);
    if (same) return;
    padNames_.resize(static_cast<std::size_t>(count));
    for (int p = 1; p <= count; ++p) padNames_[p - 1].assign(sample_.padName(p));
}

int Input::connectedPadCount() const {
    int n = 0;
    for (int p = 1; p <= key_codes::kPads; ++p)
        if (sample_.padConnected(p)) ++n;
    return n;
}

// --- pointers ----------------------------------------------------------------------------------

void Input::updatePointers() {
    pointers_.clear();
    const auto mouse = sample_.mousePosition();
    if (mouse) {
        Pointer m;
        m.id = kMousePointerId;
        m.position = *mouse;
        // A mouse that was absent at the last poll starts with no movement instead of a jump from
        // its old position.
        m.delta = mousePresent_ ? *mouse - mousePosition_ : Vec2(0, 0);
        // Press and release come before movement, so a mouse that moves while its button goes down
        // reports Began, with the movement in `delta`.
        if (wentDown(KeyCode::Mouse0))
            m.phase = PointerPhase::Began;
        else if (wentUp(KeyCode::Mouse0))
            m.phase = PointerPhase::Ended;
        else if (held(KeyCode::Mouse0))
            m.phase = m.delta != Vec2(0, 0) ? PointerPhase::Moved : PointerPhase::Stationary;
        else
            m.phase = PointerPhase::Hover;
        pointers_.push_back(m);
        mousePosition_ = *mouse;
    }
    mousePresent_ = mouse.has_value();
    // 0 or 1, depending on the mouse; touches() starts from here.
    firstTouch_ = pointers_.size();

    const auto fingers = sample_.fingers();
    for (const auto& f : fingers) {
        Pointer t;
        t.id = f.id;
        t.position = f.position;
        // Fingers are matched by id across polls: from (10, 10) to (13, 10) gives a delta of (3,
        // 0) and Moved.
        if (const Finger* before = findFinger(previousFingers_, f.id)) {
            t.delta = f.position - before->position;
            t.phase = t.delta != Vec2(0, 0) ? PointerPhase::Moved : PointerPhase::Stationary;
        } else {
            t.phase = PointerPhase::Began;
        }
        pointers_.push_back(t);
    }
    // A finger that is gone gets one last pointer, Ended at its last known position. It is not
    // repeated, because `previousFingers_` is replaced below.
    for (const auto& before : previousFingers_) {
        if (findFinger(fingers, before.id)) continue;
        Pointer t;
        t.id = before.id;
        t.position = before.position;
        t.phase = PointerPhase::Ended;
        pointers_.push_back(t);
    }
    // Only the step from no fingers to some, or back to none, counts. A second finger joining or
    // leaving changes neither flag.
    firstFingerDown_ = previousFingers_.empty() && !fingers.empty();
    lastFingerUp_ = !previousFingers_.empty() && fingers.empty();
    previousFingers_.assign(fingers.begin(), fingers.end());
}

// Includes fingers that ended in this poll. The span looks into `pointers_`, so it is good only
// until the next poll.
std::span<const Pointer> Input::touches() const { return std::span<const Pointer>(pointers_).subspan(firstTouch_); }

bool Input::touchScreenPresent() const {
    if (touched_) return true;
    for (const auto& device : devices_)
        if (device->touchScreen()) return true;
    return false;
}

Vec2 Input::pointerPosition() const {
    auto t = touches();
    // The first touch goes before the mouse, even one that has just ended. Without touches this is
    // the last mouse position seen, also after the mouse has gone.
    return t.empty() ? mousePosition_ : t.front().position;
}

bool Input::pointerHeld() const {
    if (reset_) return false;
    if (held(KeyCode::Mouse0)) return true;
    auto t = touches();
    return std::any_of(t.begin(), t.end(), [](const Pointer& p) { return p.pressed(); });
}

bool Input::pointerDown() const { return !reset_ && (wentDown(KeyCode::Mouse0) || firstFingerDown_); }

bool Input::pointerUp() const { return !reset_ && (wentUp(KeyCode::Mouse0) || lastFingerUp_); }

void Input::setTextInputActive(bool active) {
    for (auto& device : devices_) device->setTextInputActive(active);
}

}  // namespace tarmac
