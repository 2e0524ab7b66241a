/*
 * Looks up the car's controller and keeps it where MobileButtons fetches it; a later call replaces
 * the reference.
 */
#include "input/init_mobile_inputs.hpp"

#include "platform/core/scene_object.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void InitMobileInputs::describe(FieldList<InitMobileInputs>& f) {
    f.field<&InitMobileInputs::carController>("carController");
}

void InitMobileInputs::F_InitMobileButtons(SceneObject& car) { carController = car.get<CarController>(); }

}  // namespace tarmac
