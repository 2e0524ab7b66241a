// CarController's activation and respawn: switching the car's physics, colliders and body
// off and on, queueing it for the checkpoint closest to its path target, and the sequence
// that glides it onto that checkpoint when its turn in the queue comes.
#include <cmath>
#include <numbers>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "race/respawn_order.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Normalised linear interpolation along the shorter way round.
Quat nlerp(Quat from, Quat to, float s) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from + (to - from) * s);
}

}  // namespace

void CarController::DeactivateCar() {
    if (rb) rb->setKinematic(true);
    for (const auto& wheel : RayCastWheels) setActive(wheel, false);
    setActive(Capsule_Rear, false);
    setActive(Capsule_Front, false);
    setActive(BodyCollider, false);
    if (ColliderCarOnBack) ColliderCarOnBack->setEnabled(false);
    setActive(Grp_BodyPlusBlobShadow, false);
}

void CarController::ActivateCar() { startSequence("I_ActivateCar", I_ActivateCar()); }

Sequence CarController::I_ActivateCar() {
    if (rb) rb->setKinematic(false);
    for (const auto& wheel : RayCastWheels) setActive(wheel, true);
    setActive(Capsule_Rear, true);
    setActive(Capsule_Front, true);
    setActive(BodyCollider, true);
    if (ColliderCarOnBack) ColliderCarOnBack->setEnabled(true);
    setActive(Grp_BodyPlusBlobShadow, true);
    co_await nextFrame();
}

Sequence CarController::I_AllowRandomCarValue() {
    b_allowRandomCarValue = false;
    if (carAI && carAI->enabled()) carAI->F_RandomCarValues();
    // Its own clock: sharing `t` with a respawn running at the same time would speed both up.
    float clock = 0;
    while (clock < 1) {
        co_await nextFrame();
        if (!b_Pause) clock = moveTowards(clock, 1, time().deltaTime);
    }
    b_allowRandomCarValue = true;
}

void CarController::RespawnTheCar() {
    // Online only the car's owner respawns it (stuck, on a respawn zone or asked for); the
    // other clients' copies follow the owner's respawn through the replicated state.
    if (isOnline() && !simulatedHere()) return;
    log().info("Car Respawn");
    if (b_CarIsRespawning) return;
    if (respawnManager) respawnManager->KVR_AddCarToRespawnList(*this, FindClosestCheckpoint().get());
    b_CarIsRespawning = true;
    stopSequence("RepawnInitialization");
    startSequence("RepawnInitialization", RepawnInitialization());
}

Ref<SceneObject> CarController::FindClosestCheckpoint() const {
    // Measured from the path target, which runs ahead of the car; the car itself stands in
    // when it has no path target.
    const SceneObject* target = carPathFollow ? carPathFollow->target.get() : nullptr;
    const Vec3 from = target ? target->transform().position() : transform().position();
    Ref<SceneObject> closest;
    float best = 0;
    for (const auto& checkpoint : scene().findAllWithTag("Checkpoint")) {
        if (!checkpoint) continue;
        const Vec3 d = checkpoint->transform().position() - from;
        const float distance = glm::dot(d, d);
        if (!closest || distance < best) {
            closest = checkpoint;
            best = distance;
        }
    }
    return closest;
}

Sequence CarController::RepawnInitialization() {
    // Each wait below runs `t` from 0 to 1 over one second of frames, frozen while paused.
    auto waitOneSecond = [this]() -> Sequence {
        t = 0;
        while (t < 1) {
            co_await nextFrame();
            if (!b_Pause) t = moveTowards(t, 1, time().deltaTime);
        }
    };
    // A track without a queue lets every car through at once.
    auto queue = [this]() { return respawnManager.get(); };

    if (b_AutoAcceleration && carAI) {
        // The driver starts afresh on the checkpoint, facing forwards.
        carAI->StopCo();
        carAI->b_endBackward = false;
        carAI->CarMoveForward = true;
    }
    DeactivateCar();

    Ref<SceneObject> cloud;
    if (RespawnCloud)
        cloud = &scene().instantiate(*RespawnCloud, transform().position(), RespawnCloud->transform().rotation());

    Vec3 from = transform().position();
    Vec3 to = from;
    Quat toRotation = transform().rotation();
    if (auto checkpoint = FindClosestCheckpoint()) {
        to = checkpoint->transform().position();
        toRotation = checkpoint->transform().rotation();
    }

    co_await until([this, queue] { return !queue() || queue()->carCanGoToRespawnPosition(*this); });
    co_await waitOneSecond();

    // Glide onto the checkpoint with an ease-in, ending 0.5 above it.
    t = 0;
    while (t < 1) {
        co_await nextFrame();
        if (b_Pause) continue;  // the glide freezes with the game
        t = moveTowards(t, 1, time().deltaTime);
        const float e = 1 - std::cos(t * std::numbers::pi_v<float> / 2);
        from = from + (to + Vec3(0, 0.5f, 0) - from) * e;
        transform().setPosition(from);
        transform().setRotation(nlerp(transform().rotation(), toRotation, e));
    }

    if (cloud) cloud->destroy();

    co_await waitWhile([this, queue] { return queue() && queue()->carCanRespawn(*this); });
    co_await until([this, queue] { return !queue() || queue()->UpdateCarToRespawn(*this); });

    ActivateCar();
    if (!b_AutoAcceleration) co_await waitOneSecond();
    b_CarIsRespawning = false;
}

}  // namespace tarmac
