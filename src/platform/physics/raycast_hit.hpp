#pragma once
#include <string>

#include "platform/core/math.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class Collider;
class Rigidbody;

// The nearest thing a ray (or a swept sphere) met.
struct RaycastHit {
    float distance = 0;  // from the origin along the unit direction
    Vec3 point{0};
    Vec3 normal{0};      // of the surface hit, facing the ray
    Collider* collider = nullptr;
    SceneObject* object = nullptr;      // the collider's own object
    Rigidbody* rigidbody = nullptr;     // the body the collider moves with, if any

    const std::string& tag() const { return object->tag(); }
};

}  // namespace tarmac
