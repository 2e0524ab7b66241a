#pragma once
// The binding model: two local players, two device families, nine actions, and a binding
// text per player, family and action. A text names a keyboard key ("LeftArrow"), a pad
// button ("Joystick1Button19") or a pad axis ("Joystick1Axis6"); the empty text leaves the
// action unbound. Keys and key names are the input layer's (platform/input/key_code.hpp).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

// Actions in their fixed order; the value is the index in every per-action list.
enum class BindingAction : int { Left, Right, Acceleration, Break, Other, Respawn, Validate, Back, Pause };
inline constexpr int kBindingActionCount = static_cast<int>(keys::BindingActions.size());
static_assert(kBindingActionCount == 9);

// The two device families, as the keys name them.
enum class BindingDevice : int { Desktop, Pad };

constexpr std::string_view actionName(BindingAction action) {
    return keys::BindingActions[static_cast<std::size_t>(action)];
}
constexpr std::string_view deviceName(BindingDevice device) {
    return device == BindingDevice::Desktop ? keys::device::Desktop : keys::device::Pad;
}
// "PP_" + player + "_" + family + "_" + action.
inline std::string bindingKey(int player, BindingDevice device, BindingAction action) {
    return keys::binding(player, deviceName(device), actionName(action));
}

// The working record of one player's bindings: one text per action index in each list.
// Scene and asset data fill it; both lists start empty.
struct BindingLists {
    std::vector<std::string> Desktop;  // keyboard
    std::vector<std::string> Gamepad;  // pad

    static void describe(FieldList<BindingLists>& f) {
        f.field<&BindingLists::Desktop>("Desktop");
        f.field<&BindingLists::Gamepad>("Gamepad");
    }
};

// The 36 binding texts of players 1 and 2, in memory.
struct PlayerBindings {
    std::array<std::string, kBindingActionCount> desktop{};
    std::array<std::string, kBindingActionCount> pad{};

    const std::string& text(BindingDevice device, BindingAction action) const {
        return (device == BindingDevice::Desktop ? desktop : pad)[static_cast<std::size_t>(action)];
    }
    std::string& text(BindingDevice device, BindingAction action) {
        return (device == BindingDevice::Desktop ? desktop : pad)[static_cast<std::size_t>(action)];
    }
    friend bool operator==(const PlayerBindings&, const PlayerBindings&) = default;
};
// Entry 0 is player 1, entry 1 player 2.
using BindingTable = std::array<PlayerBindings, keys::BindingPlayerCount>;

// A pad binding is an axis exactly when its text contains "Axis"; otherwise it names a
// button (or nothing).
inline bool isAxisBinding(std::string_view text) { return text.find("Axis") != std::string_view::npos; }
inline bool isButtonBinding(std::string_view text) { return text.find("Button") != std::string_view::npos; }

}  // namespace tarmac
