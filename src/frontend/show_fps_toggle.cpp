#include "frontend/show_fps_toggle.hpp"

namespace tarmac {

void ShowFpsToggle::describe(FieldList<ShowFpsToggle>& f) {
    f.field<&ShowFpsToggle::toggle>("toggle");
    f.field<&ShowFpsToggle::frameCounter>("frameCounter");
}

void ShowFpsToggle::describeMethods(MethodList<ShowFpsToggle>& m) {
    m.method<&ShowFpsToggle::ChangeShowFps>("ChangeShowFps");
}

void ShowFpsToggle::Start() {
    // Silently: the toggle's listener is this component, which would store what it just read.
    if (ui::Toggle* t = toggle.get())
        if (const render::FrameCounterSwitch* s = frameCounter.get()) t->setIsOnWithoutNotify(s->frameCounterShown());
}

void ShowFpsToggle::ChangeShowFps(bool shown) {
    if (render::FrameCounterSwitch* s = frameCounter.get()) s->SetFrameCounterShown(shown);
}

}  // namespace tarmac
