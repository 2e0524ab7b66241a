/*
 * Routes pointer clicks and submit input through press, which runs onClick.
 */
#include "platform/ui/button.hpp"

namespace tarmac::ui {

void Button::describe(FieldList<Button>& f) {
    describeSelectable(f);
    f.field<&Button::onClick>("onClick");
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke(log());
}

void Button::OnPointerClick(const PointerEventData&) { press(); }

void Button::OnSubmit() {
    // press checks this too, but a blocked button must not flash either.
    if (!isActiveAndEnabled() || !isInteractable()) return;
    flashPressed();
    press();
}

}  // namespace tarmac::ui
