/*
 * Shows or hides a button's arrows: the pointer and selection handlers all end in highlight, where
 * slotNumber picks the arrows that react.
 */
#include "frontend/kvr_button_tasks.hpp"

#include "frontend/show_if_set.hpp"

namespace tarmac {

void KVR_ButtonTasks::describe(FieldList<KVR_ButtonTasks>& f) {
    f.field<&KVR_ButtonTasks::objArrow_01>("objArrow_01");
    f.field<&KVR_ButtonTasks::objArrow_02>("objArrow_02");
    f.field<&KVR_ButtonTasks::objArrow_03>("objArrow_03");
    f.field<&KVR_ButtonTasks::slotNumber>("slotNumber");
}

void KVR_ButtonTasks::highlight(bool on) {
    switch (slotNumber) {
        case 0:
            showIfSet(objArrow_01, on);
            break;
        case 1:
            showIfSet(objArrow_01, false);
            showIfSet(objArrow_02, on);
            break;
        case 2:
            showIfSet(objArrow_01, false);
            // The state passed in is ignored here, so both entering and leaving hide the arrow.
            break;
        default:
            break;
    }
}

}  // namespace tarmac
