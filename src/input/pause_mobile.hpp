#pragma once
// The on-screen pause button: opens the pause page as the keyboard and pad pause do.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

namespace ui {
class EventSystem;
}

class PauseMobile : public Component {
    TARMAC_COMPONENT(PauseMobile)

    // The page manager's object ("Canvas_MainMenu"); pages are shown through the operation
    // it offers.
    Ref<SceneObject> canvas_MainMenu;
    // Taken from "EventSystem" at each opening.
    Ref<ui::EventSystem> eventSystem;

    static void describe(FieldList<PauseMobile>& f);
    static void describeMethods(MethodList<PauseMobile>& m);

    void DisplayUIPauseMenu();
};

}  // namespace tarmac
