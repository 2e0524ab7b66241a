#pragma once
// An on/off switch: a click or submit flips it; its graphic (the check mark) is shown while
// it is on. `setIsOn` tells the listeners of a change; writing `isOn` directly does not.
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_event.hpp"

namespace tarmac::ui {

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
    TARMAC_COMPONENT(Toggle)

    bool isOn = true;
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    static void describe(FieldList<Toggle>& f);

    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void toggleValue() { setIsOn(!isOn); }

    void OnEnable() override;
    void LateUpdate() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;

private:
    void showGraphic();
};

}  // namespace tarmac::ui
