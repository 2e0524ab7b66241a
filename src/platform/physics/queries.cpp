// Ray casts, sphere casts and box overlaps, through Bullet's queries; the ray cast goes to the
// ray index instead where the world has it. The ray cast is on the hot path (several per car
// and step): it allocates nothing and looks nothing up by name.
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/fast/ray_index.hpp"
#include "platform/physics/physics_world.hpp"

namespace tarmac {
namespace {

using physics_detail::ColliderLink;
using physics_detail::ObjectRecord;
using physics_detail::recordOf;
using physics_detail::toBt;
using physics_detail::toGlm;

// Far enough for any track, near enough for float precision.
constexpr float kLongestCast = 1.0e5f;

const ObjectRecord* recordOfProxy(const btBroadphaseProxy* proxy) {
    return recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Quick test on the whole object (a compound carries the layers of all its colliders).
bool objectWanted(const ObjectRecord* r, std::uint32_t mask, bool hitTriggers) {
    // A cheap filter before any shape is tested: one shared bit between the object's layers and
    // the mask is enough to let it through, so the exact collider still has to be checked at the
    // hit.
    return r && (hitTriggers || !r->trigger) && (r->layerBits & mask) != 0;
}

// The collider behind a hit shape, if it is one the query asked for.
const ColliderLink* wantedLink(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info, std::uint32_t mask) {
    const ObjectRecord* r = recordOf(object);
    if (!r) return nullptr;
    // Bullet names a compound's child in the triangle index of the shape info.
    const ColliderLink* l = r->linkAt(info ? info->m_triangleIndex : -1);
    // Passing objectWanted is not enough for a compound. With children on bits 0x08 and 0x20 the
    // object carries 0x28, so a query for 0x08 lets it in, yet a hit on the 0x20 child must be
    // refused here.
    return l && (l->layerBit & mask) != 0 ? l : nullptr;
}

// The nearest wanted collider along a ray, from Bullet's rayTest.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(std::uint32_t mask, bool hitTriggers) : mask_(mask), hitTriggers_(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return objectWanted(recordOfProxy(proxy), mask_, hitTriggers_); }

    // The return value tells Bullet how far along the ray it still has to look. A refused hit
    // returns the old fraction, so an unwanted collider does not hide a wanted one behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const ColliderLink* l = wantedLink(r.m_collisionObject, r.m_localShapeInfo, mask_);
        if (!l) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        link = l;
        // Bullet may report the normal in the object's own axes. Only the rotation is applied,
        // since a direction has no position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const ColliderLink* link = nullptr;
    btVector3 normal{0, 0, 0};

private:
    std::uint32_t mask_;
    bool hitTriggers_;
};

// The counterpart of ClosestRay for a swept shape. It also keeps the contact point, which cannot
// be worked out from the travelled distance alone because the shape touches with its surface and
// not its centre.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(std::uint32_t mask, bool hitTriggers) : mask_(mask), hitTriggers_(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return objectWanted(recordOfProxy(proxy), mask_, hitTriggers_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const ColliderLink* l = wantedLink(r.m_hitCollisionObject, r.m_localShapeInfo, mask_);
        if (!l) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        link = l;
        point = r.m_hitPointLocal;  // Bullet reports it in world space
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const ColliderLink* link = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};

private:
    std::uint32_t mask_;
    bool hitTriggers_;
};

// Collects colliders from contact points. One collider can produce several points, and a compound
// can produce points for several colliders.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject& query, std::uint32_t mask, bool hitTriggers, std::vector<Collider*>& out)
        : query_(query), mask_(mask), hitTriggers_(hitTriggers), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return objectWanted(recordOfProxy(proxy), mask_, hitTriggers_); }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (p.getDistance() > 0) return 0;  // near, not overlapping
        // Bullet may pass the query object on either side, so the other side is found by comparing
        // addresses.
        const bool queryFirst = w0->getCollisionObject() == &query_;
        const btCollisionObject* other = queryFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        // Puts the other side's index into the triangle slot, which is where wantedLink looks for
        // a compound's child.
        btCollisionWorld::LocalShapeInfo info{-1, queryFirst ? index1 : index0};
        const ColliderLink* l = wantedLink(other, &info, mask_);
        // The linear search keeps each collider in the list once, however many contact points it
        // has.
        if (l && std::find(out_.begin(), out_.end(), l->collider) == out_.end()) out_.push_back(l->collider);
        return 0;
    }

