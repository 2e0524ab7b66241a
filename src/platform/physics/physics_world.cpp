/*
 * Registers the physics world as an engine service and holds its global settings, gravity and the
 * matrix of colliding layers. Installing creates the world first and then attaches what is already
 * active in the scene. Setters store the value in the implementation object before passing the
 * change on, and the getters read that stored value. Each engine step is handed straight to the
 * implementation.
 */
#include "platform/physics/physics_world.hpp"

#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace tarmac {

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsFastPaths& fastPaths)
    : impl_(std::make_unique<physics_detail::WorldImpl>(engine, *this, fastPaths)) {}

// Defined here because the header only declares WorldImpl, and unique_ptr needs the complete type
// to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    return install(engine, PhysicsFastPaths::fromEnvironment(engine.log()));
}

PhysicsWorld& PhysicsWorld::install(Engine& engine, const PhysicsFastPaths& fastPaths) {
    PhysicsWorld& world = engine.provide(std::make_unique<PhysicsWorld>(engine, fastPaths));
    // Objects that came to life before the world existed join it now: bodies first, so that
    // their colliders go straight into them.
    for (Rigidbody* rb : engine.scene().findComponents<Rigidbody>())
        if (rb->isActiveAndEnabled()) world.impl_->attach(*rb);
    for (Collider* c : engine.scene().findComponents<Collider>())
        if (c->isActiveAndEnabled()) world.impl_->attach(*c);
    return world;
}

const PhysicsFastPaths& PhysicsWorld::fastPaths() const { return impl_->fastPaths; }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 gravity) {
    impl_->gravity = gravity;
    impl_->dynamics().setGravity(physics_detail::toBt(gravity));
    // In Bullet a body carries a gravity of its own, so the bodies are updated as well as the
    // world.
    for (physics_detail::BodyState* b : impl_->bodies()) impl_->applyGravity(*b);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        impl_->log.warning("setLayerCollision: layers run from 0 to 31, not " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // An unchanged pair stops here, so layersChanged runs only when a bit really flips.
    if (layersCollide(a, b) == collide) return;
    auto set = [&](int row, int column) {
        std::uint32_t& bits = impl_->layerRows[static_cast<std::size_t>(row)];
        if (collide) bits |= 1u << column;
        else bits &= ~(1u << column);
    };
    set(a, b);
    set(b, a);
    impl_->layersChanged();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // Beyond 0 to 31 the row index and the shift would both be out of range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerRows[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::physicsStep(Engine&, float dt) { impl_->step(dt); }

}  // namespace tarmac
