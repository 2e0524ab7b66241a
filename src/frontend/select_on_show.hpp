#pragma once
// Gives a menu page the keyboard and pad focus as it is shown: its first button is selected,
// so that the focus never stays on a button of the page just hidden. A page whose first button
// depends on the mode (the car page's Next for a championship) names a second one, taken when
// the first is switched off.
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class SelectOnShow : public Component {
    TARMAC_COMPONENT(SelectOnShow)

    Ref<SceneObject> firstSelected;
    Ref<SceneObject> otherwiseSelected;

    static void describe(FieldList<SelectOnShow>& f);

    void OnEnable() override;
};

}  // namespace tarmac
