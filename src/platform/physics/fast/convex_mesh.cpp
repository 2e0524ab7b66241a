// A capsule or a box against a triangle mesh: the work of Bullet's convex-concave algorithm
// (its box query of the mesh, its manifold, one test per triangle near the shape), with the
// exact triangle tests run directly on each triangle instead of through a triangle shape and
// an algorithm made and dropped per triangle. Triangles the exact tests do not settle go to the
// general solver exactly as before, so the contacts are the same as with Bullet's algorithm
// and our triangle algorithms. The mesh's triangles near the shape come from a MeshLeafCache,
// the same ones in the same order as the mesh's tree would report.

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

#include "platform/physics/fast/mesh_leaf_cache.hpp"
#include "platform/physics/fast/triangle_contacts.hpp"

namespace tarmac::physics_detail {
namespace {

class ConvexMeshAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, TriangleConvex convex, bool swapped,
                        btCollisionAlgorithmCreateFunc* fallback)
        : btActivatingCollisionAlgorithm(ci, body0, body1),
          manifold_(m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject())),
          pass_(std::make_unique<ConvexMeshPass>()),
          leaves_(std::make_unique<MeshLeafCache>()),
          convex_(convex),
          swapped_(swapped),
          fallback_(fallback) {}

    ~ConvexMeshAlgorithm() override {
        m_dispatcher->clearManifold(manifold_);
        m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override {
        const btCollisionObjectWrapper* convexWrap = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* meshWrap = swapped_ ? body0 : body1;
        const auto& mesh = *static_cast<const btConcaveShape*>(meshWrap->getCollisionShape());
        resultOut->setPersistentManifold(manifold_);

        Visitor visitor(*meshWrap, *m_dispatcher, dispatchInfo, *resultOut, *pass_);
        visitor.pass.convex = convex_;
        visitor.pass.manifold = manifold_;
        visitor.pass.fallback = fallback_;
        visitor.pass.begin(*convexWrap, *meshWrap, meshWrap->getWorldTransform().inverse(), *resultOut);

        manifold_->setBodies(convexWrap->getCollisionObject(), meshWrap->getCollisionObject());
        leaves_->processAllTriangles(mesh, visitor, visitor.pass.boxMin, visitor.pass.boxMax);
        resultOut->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // no continuous collision for these pairs
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

private:
    struct Visitor final : btTriangleCallback {
        Visitor(const btCollisionObjectWrapper& mesh, btDispatcher& dispatcherRef, const btDispatcherInfo& info,
                btManifoldResult& result, ConvexMeshPass& passRef)
            : meshWrap(mesh), dispatcher(dispatcherRef), dispatchInfo(info), resultOut(result), pass(passRef) {}

        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
            if (!TestTriangleAgainstAabb2(triangle, pass.boxMin, pass.boxMax)) return;
            pass.visit(triangle, partId, triangleIndex, meshWrap, dispatcher, dispatchInfo, resultOut);
        }

        const btCollisionObjectWrapper& meshWrap;
        btDispatcher& dispatcher;
        const btDispatcherInfo& dispatchInfo;
        btManifoldResult& resultOut;
        ConvexMeshPass& pass;
    };

    btPersistentManifold* manifold_;
    // Kept with the algorithm so that its triangle normals carry over to the next step.
    std::unique_ptr<ConvexMeshPass> pass_;
    // The mesh's triangles near the shape, kept between steps instead of walking its tree.
    std::unique_ptr<MeshLeafCache> leaves_;
    TriangleConvex convex_;
    bool swapped_;
    btCollisionAlgorithmCreateFunc* fallback_;
};

// The triangle tests and, for the triangles they leave open, the general solver; kept out of
// the visit of every triangle, most of which are beyond reach.
[[gnu::noinline]] void testNear(const ConvexMeshPass& pass, const TriangleNormals::Entry& plane, btVector3* triangle,
                                int partId, int triangleIndex, const btCollisionObjectWrapper& mesh,
                                btDispatcher& dispatcher, const btDispatcherInfo& info, btManifoldResult& result) {
    const btTransform& meshPose = mesh.getWorldTransform();
    const TrianglePlane known{plane.normal, plane.longestEdge2};
    const TriangleFound found =
        findTriangleContacts(pass.convex, *pass.convexWrap->getCollisionShape(), pass.convexPose, triangle,
                             pass.margin + pass.threshold, plane.hasPlane ? &known : nullptr);
    if (found.kind != TriangleFound::Kind::Unsure) {
        reportTriangleContacts(found, meshPose, pass.margin, false, result);
        return;
    }
    // The general solver on this one triangle, as Bullet's own callback would run it.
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

using ConvexMeshCreateFunc = ConvexCreateFunc<ConvexMeshAlgorithm, TriangleConvex>;

// The algorithm lives in the dispatcher's pool, whose blocks hold Bullet's convex-concave algorithm.
static_assert(sizeof(ConvexMeshAlgorithm) <= sizeof(btConvexConcaveCollisionAlgorithm));

}  // namespace

void ConvexMeshPass::begin(const btCollisionObjectWrapper& convexShape, const btCollisionObjectWrapper& mesh,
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

void ConvexMeshPass::visit(btVector3* triangle, int partId, int triangleIndex, const btCollisionObjectWrapper& mesh,
                           btDispatcher& dispatcher, const btDispatcherInfo& info, btManifoldResult& result) const {
    // Contacts name the triangle, on whichever side of the pair the mesh is.
    if (meshFirst)
        result.setShapeIdentifiersA(partId, triangleIndex);
    else
        result.setShapeIdentifiersB(partId, triangleIndex);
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

std::unique_ptr<btCollisionAlgorithmCreateFunc> makeConvexMeshCreateFunc(
    TriangleConvex convex, bool swapped, btCollisionAlgorithmCreateFunc* triangleFallback) {
    return std::make_unique<ConvexMeshCreateFunc>(convex, swapped, triangleFallback);
}

}  // namespace tarmac::physics_detail
