#pragma once
// The names of pad inputs: "Joystick" + pad + "Axis" + axis (pad 1 .. 8, axis 1 .. 10), and
// "Joystick" + "Axis" + axis for the same axis on any pad. Pad buttons are key codes
// (key_code.hpp).
#include <optional>
#include <string>
#include <string_view>

namespace tarmac {

inline constexpr int kPadAxes = 10;

struct PadAxisName {
    int pad = 0;   // 1 .. 8; 0 for any pad
    int axis = 0;  // 1 .. 10
};

// Parses an axis name; nothing for any other text (out-of-range numbers included).
std::optional<PadAxisName> parsePadAxisName(std::string_view name);
// "Joystick" + pad + "Axis" + axis; "Joystick" + "Axis" + axis for pad 0.
std::string padAxisName(int pad, int axis);

}  // namespace tarmac
