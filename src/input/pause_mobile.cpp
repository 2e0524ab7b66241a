/*
 * Offers the pause page to data as a callable method, fetching the selection service before it
 * hands over to openPauseMenu.
 */
#include "input/pause_mobile.hpp"

#include "input/pause_menu.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/event_system.hpp"

namespace tarmac {

void PauseMobile::describe(FieldList<PauseMobile>& f) {
    f.field<&PauseMobile::canvas_MainMenu>("canvas_MainMenu");
    f.field<&PauseMobile::eventSystem>("eventSystem");
}

void PauseMobile::describeMethods(MethodList<PauseMobile>& m) {
    m.method<&PauseMobile::DisplayUIPauseMenu>("DisplayUIPauseMenu");
}

void PauseMobile::DisplayUIPauseMenu() {
    SceneObject* events = scene().find("EventSystem").get();
    // Without an "EventSystem" object the reference is cleared; the page still opens, but no
    // button gets selected.
    eventSystem = events ? events->get<ui::EventSystem>() : nullptr;
    openPauseMenu(*this, canvas_MainMenu.get(), eventSystem.get());
}

}  // namespace tarmac
