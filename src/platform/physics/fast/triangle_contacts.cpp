// Fast path "triangle_contacts" (see triangle_contacts.hpp): the capsule-triangle and
// box-triangle algorithms Bullet runs for each mesh triangle near a capsule or a box, reporting
// into the persistent manifold the way Bullet's own sphere-triangle algorithm does.
#include "platform/physics/fast/triangle_contacts.hpp"

#include <new>

namespace tarmac::physics_detail {
namespace {

using Convex = TriangleConvex;
using Found = TriangleFound;

// Treats the capsule as its core segment in the triangle's frame and leaves the distances to
// closestSegmentTriangle. The radius goes into convexMargin, and reportTriangleContacts takes it
// off again. `pose` and `triangle` must share one frame, and the points come back in it.
Found findCapsule(const btCapsuleShape& capsule, const btTransform& pose, const btVector3* triangle, btScalar reach,
                  const TrianglePlane* plane) {
    Found found;
    found.convexMargin = capsule.getRadius();
    // The half height covers the straight part only, without the round caps, so p0 and p1 are the
    // centres of the two end spheres.
    const btVector3 halfAxis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btVector3 p0 = pose.getOrigin() + halfAxis;
    const btVector3 p1 = pose.getOrigin() - halfAxis;
    // Distances are measured from the core, so the search must go further by the radius: with
    // radius 0.5 and reach 0.06, a core up to 0.56 away still counts.
    const btScalar coreReach = reach + found.convexMargin;
    // A ready plane saves working out the normal, but it must come from these corners in this
    // order, because the inside tests depend on its direction. Without one, a triangle with next
    // to no area comes back as Unsure.
    const SegmentTriangleClosest closest =
        plane ? closestSegmentTriangle(p0, p1, triangle[0], triangle[1], triangle[2], *plane, coreReach)
              : closestSegmentTriangle(p0, p1, triangle[0], triangle[1], triangle[2], coreReach);
    if (closest.kind == SegmentTriangleClosest::Kind::Unsure) found.kind = Found::Kind::Unsure;
    if (closest.kind != SegmentTriangleClosest::Kind::Separated) return found;
    found.kind = Found::Kind::Contacts;
    // Two points come when both ends lie over the face and within reach, which holds a lying
    // capsule at both ends; otherwise there is one.
    found.count = closest.count;
    for (int i = 0; i < closest.count; ++i) {
        const SegmentTriangleClosest::Pair& pair = closest.pairs[i];
        // The division is sound because Separated is returned only for distances above a small
        // fraction of the longest edge. The normal runs from the triangle to the capsule,
        // whichever side it is on.
        found.points[i] = {(pair.onSegment - pair.onTriangle) / pair.distance, pair.onTriangle, pair.distance};
    }
    return found;
}

Found findBox(const btBoxShape& box, const btTransform& pose, const btVector3* triangle, btScalar reach,
              const TrianglePlane* plane) {
    Found found;
    found.convexMargin = box.getMargin();
    const btVector3& core = box.getHalfExtentsWithoutMargin();
    const btScalar coreReach = reach + found.convexMargin;
    const BoxTriangleClosest closest =
        plane ? closestBoxTriangle(pose, core, triangle[0], triangle[1], triangle[2], *plane, coreReach)
              : closestBoxTriangle(pose, core, triangle[0], triangle[1], triangle[2], coreReach);
    if (closest.kind == BoxTriangleClosest::Kind::Unsure) found.kind = Found::Kind::Unsure;
    if (closest.kind != BoxTriangleClosest::Kind::Separated) return found;
    found.kind = Found::Kind::Contacts;
    found.count = closest.count;
    for (int i = 0; i < closest.count; ++i)
        found.points[i] = {closest.normal, closest.corners[i].onTriangle, closest.corners[i].distance};
    return found;
}

// Makes a capsule's or a box's algorithm against triangles in the dispatcher's pool, which owns
// the memory; the dispatcher destroys and frees it. `Algorithm` is made from the construction
// info, the two bodies, the convex shape's kind, whether the triangles come first, and the
// general solver for the cases its own tests do not settle.
template <class Algorithm, class Convex>
struct ConvexCreateFunc final : btCollisionAlgorithmCreateFunc {
    ConvexCreateFunc(Convex convexShape, bool swapped, btCollisionAlgorithmCreateFunc* fallbackFunc)
        : convex(convexShape), fallback(fallbackFunc) {
        m_swapped = swapped;
    }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
        return new (memory) Algorithm(ci, body0, body1, convex, m_swapped, fallback);
    }

