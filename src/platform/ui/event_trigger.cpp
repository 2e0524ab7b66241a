/*
 * Registers the nine events of the trigger as fields, each under its member's own name, so that
 * the calls they make can come from scene data.
 */
#include "platform/ui/event_trigger.hpp"

namespace tarmac::ui {

void EventTrigger::describe(FieldList<EventTrigger>& f) {
    f.field<&EventTrigger::onPointerEnter>("onPointerEnter");
    f.field<&EventTrigger::onPointerExit>("onPointerExit");
    f.field<&EventTrigger::onPointerDown>("onPointerDown");
    f.field<&EventTrigger::onPointerUp>("onPointerUp");
    f.field<&EventTrigger::onPointerClick>("onPointerClick");
    f.field<&EventTrigger::onSelect>("onSelect");
    f.field<&EventTrigger::onDeselect>("onDeselect");
    f.field<&EventTrigger::onSubmit>("onSubmit");
    f.field<&EventTrigger::onCancel>("onCancel");
}

}  // namespace tarmac::ui
