#pragma once
// The roof sensor of a car: a trigger volume over the roof. When the roof has been touching
// something for 2 seconds of unpaused time, the car asks for a respawn.
#include "platform/core/component.hpp"
#include "platform/physics/box_collider.hpp"

namespace tarmac {

class CarController;

class CheckCarOnHisBack : public Component {
    TARMAC_COMPONENT(CheckCarOnHisBack)
    Ref<CarController> carController;
    bool b_Pause = false;
    // The roof trigger volume on this object; taken from it when unset.
    Ref<BoxCollider> boxCollider;

    // Roof contact time that asks for a respawn.
    static constexpr float kSecondsOnRoof = 2.0f;

    static void describe(FieldList<CheckCarOnHisBack>& f);

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Pause() { b_Pause = true; }

    Sequence CarOnBackTimer();
};

}  // namespace tarmac
