#pragma once
// Leaving the remapping screen during a race: every car re-reads its bindings, so that a
// binding changed from the pause page is used at once.
#include "platform/core/component.hpp"

namespace tarmac {

class UpdateCarSettingInUI : public Component {
    TARMAC_COMPONENT(UpdateCarSettingInUI)

    static void describeMethods(MethodList<UpdateCarSettingInUI>& m);

    // Every scene object tagged "Car" with a car controller reloads its bindings.
    void updateAllCarInputsWhenExitInputMenu();
};

}  // namespace tarmac
