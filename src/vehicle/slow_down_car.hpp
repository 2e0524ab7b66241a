#pragma once
// A short forward ray at the car's nose: while the car drives forwards into something on
// the sensor's layers, its velocity decays by a tenth per physics step.
#include "platform/core/component.hpp"
#include "platform/core/layer_mask.hpp"

namespace tarmac {

class CarController;

class SlowDownCar : public Component {
    TARMAC_COMPONENT(SlowDownCar)

    Ref<SceneObject> refObj;
    Ref<CarController> carControl;
    float rayDistance = 0.2f;
    LayerMask myLayer;

    static void describe(FieldList<SlowDownCar>& f);

    // The car is the object three levels above the sensor.
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace tarmac