private:
    const btCollisionObject& query_;
    std::uint32_t mask_;
    bool hitTriggers_;
    std::vector<Collider*>& out_;
};

RaycastHit makeHit(const ColliderLink& l, float distance, Vec3 point, Vec3 normal) {
    RaycastHit hit;
    hit.distance = distance;
    hit.point = point;
    const float n = glm::length(normal);
    // A zero normal is passed on as it is, since dividing by its length would give NaN.
    hit.normal = n > 0 ? normal / n : normal;
    hit.collider = l.collider;
    hit.object = &l.collider->object();
    // A collider that belongs to no body yields a null rigidbody.
    hit.rigidbody = l.body ? l.body->component : nullptr;
    return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool hitTriggers) const {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away too, along with a zero direction
    // and a distance of zero or less.
    if (!(length > 1e-12f) || !(maxDistance > 0)) return std::nullopt;
    // A ray from nowhere (a body that has flown off to infinity) meets nothing.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z) || !std::isfinite(length)) return std::nullopt;
    const Vec3 unit = direction / length;
    // Also makes an infinite maxDistance usable, as the end point of the ray must be finite.
    const float reach = std::min(maxDistance, kLongestCast);
    if (physics_detail::RayIndex* rays = impl_->rayIndex()) {
        physics_detail::RayResult ray;
        if (!rays->cast(impl_->links(), toBt(origin), toBt(unit), reach, mask.value, hitTriggers, ray)) return std::nullopt;
        // The index measures along the unit direction, so its distance is used as it stands,
        // without scaling by reach.
        return makeHit(*ray.link, ray.distance, origin + unit * ray.distance, toGlm(ray.normal));
    }
    // rayTest picks its candidates by their broadphase boxes, so these are brought up to date
    // first.
    impl_->freshenBoxes();
    ClosestRay closest(mask.value, hitTriggers);
    impl_->dynamics().rayTest(toBt(origin), toBt(origin + unit * reach), closest);
    if (!closest.link) return std::nullopt;
    // Bullet gives the hit as a fraction of the segment. With direction (0, 0, -4) and maxDistance
    // 10, the unit direction is (0, 0, -1) and reach is 10, so a fraction of 0.25 means a distance
    // of 2.5.
    const float distance = closest.m_closestHitFraction * reach;
    return makeHit(*closest.link, distance, origin + unit * distance, toGlm(closest.normal));
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                                                   bool hitTriggers) const {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    const Vec3 unit = direction / length;
    const float reach = std::min(maxDistance, kLongestCast);
    impl_->freshenBoxes();
    btSphereShape sphere(radius);
    ClosestSweep sweep(mask.value, hitTriggers);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + unit * reach));
    impl_->dynamics().convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.link) return std::nullopt;
    // The distance is how far the centre travels before the sphere touches, while the point lies
    // on the surface that was hit. A sphere of radius 0.5 dropped from height 3 onto a floor at 0
    // reports distance 2.5 and a point at height 0.
    return makeHit(*sweep.link, sweep.m_closestHitFraction * reach, toGlm(sweep.point), toGlm(sweep.normal));
}

std::size_t PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, LayerMask mask, std::vector<Collider*>& out,
                                     bool hitTriggers) const {
    out.clear();
    impl_->freshenBoxes();
    // Accepts negative and flat extents: (2, 0, -1) becomes (2, 0.0001, 1).
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(toBt(half));
    // Bullet takes the margin out of the box's core, so it must stay below the smallest half
    // extent. A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards it is 0.04.
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    btCollisionObject& query = impl_->queryObject();
    query.setCollisionShape(&box);
    query.setWorldTransform(toBt(center, glm::normalize(orientation)));
    Overlaps overlaps(query, mask.value, hitTriggers, out);
    impl_->dynamics().contactTest(&query, overlaps);
    // The query object outlives this call but the box is on the stack, so the pointer must be
    // cleared before returning.
    query.setCollisionShape(nullptr);
    return out.size();
}

}  // namespace tarmac
