// The shapes of the concrete colliders and their setters.
#include <algorithm>

#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace tarmac {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // Sizes are full edge lengths: a size of (2, 4, 6) gives half extents of (1, 2, 3).
    s.halfExtents = size_ * 0.5f;
    return s;
}

void BoxCollider::setSize(Vec3 size) {
    // An unchanged size returns early and spares a rebuild. The new size must be stored before
    // refresh(), which rebuilds from the current members.
    if (size_ == size) return;
    size_ = size;
    refresh();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

void SphereCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    refresh();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    // Passed on as the total height: the default 2 with radius 0.5 leaves 2 - 2 * 0.5 = 1 for the
    // straight part.
    s.height = height_;
    s.axis = direction_;
    return s;
}

void CapsuleCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    refresh();
}

void CapsuleCollider::setHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    refresh();
}

void CapsuleCollider::setDirection(int axis) {
    // Clamped before the comparison, so an axis of 5 becomes 2 and changes nothing on a capsule
    // already along z.
    axis = std::clamp(axis, 0, 2);
    if (direction_ == axis) return;
    direction_ = axis;
    refresh();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_;
    return s;
}

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    // Compares pointers, not triangles: another mesh object with equal contents still causes a
    // rebuild.
    if (mesh_ == mesh) return;
    mesh_ = std::move(mesh);
    refresh();
}

}  // namespace tarmac
