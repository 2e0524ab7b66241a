#pragma once
// The base of every collider. A collider gives its object a shape in the physics world: a
// solid one, or a trigger volume that only reports what enters and leaves it. A collider on
// an object with a Rigidbody, or on a descendant without a Rigidbody of its own, moves with
// that body (solid colliders become part of its shape); any other collider is static.
//
// Static colliders are placed when they are enabled; to move one, move its object and call
// refresh(), or give it a kinematic Rigidbody. Members of a body keep the place they had
// relative to it when they joined. Shape setters take effect at once. The object's layer and
// scale are read when the collider is enabled or refreshed.
//
// A collider that leaves the world (disabled, deactivated, destroyed) while inside a trigger
// reports the exit at once to both sides; back in the world it enters again.
#include <cstdint>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/triangle_mesh.hpp"

namespace tarmac {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct ColliderLink;
class WorldImpl;
}  // namespace physics_detail

// Surface response. Two touching surfaces use the geometric mean of their values.
struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;

    static void describe(FieldList<PhysicMaterial>& f) {
        f.field<&PhysicMaterial::friction>("friction");
        f.field<&PhysicMaterial::bounciness>("bounciness");
    }
};

// The geometry a collider asks for, in its object's local units (before scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;  // capsule: total height, caps included
    int axis = 1;         // capsule: 0 = x, 1 = y, 2 = z
    std::shared_ptr<const TriangleMesh> mesh;
};

class Collider : public Component {
public:
    struct Bounds {
        Vec3 min{0};
        Vec3 max{0};
        Vec3 center() const { return (min + max) * 0.5f; }
        Vec3 extents() const { return (max - min) * 0.5f; }
    };

    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    const PhysicMaterial& material() const { return material_; }
    void setMaterial(PhysicMaterial material);
    // World-space box around the collider as the physics world has it; empty when the
    // collider is not in the world.
    Bounds bounds() const;
    // True while the collider is part of the physics world.
    bool inWorld() const;
    // Reads the object's pose, scale and layer again and rebuilds the shape.
    void refresh();

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    static void describeBase(auto& f) {
        f.template field<&Collider::isTrigger_>("isTrigger");
        f.template field<&Collider::center_>("center");
        f.template field<&Collider::material_>("material");
    }

private:
    friend class PhysicsWorld;
    friend class physics_detail::WorldImpl;

    bool isTrigger_ = false;
    Vec3 center_{0};
    PhysicMaterial material_;
    // Runtime link into the physics world; never copied with the component.
    std::unique_ptr<physics_detail::ColliderLink> link_;
    // The collider's place in the order the world reports touching pairs in: given once per
    // world, in the order colliders first join it, so that the order (and with it the order
    // of the messages of one step) does not depend on where colliders lie in memory.
    std::uint64_t pairOrder_ = 0;
    const physics_detail::WorldImpl* pairOrderWorld_ = nullptr;
};

}  // namespace tarmac
