#pragma once
// The settings page's "SHOW FPS" switch: shows the stored choice when the page is built and
// hands every change to the frame counter switch, which stores it and shows or hides the
// counter at once.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/frame_counter_switch.hpp"
#include "platform/ui/toggle.hpp"

namespace tarmac {

class ShowFpsToggle : public Component {
    TARMAC_COMPONENT(ShowFpsToggle)

    Ref<ui::Toggle> toggle;
    Ref<render::FrameCounterSwitch> frameCounter;

    static void describe(FieldList<ShowFpsToggle>& f);
    static void describeMethods(MethodList<ShowFpsToggle>& m);

    void Start() override;
    void ChangeShowFps(bool shown);
};

}  // namespace tarmac
