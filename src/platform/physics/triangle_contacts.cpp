// The capsule-triangle algorithm Bullet runs for each mesh triangle near a capsule, reporting
// into the persistent manifold the way Bullet's own sphere-triangle algorithm does.
#include <new>

#include "platform/physics/detail/triangle_contacts.hpp"

namespace tarmac::physics_detail {
namespace {

// Treats the capsule as a line segment with a radius: it finds the closest points between segment
// and triangle, then takes radius and margin off their distance. One class serves both body
// orders, with swapped_ telling which side is the capsule. Cases the closest-point routine cannot
// settle go to the fallback.
class CapsuleTriangleAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1, bool swapped, btCollisionAlgorithmCreateFunc* fallback)
        : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(ci.m_manifold), swapped_(swapped), fallback_(fallback) {
        // Closest-point queries come without a manifold.
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            ownManifold_ = true;
        }
    }

    // A manifold that was passed in belongs to the caller and is left alone.
    ~CapsuleTriangleAlgorithm() override {
        if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override {
        const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* triangleWrap = swapped_ ? body0 : body1;
        const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto& triangle = *static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
        // Must come before any contact is added, because addContactPoint writes into the manifold
        // set here. The fallback relies on it too.
        resultOut->setPersistentManifold(manifold_);

        // The capsule's axis in the triangle's frame.
        const btTransform& trianglePose = triangleWrap->getWorldTransform();
        // Working in the triangle's frame lets its vertices be used as they are; only the
        // capsule's two end points need transforming.
        const btTransform toTriangle = trianglePose.inverseTimes(capsuleWrap->getWorldTransform());
        // The half height leaves out the round caps. With half height 0.6 and radius 0.3 the
        // segment is 1.2 long and the whole capsule 1.8.
        const btVector3 halfAxis = toTriangle.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        const btVector3 p0 = toTriangle.getOrigin() + halfAxis;
        const btVector3 p1 = toTriangle.getOrigin() - halfAxis;
        const btScalar radius = capsule.getRadius();
        const btScalar margin = triangle.getMargin();
        const btScalar threshold = manifold_->getContactBreakingThreshold() + resultOut->m_closestPointDistanceThreshold;
        // The last argument is the greatest distance from the axis that still matters. Radius 0.3,
        // margin 0.04 and threshold 0.02 give 0.36, so contacts are also made across a small gap.
        const SegmentTriangleClosest closest = closestSegmentTriangle(
            p0, p1, triangle.m_vertices1[0], triangle.m_vertices1[1], triangle.m_vertices1[2], radius + margin + threshold);

        if (closest.kind == SegmentTriangleClosest::Kind::Unsure) {
            runFallback(body0, body1, dispatchInfo, resultOut);
        } else {
            for (int i = 0; i < closest.count; ++i) {
                const SegmentTriangleClosest::Pair& pair = closest.pairs[i];
                // Points from the triangle to the capsule's axis, on whichever side of the
                // triangle that axis lies. Dividing by the distance makes it unit length, and the
                // basis turns it into world space.
                const btVector3 normal = trianglePose.getBasis() * ((pair.onSegment - pair.onTriangle) / pair.distance);
                // Moves the point from the bare triangle out to the surface of its margin.
                const btVector3 onTriangle = trianglePose * pair.onTriangle + normal * margin;
                // Negative when the shapes overlap. Distance 0.32 with radius 0.3 and margin 0.04
                // gives -0.02. In the swapped case the point must lie on the capsule, and moving
                // by the depth puts it there: 0.04 - 0.02 = 0.02 from the triangle, which is 0.32
                // - 0.3.
                const btScalar depth = pair.distance - radius - margin;
                // The normal is reported on the second body, pointing towards the first.
                if (swapped_) resultOut->addContactPoint(-normal, onTriangle + normal * depth, depth);
                else resultOut->addContactPoint(normal, onTriangle, depth);
            }
        }
        // Drops points that no longer hold. A manifold from outside may collect contacts of many
        // triangles, so refreshing it is left to its owner.
        if (ownManifold_) resultOut->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        // A fraction of 1 means no impact before the end of the step, so this algorithm does not
        // cut motion short.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // Only an own manifold is listed; the owner of a passed one reports it, and listing it
        // here would count it twice.
        if (ownManifold_) manifolds.push_back(manifold_);
    }

private:
    // What Bullet would have done: its general convex algorithm, into the same manifold.
    void runFallback(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                     const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) {
        btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
        // Passing the manifold on keeps the general algorithm from asking for one of its own.
        ci.m_manifold = manifold_;
        btCollisionAlgorithm* general = fallback_->CreateCollisionAlgorithm(ci, body0, body1);
        // Without an algorithm this call simply adds no contacts.
        if (!general) return;
        general->processCollision(body0, body1, dispatchInfo, resultOut);
        // The memory comes from the dispatcher's pool, so the destructor is called by hand and the
        // block is then given back; delete would be wrong here.
        general->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(general);
    }

    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
    bool swapped_;
    btCollisionAlgorithmCreateFunc* fallback_;
};

