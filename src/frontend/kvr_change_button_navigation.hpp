#pragma once
// Changes where keyboard and pad navigation goes from a button. Keeps no state.
#include <string_view>

#include "platform/ui/selectable.hpp"

namespace tarmac {

class KVR_ChangeButtonNavigation {
public:
    // Copies btn_01's navigation (mode and four neighbours), sets the neighbour of
    // `whichDirection` ("Left", "Right", "Up" or "Down") to btn_02_NewNavigation and writes
    // it back to btn_01. Another direction text, or no btn_01, changes nothing.
    void KVR_NewButtonNavigation(ui::Selectable* btn_01, ui::Selectable* btn_02_NewNavigation,
                                 std::string_view whichDirection) const;
};

}  // namespace tarmac
