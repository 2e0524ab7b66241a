/*
 * Turns presses and releases of an on-screen button into calls on the car for each switch that is
 * on. Both paths resolve the car and set the held flag before checking for a car, so the flag
 * follows the pointer even when none is bound.
 */
#include "input/mobile_buttons.hpp"

#include "input/init_mobile_inputs.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void MobileButtons::describe(FieldList<MobileButtons>& f) {
    f.field<&MobileButtons::grpInputs>("grpInputs");
    f.field<&MobileButtons::carController>("carController");
    f.field<&MobileButtons::btn_Left>("btn_Left");
    f.field<&MobileButtons::btn_Right>("btn_Right");
    f.field<&MobileButtons::btn_Accelerate>("btn_Accelerate");
    f.field<&MobileButtons::btn_Break>("btn_Break");
    f.field<&MobileButtons::btn_Respawn>("btn_Respawn");
}

void MobileButtons::resolveCar() {
    // A car once found is kept, so binding another one in grpInputs does not reach this button
    // while the reference is set.
    if (!carController && grpInputs) carController = grpInputs->carController;
}

void MobileButtons::ButtonPressed() {
    resolveCar();
    held_.value = true;
    CarController* car = carController.get();
    if (!car) return;
    if (btn_Left) car->Btn_LeftActivate();
    if (btn_Right) car->Btn_RightActivate();
    if (btn_Accelerate) car->Btn_AccelerationActivate();
    if (btn_Break) car->Btn_BreakActivate();
    if (btn_Respawn) car->Btn_Respawn();
}

void MobileButtons::ButtonReleased() {
    resolveCar();
    held_.value = false;
    CarController* car = carController.get();
    if (!car) return;
    // Respawn has no call here because it acts on the press alone.
    if (btn_Left) car->Btn_LeftDeactivate();
    if (btn_Right) car->Btn_RightDeactivate();
    if (btn_Accelerate) car->Btn_AccelerationDeactivate();
    if (btn_Break) car->Btn_BreakDeactivate();
}

void MobileButtons::OnPointerDown(const ui::PointerEventData&) { ButtonPressed(); }

void MobileButtons::OnPointerUp(const ui::PointerEventData&) { ButtonReleased(); }

void MobileButtons::OnDisable() {
    // Without this check, hiding an untouched button would release an action that another button
    // may be holding.
    if (held_.value) ButtonReleased();
}

}  // namespace tarmac
