/*
 * Keeps a body's settings in plain fields and passes them on to Bullet while the body is in a
 * physics world. The link is state_: it is null until the world attaches the body, so settings
 * made earlier are just stored, velocities read as zero and pushes do nothing. Pose calls fall
 * back to the object's transform in that case. With live state, poses are converted between the
 * object's origin and Bullet's centre-of-mass frame, and forces reach the Bullet body through one
 * helper that refuses kinematic bodies and wakes sleeping ones.
 */
#include "platform/physics/rigidbody.hpp"

#include <cmath>

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/physics_world.hpp"

namespace tarmac {

using physics_detail::toBt;
using physics_detail::toGlm;

// Defined here, not in the header, because the unique_ptr member needs the complete BodyState
// type, which the header only declares.
Rigidbody::Rigidbody() = default;

// Copies settings only. state_ starts null, so the copy has no body until its own OnEnable
// attaches it. A new setting must be added to this list, or copies silently get its default.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      centerOfMass_(other.centerOfMass_),
      customCenterOfMass_(other.customCenterOfMass_) {}

Rigidbody::~Rigidbody() {
    // Normally gone already (OnDisable runs before destruction).
    if (state_ && state_->world) state_->world->detach(*this, false);
}

void Rigidbody::OnEnable() {
    // Without a physics world nothing is attached, and the component goes on as a plain store of
    // settings.
    if (auto* world = PhysicsWorld::of(engine())) world->impl().attach(*this);
}

void Rigidbody::OnDisable() {
    if (state_ && state_->world) state_->world->detach(*this, true);
}

void Rigidbody::setMass(float mass) {
    // Bullet treats zero mass as a static body, so the floor keeps the body movable: setMass(0)
    // stores 1e-6.
    mass_ = std::max(mass, 1e-6f);
    if (state_) state_->world->refreshMass(*state_);
}

void Rigidbody::setDrag(float drag) {
    // Negative drag would feed speed into the body instead of taking it away, so it becomes 0.
    drag_ = std::max(drag, 0.0f);
    if (state_) state_->world->applyMaterialAndDamping(*state_);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (state_) state_->world->applyMaterialAndDamping(*state_);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (state_) state_->world->applyGravity(*state_);
}

void Rigidbody::setKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (state_) state_->world->setKinematic(*state_, kinematic);
}

void Rigidbody::setConstraints(std::uint8_t constraints) {
    constraints_ = constraints;
    // Constraints reach the body through the same call as drag, so that call has to cover both.
    if (state_) state_->world->applyMaterialAndDamping(*state_);
}

Vec3 Rigidbody::velocity() const { return state_ ? toGlm(state_->body->getLinearVelocity()) : Vec3(0); }

void Rigidbody::setVelocity(Vec3 velocity) {
    if (!state_ || state_->kinematic) return;
    state_->body->setLinearVelocity(toBt(velocity));
    // Bullet does not integrate a sleeping body, so the new velocity would have no effect without
    // waking it.
    if (!state_->body->isActive()) wakeUp();
}

Vec3 Rigidbody::angularVelocity() const { return state_ ? toGlm(state_->body->getAngularVelocity()) : Vec3(0); }

void Rigidbody::setAngularVelocity(Vec3 velocity) {
    if (!state_ || state_->kinematic) return;
    state_->body->setAngularVelocity(toBt(velocity));
    if (!state_->body->isActive()) wakeUp();
}

Vec3 Rigidbody::getPointVelocity(Vec3 worldPoint) const {
    if (!state_) return Vec3(0);
    const btRigidBody& body = *state_->body;
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x r. With v
    // = 0, w = (0, 2, 0) and an offset of (1, 0, 0), the point moves at (0, 0, -2).
    return toGlm(body.getVelocityInLocalPoint(toBt(worldPoint) - body.getCenterOfMassPosition()));
}

// The centre-of-mass offset is a pure translation: the object's pose has the body's basis, and
// its origin is the body's origin less the rotated offset. Read that way, without the general
// transform product, the numbers are the same.
Vec3 Rigidbody::position() const {
    if (!state_) return transform().position();
    const btTransform& pose = state_->body->getWorldTransform();
    // With the offset (0, 1, 0), the body at (0, 5, 0) and a quarter turn about z, the rotated
    // offset is (-1, 0, 0) and the object stands at (1, 5, 0).
    return toGlm(pose.getOrigin() - pose.getBasis() * toBt(centerOfMass_));
}

