#pragma once
// Car-to-car hits: the car is knocked back, plays its impact sound and loses its grip and
// drag for a short time (and its keyboard throttle meanwhile). A CPU car hit by a player who
// swerved at top speed gets the hard version.
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace tarmac {

class AudioSource;
class CarAI;
class CarController;

class impact : public Component {
    TARMAC_COMPONENT(impact)

    Ref<AudioSource> audioSource;
    Ref<CarController> carControl;
    Ref<CarAI> carAI;
    float power = 0.5f;
    bool b_CheckBigImpactStep_One = false;
    bool b_CheckBigImpactStep_Two = false;
    float BigImpactGauge = 0;
    float TimeToEnableBigImpact = 0.5f;
    float TurnGauge = 0;
    float TimeToTurnBeforeImpact = 0.5f;
    float timerDisableAccelerationAndRotation = 0.25f;

    static void describe(FieldList<impact>& f);

    void Start() override;
    // The swerve tracker of a player's car.
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Sequence StopAcceleration();
};

}  // namespace tarmac
