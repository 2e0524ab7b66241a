// CarAI's timed sequences: the stuck recovery, giving way to a car on the right, and the
// recovery after a contact with a player's car. Every clock freezes while the driver is
// paused. A sequence stopped early (a respawn stops them all) puts back what it borrowed.
#include <utility>

#include "ai/car_ai.hpp"
#include "ai/check_other_car_collision.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

// Runs `undo` when the sequence holding it is destroyed before it disarms it.
template <class F>
class OnStop {
public:
    explicit OnStop(F undo) : undo_(std::move(undo)) {}
    OnStop(const OnStop&) = delete;
    OnStop& operator=(const OnStop&) = delete;
    ~OnStop() {
        if (armed_) undo_();
    }
    void disarm() { armed_ = false; }

private:
    F undo_;
    bool armed_ = true;
};

CheckOtherCarCollision* handOffOf(const Ref<SceneObject>& car) {
    return car ? car->getInParent<CheckOtherCarCollision>(true) : nullptr;
}

}  // namespace

Sequence CarAI::pausableWait(float duration) {
    float clock = 0;
    while (clock < duration) {
        co_await nextFrame();
        if (!b_Pause) clock = moveTowards(clock, duration, time().deltaTime);
    }
}

Sequence CarAI::WaitBeforeGoBackward() {
    b_endBackward = true;
    co_await pausableWait(carWaitBeforeBackwardDuration);

    CarController* car = carController.get();
    if (HowManyTimeCarCantMove == 3) {
        log().info("Car need to be respawn");
        if (car) car->RespawnTheCar();
        HowManyTimeCarCantMove = 0;
    } else if (car && car->_localVelovity() >= 0.2f) {
        HowManyTimeCarCantMove = 0;
    } else {
        log().info("Car need to go Backward");
        HowManyTimeCarCantMove += 1;
        CarMoveForward = false;
        co_await pausableWait(carBackwardDuration);
    }
    b_DisableRotation = false;
    b_endBackward = false;
    CarMoveForward = true;
}

Sequence CarAI::Take_Decision_Because_Car_Touch_Other_Car_On_His_Right() {
    bool forceTaken = false;
    float force = 0;
    OnStop restore([this, &forceTaken, &force] {
        if (forceTaken && carController) carController->Force = force;
        WaitBeforeTakingDecision = 0;
    });

    WaitBeforeTakingDecision = 0;
    while (WaitBeforeTakingDecision < 1) {
        co_await nextFrame();
        if (!b_Pause) WaitBeforeTakingDecision = moveTowards(WaitBeforeTakingDecision, 1, time().deltaTime);
    }

    if (allowRandomValues) {
        setAimOffset(-0.15f);
        if (auto* other = handOffOf(SecondCarOnRight)) other->ChangeCarTargetPosition(0.15f);
    }

    // Ease off the drive force for the rest of the manoeuvre.
    if (carController) {
        force = carController->Force;
        forceTaken = true;
    }
    while (WaitBeforeTakingDecision < 4) {
        co_await nextFrame();
        if (b_Pause) continue;
        const float dt = time().deltaTime;
        WaitBeforeTakingDecision = moveTowards(WaitBeforeTakingDecision, 4, dt);
        if (carController && forceTaken)
            carController->Force = moveTowards(carController->Force, force - 80, 80 * dt);
    }

    if (carController && forceTaken) carController->Force = force;
    if (allowRandomValues) {
        setAimOffset(0);
        if (auto* other = handOffOf(SecondCarOnRight)) other->ChangeCarTargetPosition(0);
    }
    WaitBeforeTakingDecision = 0;
    restore.disarm();
}

Sequence CarAI::WaitAfterContact() {
    OnStop release([this] { b_contactWithOtherCar = false; });
    impact = impact > 5 ? 1.0f : 0.5f;
    float clock = 0;
    while (clock < impact) {
        co_await nextFrame();
        if (!b_Pause) clock = moveTowards(clock, 1, time().deltaTime);
    }
    b_contactWithOtherCar = false;
    release.disarm();
}

}  // namespace tarmac
