// Partner call into the touch controls (src/input).
#include "vehicle/car_partners.hpp"

#include "platform/core/scene_object.hpp"

#ifdef TARMAC_VEHICLE_HAS_GAME_INPUT
#include "input/init_mobile_inputs.hpp"
#endif

namespace tarmac::partners {

#ifdef TARMAC_VEHICLE_HAS_GAME_INPUT
void initMobileButtons(const SceneObject& canvas, SceneObject& car) {
    if (auto* mobile = canvas.get<InitMobileInputs>()) mobile->F_InitMobileButtons(car);
}
#else
// PARTNER-SEAM: built without src/input; there are no touch controls to bind.
void initMobileButtons(const SceneObject&, SceneObject&) {}
#endif

}  // namespace tarmac::partners
