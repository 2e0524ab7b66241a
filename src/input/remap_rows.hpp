#pragma once
// What the remapping screen's two files share: its sequence names and the small helpers that
// read and write its rows. Not for use outside the screen.
#include <string>
#include <string_view>

#include "input/binding_model.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace tarmac::remap {

inline constexpr std::string_view kKeyboardCapture = "IE_KeyboardCapture";
inline constexpr std::string_view kGamepadCapture = "IE_GamepadCapture";
inline constexpr std::string_view kMessage = "IE_NewTextInfo";

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// What a row shows for a binding; an unbound action shows a dash rather than nothing.
inline std::string shown(const std::string& binding) { return binding.empty() ? "-" : binding; }

inline void setText(ui::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// The "txt" label of a row or controller button.
inline ui::Text* labelOf(const SceneObject* button) {
    SceneObject* txt = button ? button->findChild("txt") : nullptr;
    return txt ? txt->get<ui::Text>() : nullptr;
}

// "Btn_" + action + "_J" + player.
inline std::string rowName(BindingAction action, int player) {
    return "Btn_" + std::string(actionName(action)) + "_J" + std::to_string(player);
}

}  // namespace tarmac::remap
