#pragma once
// The highlight marks of a menu button: they come on when the pointer enters the button or
// it is selected, and go off when the pointer leaves or it is deselected. Which marks move
// depends on `slotNumber`:
//
//   slot   enter / selected           leave / deselected
//   0      show objArrow_01           hide objArrow_01
//   1      hide 01, show objArrow_02  hide 01, hide 02
//   2      hide objArrow_01           hide objArrow_01
//   other  nothing                    nothing
//
// objArrow_03 is kept for the designers and never moved.
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_events.hpp"

namespace tarmac {

class KVR_ButtonTasks : public Component,
                        public ui::PointerEnterHandler,
                        public ui::PointerExitHandler,
                        public ui::SelectHandler,
                        public ui::DeselectHandler {
    TARMAC_COMPONENT(KVR_ButtonTasks)

    Ref<SceneObject> objArrow_01;
    Ref<SceneObject> objArrow_02;
    Ref<SceneObject> objArrow_03;
    int slotNumber = 0;

    static void describe(FieldList<KVR_ButtonTasks>& f);

    void OnPointerEnter(const ui::PointerEventData&) override { highlight(true); }
    void OnSelect() override { highlight(true); }
    void OnPointerExit(const ui::PointerEventData&) override { highlight(false); }
    void OnDeselect() override { highlight(false); }

private:
    void highlight(bool on);
};

}  // namespace tarmac