    Convex convex;
    // Not owned: it must outlive this object and the algorithms made from it, which keep the same
    // pointer.
    btCollisionAlgorithmCreateFunc* fallback;
};

class TriangleContactAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    TriangleContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1, Convex convex, bool swapped,
                             btCollisionAlgorithmCreateFunc* fallback)
        : btActivatingCollisionAlgorithm(ci, body0, body1),
          dispatcher_(*ci.m_dispatcher1),
          manifold_(ci.m_manifold),
          convex_(convex),
          swapped_(swapped),
          fallback_(fallback) {
        // Closest-point queries come without a manifold.
        if (!manifold_) {
            // Made here, the manifold belongs to this algorithm, which must then release, refresh
            // and list it itself.
            manifold_ = dispatcher_.getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            ownManifold_ = true;
        }
    }

    ~TriangleContactAlgorithm() override {
        if (ownManifold_) dispatcher_.releaseManifold(manifold_);
    }

    // Finds the contacts in the triangle's frame, then either reports them or hands the pair to
    // the general solver. The manifold is set on the result first because both ways write into it.
    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override {
        const btCollisionObjectWrapper* convexWrap = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* triangleWrap = swapped_ ? body0 : body1;
        const auto& triangle = *static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
        resultOut->setPersistentManifold(manifold_);

        const btTransform& trianglePose = triangleWrap->getWorldTransform();
        // With the convex shape moved into the triangle's frame, the corners can be used as
        // stored; reportTriangleContacts takes the results back to world space.
        const btTransform convexPose = trianglePose.inverseTimes(convexWrap->getWorldTransform());
        const btScalar margin = triangle.getMargin();
        const btScalar threshold =
            manifold_->getContactBreakingThreshold() + resultOut->m_closestPointDistanceThreshold;
        // With margin 0.04 and threshold 0.02 this is 0.06, so the furthest contact found has a
        // depth of 0.02, just the threshold.
        const btScalar reach = margin + threshold;  // beyond the convex shape's own margin
        const Found found =
            findTriangleContacts(convex_, *convexWrap->getCollisionShape(), convexPose, triangle.m_vertices1, reach);
        if (found.kind == Found::Kind::Unsure)
            runFallback(body0, body1, dispatchInfo, resultOut);
        else
            reportTriangleContacts(found, trianglePose, margin, swapped_, *resultOut);
        // A borrowed manifold may gather points from several triangles, so refreshing it is left
        // to its owner.
        if (ownManifold_) resultOut->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 means no impact before the end of the step.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (ownManifold_) manifolds.push_back(manifold_);
    }

private:
    // What Bullet would have done: its general convex algorithm, into the same manifold.
    void runFallback(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                     const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) {
        btCollisionAlgorithmConstructionInfo ci(&dispatcher_, 0);
        // Without this the general algorithm would use a manifold of its own, and its contacts
        // would be lost when runOnce destroys it.
        ci.m_manifold = manifold_;
        runOnce(fallback_->CreateCollisionAlgorithm(ci, body0, body1), dispatcher_, body0, body1, dispatchInfo,
                resultOut);
    }

    btDispatcher& dispatcher_;
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
    Convex convex_;
    bool swapped_;
    btCollisionAlgorithmCreateFunc* fallback_;
};

using TriangleContactCreateFunc = ConvexCreateFunc<TriangleContactAlgorithm, Convex>;

}  // namespace

std::unique_ptr<btCollisionAlgorithmCreateFunc> makeTriangleContactCreateFunc(TriangleConvex convex, bool swapped,
                                                                              btCollisionAlgorithmCreateFunc* fallback) {
    return std::make_unique<TriangleContactCreateFunc>(convex, swapped, fallback);
}

// Takes over `algorithm`, which must come from this dispatcher's pool and not be used afterwards.
// Null does nothing. The destructor is called by hand, and before the memory goes back, since the
// pool only frees it.
void runOnce(btCollisionAlgorithm* algorithm, btDispatcher& dispatcher, const btCollisionObjectWrapper* body0,
             const btCollisionObjectWrapper* body1, const btDispatcherInfo& info, btManifoldResult* result) {
    if (!algorithm) return;
    algorithm->processCollision(body0, body1, info, result);
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
}

// The casts are unchecked, so `convex` must match the real type of `shape`. `reach` leaves out the
// shape's own margin, which is added by the function chosen; `plane` may be null.
Found findTriangleContacts(Convex convex, const btCollisionShape& shape, const btTransform& pose,
                           const btVector3* triangle, btScalar reach, const TrianglePlane* plane) {
    return convex == Convex::Capsule
               ? findCapsule(static_cast<const btCapsuleShape&>(shape), pose, triangle, reach, plane)
               : findBox(static_cast<const btBoxShape&>(shape), pose, triangle, reach, plane);
}

void reportTriangleContacts(const Found& found, const btTransform& trianglePose, btScalar margin, bool swapped,
                            btManifoldResult& resultOut) {
    // Only the count is looked at here, not the kind, so a result without contacts must have a
    // count of zero.
    for (int i = 0; i < found.count; ++i) {
        const Found::Point& p = found.points[i];
        const btVector3 normal = trianglePose.getBasis() * p.normal;
        const btVector3 onTriangle = trianglePose * p.onTriangle + normal * margin;
        // Negative when the shapes overlap: a core distance of 0.52 with radius 0.5 and margin
        // 0.04 gives -0.02. In the swapped case, moving the point by this depth takes it from 0.04
        // to 0.02 above the triangle, which is the convex shape's surface.
        const btScalar depth = p.distance - found.convexMargin - margin;
        // The normal is reported on the second body, pointing towards the first.
        if (swapped)
            resultOut.addContactPoint(-normal, onTriangle + normal * depth, depth);
        else
            resultOut.addContactPoint(normal, onTriangle, depth);
    }
}

}  // namespace tarmac::physics_detail
