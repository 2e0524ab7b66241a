/*
 * Reads the submit button's name from the event system's own input module and tests that button;
 * any missing object, disabled module or empty name means no submit.
 */
#include "input/toolkit_submit.hpp"

#include "platform/input/input.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/standalone_input_module.hpp"

namespace tarmac {

bool toolkitSubmitsThisFrame(const ui::EventSystem* events, const Input* input) {
    if (!events || !input || !events->sendNavigationEvents) return false;
    const auto* module = events->object().get<ui::StandaloneInputModule>();
    return module && module->isActiveAndEnabled() && !module->submitButton.empty() &&
           input->buttonDown(module->submitButton);
}

}  // namespace tarmac
