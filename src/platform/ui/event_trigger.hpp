/*
 * Forwards the interface callbacks an object receives to lists of listeners. Each handler override
 * invokes the event of the matching name and passes on nothing else, so a listener learns that
 * something happened but not where. Scene data and code fill the same events, and both are reached
 * through the same invoke.
 */
#pragma once
// Calls on interface events of its object, for scene data and for code (a touch button
// that acts while it is held listens to pointer down and up).
#include "platform/core/component.hpp"
#include "platform/ui/ui_event.hpp"
#include "platform/ui/ui_events.hpp"

namespace tarmac::ui {

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public SubmitHandler,
                     public CancelHandler {
    TARMAC_COMPONENT(EventTrigger)

    UiEvent<> onPointerEnter;
    UiEvent<> onPointerExit;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    UiEvent<> onPointerClick;
    UiEvent<> onSelect;
    UiEvent<> onDeselect;
    UiEvent<> onSubmit;
    UiEvent<> onCancel;

    static void describe(FieldList<EventTrigger>& f);

    // The pointer data is dropped here because the events take no arguments; a listener that needs
    // the position has to implement the handler interface itself.
    void OnPointerEnter(const PointerEventData&) override { onPointerEnter.invoke(log()); }
    void OnPointerExit(const PointerEventData&) override { onPointerExit.invoke(log()); }
    void OnPointerDown(const PointerEventData&) override { onPointerDown.invoke(log()); }
    void OnPointerUp(const PointerEventData&) override { onPointerUp.invoke(log()); }
    void OnPointerClick(const PointerEventData&) override { onPointerClick.invoke(log()); }
    // Selection, submit and cancel arrive without event data, so nothing is lost in these four.
    void OnSelect() override { onSelect.invoke(log()); }
    void OnDeselect() override { onDeselect.invoke(log()); }
    void OnSubmit() override { onSubmit.invoke(log()); }
    void OnCancel() override { onCancel.invoke(log()); }
};

}  // namespace tarmac::ui
