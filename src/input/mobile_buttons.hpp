#pragma once
// One on-screen driving button: a press and a release of the pointer on it are forwarded to
// the touch hooks of the car the layer drives. The switches say which actions the button
// performs; several may be on (a button that accelerates and steers left).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_events.hpp"

namespace tarmac {

class CarController;
class InitMobileInputs;

class MobileButtons : public Component, public ui::PointerDownHandler, public ui::PointerUpHandler {
    TARMAC_COMPONENT(MobileButtons)

    Ref<InitMobileInputs> grpInputs;
    // Taken from grpInputs on the first press or release, then kept.
    Ref<CarController> carController;
    bool btn_Left = false;
    bool btn_Right = false;
    bool btn_Accelerate = false;
    bool btn_Break = false;
    bool btn_Respawn = false;

    static void describe(FieldList<MobileButtons>& f);

    // The press and the release, as the pointer handlers call them.
    void ButtonPressed();
    void ButtonReleased();

    void OnPointerDown(const ui::PointerEventData& e) override;
    void OnPointerUp(const ui::PointerEventData& e) override;
    // A button hidden while held (the layer goes away at pause or at the finish) never sees
    // its pointer come up: it lets go of the car itself.
    void OnDisable() override;

private:
    void resolveCar();

    // Not copied with the component: a copy starts released.
    struct Held {
        Held() = default;
        Held(const Held&) {}
        Held& operator=(const Held&) { return *this; }
        bool value = false;
    };
    Held held_;
};

}  // namespace tarmac
