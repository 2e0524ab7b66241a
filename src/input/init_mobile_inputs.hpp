#pragma once
// The touch layer ("Canvas_MobileButtons"): knows the car its on-screen buttons drive. The
// car binds it when it loads its inputs (player 1's car offline, the local car online).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class CarController;
class SceneObject;

class InitMobileInputs : public Component {
    TARMAC_COMPONENT(InitMobileInputs)

    Ref<CarController> carController;

    static void describe(FieldList<InitMobileInputs>& f);

    // The buttons drive `car`'s controller from now on (none when it has no controller).
    void F_InitMobileButtons(SceneObject& car);
};

}  // namespace tarmac
