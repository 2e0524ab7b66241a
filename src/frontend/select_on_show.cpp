#include "frontend/select_on_show.hpp"

#include "platform/core/scene.hpp"
#include "platform/ui/event_system.hpp"

namespace tarmac {

void SelectOnShow::describe(FieldList<SelectOnShow>& f) { f.field<&SelectOnShow::firstSelected>("firstSelected"); }

void SelectOnShow::OnEnable() {
    auto events = scene().find("EventSystem");
    auto* system = events ? events->get<ui::EventSystem>() : nullptr;
    if (system && firstSelected && !system->alreadySelecting()) system->SetSelectedGameObject(firstSelected.get());
}

}  // namespace tarmac