// Makes the algorithm for one body order. Bullet asks it for an instance whenever such a pair
// needs one, and it hands its fallback on to each.
struct CapsuleTriangleCreateFunc final : btCollisionAlgorithmCreateFunc {
    CapsuleTriangleCreateFunc(bool swapped, btCollisionAlgorithmCreateFunc* fallbackFunc) : fallback(fallbackFunc) { m_swapped = swapped; }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        // Bullet's pool owns the memory; the dispatcher destroys and frees the algorithm.
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
        return new (memory) CapsuleTriangleAlgorithm(ci, body0, body1, m_swapped, fallback);
    }

    // Not owned: it is Bullet's own function, held by the base class of ContactConfiguration,
    // which is destroyed after the members that point to it.
    btCollisionAlgorithmCreateFunc* fallback;
};

}  // namespace

// The base class is named explicitly to get Bullet's own functions. A plain call would reach the
// overrides below, which return the very members being set up here.
ContactConfiguration::ContactConfiguration()
    : capsuleTriangle_(std::make_unique<CapsuleTriangleCreateFunc>(
          false, btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE))),
      triangleCapsule_(std::make_unique<CapsuleTriangleCreateFunc>(
          true, btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE))),
      capsuleTriangleClosest_(std::make_unique<CapsuleTriangleCreateFunc>(
          false, btDefaultCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE))),
      triangleCapsuleClosest_(std::make_unique<CapsuleTriangleCreateFunc>(
          true, btDefaultCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE))) {}

ContactConfiguration::~ContactConfiguration() = default;

// The types arrive in either order, so both are matched, each with the function built for that
// order. Other pairs keep Bullet's choice.
btCollisionAlgorithmCreateFunc* ContactConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) {
    if (proxyType0 == CAPSULE_SHAPE_PROXYTYPE && proxyType1 == TRIANGLE_SHAPE_PROXYTYPE) return capsuleTriangle_.get();
    if (proxyType0 == TRIANGLE_SHAPE_PROXYTYPE && proxyType1 == CAPSULE_SHAPE_PROXYTYPE) return triangleCapsule_.get();
    return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

// Kept apart from the collision functions because the fallback differs: these wrap Bullet's
// closest-point algorithms.
btCollisionAlgorithmCreateFunc* ContactConfiguration::getClosestPointsAlgorithmCreateFunc(int proxyType0, int proxyType1) {
    if (proxyType0 == CAPSULE_SHAPE_PROXYTYPE && proxyType1 == TRIANGLE_SHAPE_PROXYTYPE) return capsuleTriangleClosest_.get();
    if (proxyType0 == TRIANGLE_SHAPE_PROXYTYPE && proxyType1 == CAPSULE_SHAPE_PROXYTYPE) return triangleCapsuleClosest_.get();
    return btDefaultCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(proxyType0, proxyType1);
}

}  // namespace tarmac::physics_detail
