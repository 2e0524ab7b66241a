/*
 * Each time the component is enabled, it looks up the scene's EventSystem and hands it one object
 * to select, or nothing when either is missing.
 */
#include "frontend/select_on_show.hpp"

#include "platform/core/scene.hpp"
#include "platform/ui/event_system.hpp"

namespace tarmac {

void SelectOnShow::describe(FieldList<SelectOnShow>& f) {
    f.field<&SelectOnShow::firstSelected>("firstSelected");
    f.field<&SelectOnShow::otherwiseSelected>("otherwiseSelected");
}

void SelectOnShow::OnEnable() {
    auto events = scene().find("EventSystem");
    auto* system = events ? events->get<ui::EventSystem>() : nullptr;
    if (!system || system->alreadySelecting()) return;
    SceneObject* first = firstSelected.get();
    // activeSelf reads the object's own switch, whatever the state of its parents.
    if (first && !first->activeSelf() && otherwiseSelected) first = otherwiseSelected.get();
    if (first) system->SetSelectedGameObject(first);
}

}  // namespace tarmac
