/*
 * Redirects one direction of a button's navigation by editing a copy and storing it back in one
 * assignment.
 */
#include "frontend/kvr_change_button_navigation.hpp"

namespace tarmac {

void KVR_ChangeButtonNavigation::KVR_NewButtonNavigation(ui::Selectable* btn_01, ui::Selectable* btn_02_NewNavigation,
                                                         std::string_view whichDirection) const {
    if (!btn_01) return;
    ui::Navigation nav = btn_01->navigation;
    if (whichDirection == "Left")
        nav.selectOnLeft = btn_02_NewNavigation;
    else if (whichDirection == "Right")
        nav.selectOnRight = btn_02_NewNavigation;
    else if (whichDirection == "Up")
        nav.selectOnUp = btn_02_NewNavigation;
    else if (whichDirection == "Down")
        nav.selectOnDown = btn_02_NewNavigation;
    else
        return;
    // Reached only after an exact, case-sensitive match; a text such as "left" has already
    // returned with the button untouched.
    btn_01->navigation = nav;
}

}  // namespace tarmac
