#pragma once
// A push button: a click of the pointer or the submit input on the selected button runs its
// onClick calls, when it is interactable.
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_event.hpp"

namespace tarmac::ui {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    TARMAC_COMPONENT(Button)

    UiEvent<> onClick;

    static void describe(FieldList<Button>& f);

    // What a click does: runs onClick when active and interactable.
    void press();

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
};

}  // namespace tarmac::ui
