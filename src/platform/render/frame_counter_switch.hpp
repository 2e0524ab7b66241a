#pragma once
// The settings page's switch for the frame counter: stores the choice under "ShowFps" (0 or
// 1) and shows or hides the counter at once. At start the stored choice is applied with
// applyStoredFrameCounter; `--show-fps` shows it for one run without storing anything.
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/method.hpp"

namespace tarmac {
class Engine;
}

namespace tarmac::render {

inline constexpr std::string_view kShowFpsKey = "ShowFps";

class FrameCounterSwitch : public Component {
    TARMAC_COMPONENT(FrameCounterSwitch)

    void SetFrameCounterShown(bool shown);
    // What the store holds (the toggle shows it when the page opens).
    bool frameCounterShown() const;

    static void describe(FieldList<FrameCounterSwitch>&) {}
    static void describeMethods(MethodList<FrameCounterSwitch>& m) {
        m.method<&FrameCounterSwitch::SetFrameCounterShown>("SetFrameCounterShown");
    }
};

// Shows the counter when the store says so, or when `forced` (the command line).
void applyStoredFrameCounter(Engine& engine, bool forced);

}  // namespace tarmac::render
