// Part of fast path "compound_mesh" (see compound_mesh.hpp): one member of a compound against
// the triangles of a mesh, as Bullet's convex-concave algorithm meets them (its box query, its
// manifold, one test per triangle near the member), with the exact triangle tests (fast path
// triangle_contacts) run directly on each triangle instead of through a triangle shape and an
// algorithm made and dropped per triangle. Triangles the exact tests do not settle, and every
// triangle without them, go to the general solver exactly as Bullet's algorithm hands them on.
#include "platform/physics/fast/compound_mesh.hpp"

namespace tarmac::physics_detail {
namespace {

// The general solver on one triangle, as Bullet's own convex-concave callback runs it.
[[gnu::noinline]] void solveGenerally(const MemberPass& pass, btVector3* triangle, int partId, int triangleIndex,
                                      const btCollisionObjectWrapper& mesh, btDispatcher& dispatcher,
                                      const btDispatcherInfo& info, btManifoldResult& result) {
    const btTransform& meshPose = mesh.getWorldTransform();
    btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
    shape.setMargin(pass.margin);
    const btCollisionObjectWrapper triangleWrap(&mesh, &shape, mesh.getCollisionObject(), meshPose, partId,
                                                triangleIndex);
    const btCollisionObjectWrapper* kept = pass.meshFirst ? result.getBody0Wrap() : result.getBody1Wrap();
    if (pass.meshFirst)
        result.setBody0Wrap(&triangleWrap);
    else
        result.setBody1Wrap(&triangleWrap);
    btCollisionAlgorithmConstructionInfo ci(&dispatcher, 0);
    ci.m_manifold = pass.manifold;
    runOnce(pass.fallback->CreateCollisionAlgorithm(ci, pass.convexWrap, &triangleWrap), dispatcher, pass.convexWrap,
            &triangleWrap, info, &result);
    if (pass.meshFirst)
        result.setBody0Wrap(kept);
    else
        result.setBody1Wrap(kept);
}

// The triangle tests and, for the triangles they leave open, the general solver; kept out of
// the visit of every triangle, most of which are beyond reach.
[[gnu::noinline]] void testNear(const MemberPass& pass, const TriangleNormals::Entry& plane, btVector3* triangle,
                                int partId, int triangleIndex, const btCollisionObjectWrapper& mesh,
                                btDispatcher& dispatcher, const btDispatcherInfo& info, btManifoldResult& result) {
    const TrianglePlane known{plane.normal, plane.longestEdge2};
    const TriangleFound found =
        findTriangleContacts(pass.convex, *pass.convexWrap->getCollisionShape(), pass.convexPose, triangle,
                             pass.margin + pass.threshold, plane.hasPlane ? &known : nullptr);
    if (found.kind != TriangleFound::Kind::Unsure) {
        reportTriangleContacts(found, mesh.getWorldTransform(), pass.margin, false, result);
        return;
    }
    solveGenerally(pass, triangle, partId, triangleIndex, mesh, dispatcher, info, result);
}

}  // namespace

void MemberPass::begin(const btCollisionObjectWrapper& convexShape, const btCollisionObjectWrapper& mesh,
                           const btTransform& meshInverse, const btManifoldResult& result, const btVector3* worldMin,
                           const btVector3* worldMax) {
    convexWrap = &convexShape;
    meshFirst = result.getBody0Internal() == mesh.getCollisionObject();
    margin = static_cast<const btConcaveShape*>(mesh.getCollisionShape())->getMargin();
    // The shape's pose in the mesh's frame. Track pieces lie at the world's origin, where it is
    // the shape's world pose (the products with an identity differ at most in the sign of a zero).
    const btTransform& meshPose = mesh.getWorldTransform();
    const bool meshAtOrigin = meshPose.getOrigin().isZero() && meshPose.getBasis() == btMatrix3x3::getIdentity();
    const btTransform convexInMesh =
        meshAtOrigin ? convexShape.getWorldTransform() : meshInverse * convexShape.getWorldTransform();
    // Its box there (at the origin, the world box the caller may have), widened as Bullet widens it.
    if (meshAtOrigin && worldMin && worldMax) {
        boxMin = *worldMin;
        boxMax = *worldMax;
    } else {
        convexShape.getCollisionShape()->getAabb(convexInMesh, boxMin, boxMax);
    }
    const btScalar extra = margin + result.m_closestPointDistanceThreshold;
    boxMin -= btVector3(extra, extra, extra);
    boxMax += btVector3(extra, extra, extra);
    // The same for every triangle of this pass: worked out once, not per triangle.
    convexPose =
        meshAtOrigin ? convexShape.getWorldTransform() : meshPose.inverseTimes(convexShape.getWorldTransform());
    threshold = manifold->getContactBreakingThreshold() + result.m_closestPointDistanceThreshold;
    // The shape as findTriangleContacts reads it, with the reach it gives the triangle tests.
    const btScalar reach = margin + threshold;
    if (convex == TriangleConvex::Capsule) {
        const auto& capsule = static_cast<const btCapsuleShape&>(*convexShape.getCollisionShape());
        coreReach = reach + capsule.getRadius();
        const btVector3 halfAxis = convexPose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        ends[0] = convexPose.getOrigin() + halfAxis;
        ends[1] = convexPose.getOrigin() - halfAxis;
    } else {
        const auto& box = static_cast<const btBoxShape&>(*convexShape.getCollisionShape());
        coreReach = reach + box.getMargin();
        coreHalf = box.getHalfExtentsWithoutMargin();
    }
}

void MemberPass::visit(btVector3* triangle, int partId, int triangleIndex, const btCollisionObjectWrapper& mesh,
                           btDispatcher& dispatcher, const btDispatcherInfo& info, btManifoldResult& result) const {
    // Contacts name the triangle, on whichever side of the pair the mesh is.
    if (meshFirst)
        result.setShapeIdentifiersA(partId, triangleIndex);
    else
        result.setShapeIdentifiersB(partId, triangleIndex);
    if (!triangleTests) {
        solveGenerally(*this, triangle, partId, triangleIndex, mesh, dispatcher, info, result);
        return;
    }
    // Most triangles near the shape's box are out of reach of its core.
    const TriangleNormals::Entry& plane = normals.find(triangle, triangleIndex);
    if (plane.hasPlane && beyondPlane(plane.normal, triangle[0])) return;

    testNear(*this, plane, triangle, partId, triangleIndex, mesh, dispatcher, info, result);
}

const TriangleNormals::Entry& TriangleNormals::fill(int slot, const btVector3* triangle) {
    Entry& entry = entries_[slot];
    for (int k = 0; k < 3; ++k) entry.vertices[k] = triangle[k];
    entry.hasPlane = triangleNormal(triangle[0], triangle[1], triangle[2], entry.normal, entry.longestEdge2);
    return entry;
}

}  // namespace tarmac::physics_detail
