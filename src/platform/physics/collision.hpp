#pragma once
// What a component is told when two solid colliders start touching.
#include <vector>

#include "platform/core/math.hpp"

namespace tarmac {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0};
    // Points from the other collider towards the receiver.
    Vec3 normal{0};
    // Negative when the shapes overlap.
    float separation = 0;
};

struct Collision {
    // The other collider, its rigid body (nullptr for a static collider) and the object that
    // stands for it: the rigid body's object if it has one, else the collider's own object.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* object = nullptr;
    // The receiver's own collider.
    Collider* thisCollider = nullptr;
    // The other body's velocity minus the receiver's, both as they were just before the step
    // in which the contact began (the solver has already stopped them after it).
    Vec3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;
};

}  // namespace tarmac
