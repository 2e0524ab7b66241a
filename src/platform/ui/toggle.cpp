/*
 * Sends clicks, submits and setIsOn through one path that stores the state, updates the graphic
 * and then tells the listeners; LateUpdate repeats the graphic step, so a direct write to isOn
 * shows as well.
 */
#include "platform/ui/toggle.hpp"

namespace tarmac::ui {

void Toggle::describe(FieldList<Toggle>& f) {
    describeSelectable(f);
    f.field<&Toggle::isOn>("isOn");
    f.field<&Toggle::graphic>("graphic");
    f.field<&Toggle::onValueChanged>("onValueChanged");
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    // Setting the value it already has calls no listener.
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(log(), isOn);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    showGraphic();
}

void Toggle::LateUpdate() { showGraphic(); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) toggleValue();
}

void Toggle::OnSubmit() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    flashPressed();
    toggleValue();
}

}  // namespace tarmac::ui
