/*
 * Supplies the starting axis definitions and the arithmetic that turns keys and pad readings into
 * axis values. For keys, keyTarget() gives the goal and smoothTowards() moves the previous value
 * one step towards it. Pad readings go through padValue() instead. These functions keep no state,
 * so the caller must store the smoothed value between frames.
 */
#include "platform/input/virtual_axis.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/math.hpp"

namespace tarmac {

void VirtualAxis::describe(FieldList<VirtualAxis>& f) {
    f.field<&VirtualAxis::name>("name");
    f.field<&VirtualAxis::negativeKey>("negativeKey");
    f.field<&VirtualAxis::positiveKey>("positiveKey");
    f.field<&VirtualAxis::altNegativeKey>("altNegativeKey");
    f.field<&VirtualAxis::altPositiveKey>("altPositiveKey");
    f.field<&VirtualAxis::pad>("pad");
    f.field<&VirtualAxis::padAxis>("padAxis");
    f.field<&VirtualAxis::invert>("invert");
    f.field<&VirtualAxis::gravity>("gravity");
    f.field<&VirtualAxis::sensitivity>("sensitivity");
    f.field<&VirtualAxis::deadZone>("deadZone");
    f.field<&VirtualAxis::snap>("snap");
}

// A definition driven only by a pad axis returns false here, since its four keys stay at None.
bool VirtualAxis::usesKeys() const {
    return negativeKey != KeyCode::None || positiveKey != KeyCode::None || altNegativeKey != KeyCode::None ||
           altPositiveKey != KeyCode::None;
}

std::vector<VirtualAxis> defaultVirtualAxes() {
    using K = KeyCode;
    auto keys = [](const char* name, K neg, K pos, K altNeg, K altPos) {
        VirtualAxis a;
        a.name = name;
        a.negativeKey = neg;
        a.positiveKey = pos;
        a.altNegativeKey = altNeg;
        a.altPositiveKey = altPos;
        return a;
    };
    auto padAxis = [](const char* name, int axis, bool invert) {
        VirtualAxis a;
        a.name = name;
        a.padAxis = axis;
        a.invert = invert;
        a.deadZone = 0.19f;
        return a;
    };
    // Only positive keys are set, so the key target of such a definition is 0 or +1, never -1.
    auto button = [](const char* name, K pos, K altPos) {
        VirtualAxis a;
        a.name = name;
        a.positiveKey = pos;
        a.altPositiveKey = altPos;
        // With a dt of 0.016 the step is 1000 * 0.016 = 16, far more than the distance from 0 to
        // 1, so the value gets there in one frame.
        a.gravity = 1000;
        a.sensitivity = 1000;
        return a;
    };
    return {
        keys("Horizontal", K::LeftArrow, K::RightArrow, K::A, K::D),
        padAxis("Horizontal", 1, false),
        keys("Vertical", K::DownArrow, K::UpArrow, K::S, K::W),
        // Pad axis 2 reads +1 with the stick pulled down; "Vertical" is positive upwards.
        padAxis("Vertical", 2, true),
        button("Submit", K::Return, K::JoystickButton16),
        button("Submit", K::KeypadEnter, K::Space),
        button("Cancel", K::Escape, K::JoystickButton17),
    };
}

float keyTarget(bool negativeHeld, bool positiveHeld) {
    return (positiveHeld ? 1.0f : 0.0f) - (negativeHeld ? 1.0f : 0.0f);
}

float smoothTowards(float value, float target, const VirtualAxis& def, float dt) {
    if (target != 0.0f) {
        // The product is negative only when the two lie on opposite sides of 0. With value 0.6,
        // target -1, sensitivity 3 and dt 0.02, snap gives -0.06 after this frame; without it the
        // value would still be 0.54.
        if (def.snap && value * target < 0.0f) value = 0.0f;
        if (def.sensitivity <= 0.0f) return target;
        return moveTowards(value, target, def.sensitivity * dt);
    }
    if (def.gravity <= 0.0f) return 0.0f;
    return moveTowards(value, 0.0f, def.gravity * dt);
}

float padValue(float raw, const VirtualAxis& def) {
    float v = std::clamp(raw, -1.0f, 1.0f);
    // The upper limit keeps the divisor 1 - dead above zero, even for a dead zone set to 1 or
    // more.
    const float dead = std::clamp(def.deadZone, 0.0f, 0.999f);
    const float magnitude = std::fabs(v);
    if (magnitude <= dead) return 0.0f;
    // Rescaling starts from 0 at the edge of the dead zone, so the value does not jump there. With
    // a dead zone of 0.19, a raw -0.595 gives 0.405 / 0.81 = 0.5, so -0.5, or +0.5 when inverted.
    v = std::copysign((magnitude - dead) / (1.0f - dead), v);
    return def.invert ? -v : v;
}

}  // namespace tarmac
