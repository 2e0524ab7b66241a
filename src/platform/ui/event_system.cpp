/*
 * Keeps the one selected object, tells the old and the new one about a change, and passes each
 * update to the input module on the same object.
 */
#include "platform/ui/event_system.hpp"

#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/standalone_input_module.hpp"
#include "platform/ui/ui_events.hpp"
#include "platform/ui/ui_system.hpp"

namespace tarmac::ui {

void EventSystem::describe(FieldList<EventSystem>& f) {
    f.field<&EventSystem::firstSelectedGameObject>("firstSelectedGameObject");
    f.field<&EventSystem::sendNavigationEvents>("sendNavigationEvents");
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    // Handlers run inside this call and may ask for another selection; refusing it keeps the
    // deselect and select calls in order.
    if (selecting_) {
        log().warning("Interface: a selection was asked for while another one was under way; it is ignored");
        return;
    }
    if (object == selected_.get()) return;
    selecting_ = true;
    SceneObject* old = selected_.get();
    execute<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    // Set between the two calls, so OnDeselect runs with the old object still selected and
    // OnSelect with the new one.
    selected_ = object;
    execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::OnEnable() {
    if (auto* ui = engine().service<UiSystem>()) ui->addEventSystem(*this);
}

void EventSystem::Start() {
    // A selection made before Start wins over the configured first one.
    if (!selected_ && firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::Update() {
    // Only the current event system handles input, so several of them do not process it twice.
    if (currentEventSystem(*this) != this) return;
    if (auto* module = get<StandaloneInputModule>(); module && module->enabled()) module->process(*this);
}

}  // namespace tarmac::ui
