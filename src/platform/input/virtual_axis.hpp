#pragma once
// Named virtual axes and buttons ("Horizontal", "Vertical", "Submit", "Cancel", ...).
//
// A definition drives its value from keys, from a pad axis, or from both. Several definitions
// may share one name; a read of that name gives the value of largest magnitude among them
// (a button read is held when any of them is).
//
// Key-driven smoothing, once per frame of real (unscaled) time dt:
//   - the keys give a target: +1 while a positive key is held, -1 while a negative one is,
//     0 when none or both directions are held;
//   - towards a non-zero target the value moves by `sensitivity` * dt (with `snap`, a value on
//     the other side of 0 first jumps to 0);
//   - with no target the value falls back to 0 by `gravity` * dt;
//   - a rate of 0 or less moves the value at once.
// Pad-driven values follow the pad axis directly: values within `deadZone` of 0 read 0, the
// others are rescaled so that the end stops still read exactly -1 and +1.
// Raw reads skip the smoothing: keys give exactly -1, 0 or +1; pads the dead-zoned value.
// `invert` flips the sign of both. Read as a button, a definition is held while one of its
// positive keys is.
#include <string>
#include <vector>

#include "platform/core/field.hpp"
#include "platform/input/key_code.hpp"

namespace tarmac {

struct VirtualAxis {
    std::string name;
    KeyCode negativeKey = KeyCode::None;
    KeyCode positiveKey = KeyCode::None;
    KeyCode altNegativeKey = KeyCode::None;
    KeyCode altPositiveKey = KeyCode::None;
    int pad = 0;      // 1 .. 8 for that pad; 0 for any pad
    int padAxis = 0;  // 1 .. 10; 0 when no pad axis drives this definition
    bool invert = false;
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    float deadZone = 0.001f;
    bool snap = true;

    static void describe(FieldList<VirtualAxis>& f);

    bool usesKeys() const;
};

// The definitions an input service starts with: "Horizontal" (arrows, A/D, pad axis 1),
// "Vertical" (arrows, S/W, pad axis 2 with up positive), "Submit" (Return, keypad Enter,
// Space, the south face button of any pad) and "Cancel" (Escape, the east face button).
std::vector<VirtualAxis> defaultVirtualAxes();

// The key target of a definition: -1, 0 or +1.
float keyTarget(bool negativeHeld, bool positiveHeld);
// One frame of key-driven smoothing (see above).
float smoothTowards(float value, float target, const VirtualAxis& def, float dt);
// A pad axis value through the definition's dead zone (rescaled) and inversion.
float padValue(float raw, const VirtualAxis& def);

}  // namespace tarmac