Quat Rigidbody::rotation() const {
    return state_ ? toGlm(state_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::movePosition(Vec3 position) {
    if (!state_) {
        transform().setPosition(position);
        return;
    }
    physics_detail::BodyState& b = *state_;
    if (b.kinematic) {
        // A target is a whole pose. The first move fills the other half from the current pose; a
        // later moveRotation finds hasTarget set and keeps this position, so the two calls combine
        // in either order.
        if (!b.hasTarget) b.targetRotation = rotation();
        b.targetPosition = position;
        b.hasTarget = true;
    } else {
        b.setObjectPose(toBt(position, rotation()), true);
    }
}

void Rigidbody::moveRotation(Quat rotation) {
    // Repeated quaternion products drift from unit length, and a rotation must be unit before it
    // goes into a pose.
    rotation = glm::normalize(rotation);
    if (!state_) {
        transform().setRotation(rotation);
        return;
    }
    physics_detail::BodyState& b = *state_;
    if (b.kinematic) {
        if (!b.hasTarget) b.targetPosition = position();
        b.targetRotation = rotation;
        b.hasTarget = true;
    } else {
        b.setObjectPose(toBt(position(), rotation), true);
    }
}

Vec3 Rigidbody::centerOfMass() const { return centerOfMass_; }

void Rigidbody::setCenterOfMass(Vec3 local) {
    if (state_) {
        // The world takes the new value over; the fields below are written here only when there is
        // no body.
        state_->world->setCenterOfMass(*state_, local);
        return;
    }
    centerOfMass_ = local;
    customCenterOfMass_ = true;
}

void Rigidbody::resetCenterOfMass() {
    if (!customCenterOfMass_) return;
    // Cleared before the rebuild, so that the rebuild already sees a body without a custom centre.
    customCenterOfMass_ = false;
    if (state_) state_->world->rebuild(*state_);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return state_ ? toGlm(state_->body->getCenterOfMassPosition()) : transform().transformPoint(centerOfMass_);
}

namespace {

// Gives the body to push, or null when there is none or it is kinematic. A sleeping body is woken
// first, since Bullet would not move it whatever force it gets.
btRigidBody* pushable(const std::unique_ptr<physics_detail::BodyState>& state) {
    if (!state || state->kinematic) return nullptr;
    btRigidBody* body = state->body.get();
    if (body->getActivationState() == ISLAND_SLEEPING) body->forceActivationState(DISABLE_DEACTIVATION);
    return body;
}

}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = pushable(state_);
    if (!body) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        // Multiplying by mass cancels Bullet's division by it: an acceleration of 10 on a mass of
        // 2 becomes a force of 20, which again accelerates the body by 10.
        case ForceMode::Acceleration: body->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(f * mass_); break;
    }
}

// Only the rotation is applied, so the object's scale does not change the strength of the force.
void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* body = pushable(state_);
    if (!body) return;
    const btVector3 f = toBt(force);
    // The arm starts at the centre of mass, not the object's origin. A force (0, 10, 0) with the
    // arm (2, 0, 0) also gives a torque of (0, 0, 20); with a zero arm it only pushes.
    const btVector3 arm = toBt(worldPoint) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body->applyForce(f, arm); break;
        case ForceMode::Acceleration: body->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body->applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: body->applyImpulse(f * mass_, arm); break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* body = pushable(state_);
    if (!body) return;
    const btVector3 t = toBt(torque);
    // Modes that ignore mass turn an angular acceleration into a torque through the inertia.
    auto throughInertia = [body](const btVector3& acceleration) {
        const btMatrix3x3& inverse = body->getInvInertiaTensorWorld();
        if (std::abs(inverse.determinant()) < 1e-12f) return btVector3(0, 0, 0);
        return inverse.inverse() * acceleration;
    };
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        case ForceMode::Acceleration: body->applyTorque(throughInertia(t)); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        // Needs no inertia, as the change is added to the velocity directly. The angular factor,
        // which Bullet's own torque calls also apply, must be multiplied in by hand, or axes with
        // a factor of 0 would start turning.
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor()); break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) { addTorque(rotation() * localTorque, mode); }

void Rigidbody::sleep() {
    if (!state_) return;
    btRigidBody& body = *state_->body;
    // Velocities are cleared so that the body does not resume its old motion when woken.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because Bullet's plain setActivationState is ignored while a body is in
    // DISABLE_DEACTIVATION, the state wakeUp leaves it in.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (!state_) return;
    state_->body->forceActivationState(DISABLE_DEACTIVATION);
    state_->body->setDeactivationTime(0);
}

bool Rigidbody::isSleeping() const { return state_ && state_->body->getActivationState() == ISLAND_SLEEPING; }

}  // namespace tarmac
