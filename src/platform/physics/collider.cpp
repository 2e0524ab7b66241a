/*
 * Ties a collider component to the physics world through link_, which is set while the collider is
 * in that world. Enabling attaches it and disabling detaches it. Setters store the new value first
 * and then have the world take it up, through refresh() or by leaving and joining again. A link
 * may have no world, so both are tested before the world is used.
 */
#include "platform/physics/collider.hpp"

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/physics_world.hpp"

namespace tarmac {

Collider::Collider() = default;

// The pair order also stays at its defaults, so a copy does not share the original's place in it.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_), material_(other.material_) {}

Collider::~Collider() {
    // Normally gone already (OnDisable runs before destruction); never report from here.
    if (link_ && link_->world) link_->world->detach(*this, physics_detail::WorldImpl::Pairs::Drop);
}

void Collider::OnEnable() {
    if (auto* world = PhysicsWorld::of(engine())) world->impl().attach(*this);
}

void Collider::OnDisable() {
    if (link_ && link_->world) link_->world->detach(*this, physics_detail::WorldImpl::Pairs::Exit);
}

// In the world, the body the collider joined is the answer, even if the object hierarchy has
// changed since. Otherwise the hierarchy is searched.
Rigidbody* Collider::attachedRigidbody() const {
    if (link_) return link_->body ? link_->body->component : nullptr;
    return object().getInParent<Rigidbody>();
}

bool Collider::inWorld() const { return link_ != nullptr; }

void Collider::refresh() {
    if (link_ && link_->world) {
        link_->world->refresh(*this);
        return;
    }
    // Not in the world yet (say, a mesh collider that had no mesh): try again.
    if (!get<Collider>()) return;  // not on an object yet
    // A setter called on an inactive collider therefore only stores its value, and OnEnable()
    // attaches the collider later.
    if (object().scene() && isActiveAndEnabled())
        if (auto* world = PhysicsWorld::of(engine())) world->impl().attach(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A volume that turns solid (or back) leaves its overlaps first.
    if (link_ && link_->world) {
        // Held by reference so that attach() does not depend on link_ still being there after
        // detach().
        physics_detail::WorldImpl& world = *link_->world;
        world.detach(*this, physics_detail::WorldImpl::Pairs::Exit);
        world.attach(*this);
    }
}

void Collider::setCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    refresh();
}

void Collider::setMaterial(PhysicMaterial material) {
    // No comparison here, so setting an equal material still refreshes the collider.
    material_ = material;
    refresh();
}

Collider::Bounds Collider::bounds() const {
    // The empty result has both corners at the origin and looks like a point there; inWorld()
    // tells the two apart.
    if (!link_) return {};
    const physics_detail::ColliderLink& l = *link_;
    btTransform pose;
    // A collider with a collision object of its own uses that pose. A member of a body has its
    // place worked out from the body's pose and its own local pose.
    if (l.object) pose = l.object->getWorldTransform();
    else if (l.body) pose = l.body->objectPose() * l.localPose;
    else return {};
    btVector3 lo;
    btVector3 hi;
    l.shape->getAabb(pose, lo, hi);
    return {physics_detail::toGlm(lo), physics_detail::toGlm(hi)};
}

}  // namespace tarmac
