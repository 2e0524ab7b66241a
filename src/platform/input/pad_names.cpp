/*
 * Converts between axis names and pad and axis numbers, consuming the name from the front piece by
 * piece and giving nothing at the first piece that does not fit.
 */
#include "platform/input/pad_names.hpp"

#include <charconv>

#include "platform/input/key_code.hpp"

namespace tarmac {
namespace {

// Reads a decimal number without sign or leading zero from the front of `text`.
std::optional<int> takeNumber(std::string_view& text) {
    if (text.empty() || text[0] < '1' || text[0] > '9') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for an int ends here instead of wrapping.
    if (ec != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

std::optional<PadAxisName> parsePadAxisName(std::string_view name) {
    constexpr std::string_view kJoystick = "Joystick";
    constexpr std::string_view kAxis = "Axis";
    if (!name.starts_with(kJoystick)) return std::nullopt;
    name.remove_prefix(kJoystick.size());
    PadAxisName result;
    // "Joystick2Axis6" gives pad 2 and axis 6; "JoystickAxis6" skips the number and leaves pad at
    // 0.
    if (!name.starts_with(kAxis)) {
        auto pad = takeNumber(name);
        // No lower check is needed: takeNumber refuses a leading 0, so the number is at least 1.
        if (!pad || *pad > key_codes::kPads) return std::nullopt;
        result.pad = *pad;
    }
    if (!name.starts_with(kAxis)) return std::nullopt;
    name.remove_prefix(kAxis.size());
    auto axis = takeNumber(name);
    if (!axis || *axis > kPadAxes || !name.empty()) return std::nullopt;
    result.axis = *axis;
    return result;
}

std::string padAxisName(int pad, int axis) {
    std::string name = "Joystick";
    if (pad > 0) name += std::to_string(pad);
    return name + "Axis" + std::to_string(axis);
}

}  // namespace tarmac
