/*
 * Slows a car that hits another one and suspends part of its drive for a moment. Update runs on a
 * player's car and records whether it is swerving after a spell at top speed. OnCollisionEnter on
 * the struck car reads that record from the other car's component, picks a hard or light hit,
 * pushes the car back and starts StopAcceleration. That sequence holds b_AccelerationImpact for
 * the length of the hit, which also blocks further hits, then restores the drive values.
 */
#include "vehicle/impact.hpp"

#include "ai/car_ai.hpp"
#include "championship/championship_m.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/kvr_skid.hpp"

namespace tarmac {

// carAI is left out of the list; Update finds it at run time.
void impact::describe(FieldList<impact>& f) {
    f.field<&impact::audioSource>("audioSource");
    f.field<&impact::carControl>("carControl");
    f.field<&impact::power>("power");
    f.field<&impact::b_CheckBigImpactStep_One>("b_CheckBigImpactStep_One");
    f.field<&impact::b_CheckBigImpactStep_Two>("b_CheckBigImpactStep_Two");
    f.field<&impact::BigImpactGauge>("BigImpactGauge");
    f.field<&impact::TimeToEnableBigImpact>("TimeToEnableBigImpact");
    f.field<&impact::TurnGauge>("TurnGauge");
    f.field<&impact::TimeToTurnBeforeImpact>("TimeToTurnBeforeImpact");
    f.field<&impact::timerDisableAccelerationAndRotation>("timerDisableAccelerationAndRotation");
}

void impact::Start() {
    audioSource = get<AudioSource>();
    carControl = get<CarController>();
    // Without the global skid-mark switch the car leaves no marks in this race. Components
    // cannot be removed one by one, so the skid component is switched off for good.
    const championshipM* championship = championshipM::instance.get();
    // With no championship instance the skid component stays as it is.
    if (championship && !championship->b_GlobalSkidMark)
        if (auto* skid = get<KVR_Skid>()) skid->setEnabled(false);
}

void impact::Update() {
    if (!carControl) return;
    // Looked up each frame until an enabled driver turns up, so one switched on after Start is
    // still found.
    if (!carAI)
        if (CarAI* driver = get<CarAI>(); driver && driver->enabled()) carAI = driver;
    if (carAI) return;  // CPU cars never arm a hard hit
    const CarController& car = *carControl;
    if (car.raceIsFinished) return;
    const float dt = time().deltaTime;
    const float speed = car.rb ? glm::length(car.rb->velocity()) : 0.0f;
    if (speed >= car.MaxSpeed) {
        BigImpactGauge = moveTowards(BigImpactGauge, TimeToEnableBigImpact, dt);
        // The equality holds because moveTowards stops exactly on its target; with the default 0.5
        // and frames of 0.02 s that takes about 25 frames.
        if (BigImpactGauge == TimeToEnableBigImpact) b_CheckBigImpactStep_One = true;
        // Steering is ignored until the gauge has filled once.
        if (!b_CheckBigImpactStep_One) return;
        if (car.turnDirection != 0) {
            b_CheckBigImpactStep_Two = true;
            TurnGauge = moveTowards(TurnGauge, TimeToTurnBeforeImpact, dt);
            if (TurnGauge == TimeToTurnBeforeImpact) {
                // A swerve that lasts too long does not count.
                b_CheckBigImpactStep_One = false;
                b_CheckBigImpactStep_Two = false;
                BigImpactGauge = 0;
            }
        } else if (TurnGauge != 0) {
            b_CheckBigImpactStep_One = false;
            b_CheckBigImpactStep_Two = false;
            BigImpactGauge = 0;
        }
    } else {
        // One frame below MaxSpeed empties both gauges, so the run at top speed must be unbroken.
        BigImpactGauge = 0;
        TurnGauge = 0;
        b_CheckBigImpactStep_One = false;
    }
}

void impact::OnCollisionEnter(const Collision& collision) {
    if (!carControl || !collision.object || !collision.object->compareTag("Car")) return;
    CarController& car = *carControl;
    // A hit during the previous one's hold is dropped, so it cannot change the timer or stack a
    // second push.
    if (car.b_AccelerationImpact || car.raceIsFinished) return;

    if (carAI) carAI->b_Impact = true;
    car.BrakeForce = 0;
    car.Coeff = 0;
    car.CoeffZ = 0;

    const SceneObject& other = *collision.object;
    const impact* otherImpact = other.get<impact>();
    const CarAI* otherDriver = other.get<CarAI>();
    // A car with no driver, or a disabled one, counts as a player's.
    const bool otherIsPlayer = !(otherDriver && otherDriver->enabled());
    float volume = 0.05f;
    // This looks at the other car's state alone, not at who drives this one.
    if (otherIsPlayer && otherImpact && otherImpact->b_CheckBigImpactStep_Two) {
        power = 0.75f;
        timerDisableAccelerationAndRotation = 1;
        volume = 0.1f;
    } else {
        power = 0.5f;
        timerDisableAccelerationAndRotation = 0.25f;
    }

    if (car.rb) {
        const Vec3 v = car.rb->velocity();
        const float speed = glm::length(v);
        // A car at rest has no direction to push against, and dividing by its speed would fail.
        // Otherwise the push opposes the motion whatever the car's mass: at speed 10 a hard hit
        // takes off 0.75.
        if (speed > 1e-5f)
            car.rb->addForceAtPosition(-(v / speed) * power, car.transform().position(), ForceMode::VelocityChange);
    }
    if (audioSource) {
        audioSource->volume = volume;
        audioSource->Play();
    }
    startSequence("StopAcceleration", StopAcceleration());
}

Sequence impact::StopAcceleration() {
    if (carControl) carControl->b_AccelerationImpact = true;
    // Waits 1 second after a hard hit and 0.25 after a light one, as set just before the start.
    co_await seconds(timerDisableAccelerationAndRotation);
    if (carControl) {
        CarController& car = *carControl;
        car.b_AccelerationImpact = false;
        // Fixed values, whatever the surface had set before the hit.
        car.BrakeForce = 35;
        car.Coeff = 0.2f;
        car.CoeffZ = 1.5f;
    }
    // Cleared even if the car controller is gone, so the driver does not stay marked as hit.
    if (carAI) carAI->b_Impact = false;
    co_await nextFrame();
}

}  // namespace tarmac
