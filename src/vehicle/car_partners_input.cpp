// Partner call into the touch controls (src/input).
#include "vehicle/car_partners.hpp"

#include "platform/core/scene_object.hpp"

#include "input/init_mobile_inputs.hpp"

namespace tarmac::partners {

void initMobileButtons(const SceneObject& canvas, SceneObject& car) {
    if (auto* mobile = canvas.get<InitMobileInputs>()) mobile->F_InitMobileButtons(car);
}

}  // namespace tarmac::partners
