#pragma once
// Inside the drive step: what one run of CarController::KVR_carV1 reads once and hands to its
// parts. Only car_drive*.cpp include this. It lives on the stack: the step allocates nothing.
#include <optional>

#include "platform/core/math.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicle/car_commands.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

class PhysicsWorld;
class Transform;

struct CarController::DriveStep {
    DriveStep(Rigidbody& body, Transform& self, float h, bool cpu)
        : body(body), self(self), h(h), cpu(cpu), v(body.velocity()), speed(glm::length(v)) {}

    Rigidbody& body;
    Transform& self;
    const float h;      // the physics step
    const bool cpu;     // a CPU car: driven by its command flags alone
    const Vec3 v;       // the body's velocity as the step began
    const float speed;  // |v|
    const drive::PlayerDevices* player = nullptr;  // a player's keys and pad; none for a CPU car
    const PhysicsWorld* physics = nullptr;
    Vec3 lv{0};         // v in the car's own axes, taken before the suspension
    float topSpeed = 0;

    // The body's rotation, read from the physics pose at most once until the pose changes.
    Quat bodyRotation() {
        if (!rotationRead) rotationRead = body.rotation();
        return *rotationRead;
    }
    // The body was rebuilt around a new centre of mass: its pose is read afresh.
    void forgetRotation() { rotationRead.reset(); }

private:
    std::optional<Quat> rotationRead;
};

}  // namespace tarmac
