/*
 * Each handler appends one short word to a shared list, so a test can check which pointer,
 * selection and cancel events reached a scene object and in what order. A test adds the component
 * to the object, drives the input and compares the list. Nothing here clears the list, so it holds
 * what has arrived since the component was added.
 */
#pragma once
// A component that writes down the interface events it receives.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/ui_events.hpp"

namespace tarmac::testing {

// Recording a further kind of event takes its handler interface in this list as well as an
// override below.
class EventRecorder : public Component,
                      public ui::PointerEnterHandler,
                      public ui::PointerExitHandler,
                      public ui::PointerDownHandler,
                      public ui::PointerUpHandler,
                      public ui::PointerClickHandler,
                      public ui::SelectHandler,
                      public ui::DeselectHandler,
                      public ui::CancelHandler {
    TARMAC_COMPONENT(EventRecorder)

    std::vector<std::string> events;

    void OnPointerEnter(const ui::PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(const ui::PointerEventData&) override { events.push_back("exit"); }
    void OnPointerDown(const ui::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const ui::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const ui::PointerEventData&) override { events.push_back("click"); }
    void OnSelect() override { events.push_back("select"); }
    void OnDeselect() override { events.push_back("deselect"); }
    void OnCancel() override { events.push_back("cancel"); }
};

}  // namespace tarmac::testing
