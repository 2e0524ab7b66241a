#pragma once
// The physics world (on Bullet): rigid bodies, colliders, the layer collision matrix, ray
// casts and overlap queries, triggers and contacts.
//
//   PhysicsWorld& physics = PhysicsWorld::install(engine);   // before the scene is built
//   if (auto hit = physics.raycast(origin, down, 0.2f, groundMask)) use(hit->distance, hit->tag());
//
// Each physics step advances the world by exactly the step duration (one solver step), then
// reports trigger enter/exit and collision enter to the components of both objects (and of
// the rigid bodies' objects, when those differ). Queries see the world as it is at the
// moment of the call: a disabled collider or deactivated object is gone at once.
//
// The world runs on stock Bullet with the fast paths of fast_paths.hpp in place of some of its
// steps: all of them unless the world is given other settings or the environment turns some off.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/layer_mask.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/fast_paths.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace tarmac {

class Collider;

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld(Engine& engine, const PhysicsFastPaths& fastPaths);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Gives the engine a physics world and returns it; colliders and bodies already in the
    // scene join it. The first form has every fast path the environment leaves on
    // (PhysicsFastPaths::fromEnvironment), the second exactly those asked for.
    static PhysicsWorld& install(Engine& engine);
    static PhysicsWorld& install(Engine& engine, const PhysicsFastPaths& fastPaths);
    // The engine's physics world, or nullptr.
    static PhysicsWorld* of(Engine& engine) { return engine.service<PhysicsWorld>(); }

    const PhysicsFastPaths& fastPaths() const;

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // Whether colliders on layers a and b touch (both ways). Default: every pair does.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // The nearest collider on a layer of `mask` hit by the ray; triggers only when asked.
    // `direction` need not be of unit length. Allocates nothing.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask = LayerMask::all(), bool hitTriggers = false) const;
    // The nearest collider met by a sphere swept along the ray.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         LayerMask mask = LayerMask::all(), bool hitTriggers = false) const;
    // Fills `out` (cleared first) with every collider on a layer of `mask` that overlaps the
    // box, each once; returns how many.
    std::size_t overlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, LayerMask mask,
                           std::vector<Collider*>& out, bool hitTriggers = false) const;

    void physicsStep(Engine& engine, float dt) override;

    physics_detail::WorldImpl& impl() const { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace tarmac
