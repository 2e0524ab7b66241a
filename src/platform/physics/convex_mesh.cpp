// A capsule or a box against a triangle mesh: the work of Bullet's convex-concave algorithm
// (its box query of the mesh, its manifold, one test per triangle near the shape), with the
// exact triangle tests run directly on each triangle instead of through a triangle shape and
// an algorithm made and dropped per triangle. Triangles the exact tests do not settle go to the
// general solver exactly as before, so the contacts are the same as with Bullet's algorithm
// and our triangle algorithms.

#include "platform/physics/detail/triangle_contacts.hpp"

namespace tarmac::physics_detail {
namespace {

class ConvexMeshAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, TriangleConvex convex, bool swapped,
                        btCollisionAlgorithmCreateFunc* fallback)
        : btActivatingCollisionAlgorithm(ci, body0, body1),
          manifold_(m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject())),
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

        Visitor visitor(*meshWrap, *m_dispatcher, dispatchInfo, *resultOut);
        visitor.pass.convex = convex_;
        visitor.pass.manifold = manifold_;
        visitor.pass.fallback = fallback_;
        visitor.pass.begin(*convexWrap, *meshWrap, meshWrap->getWorldTransform().inverse(), *resultOut);

        manifold_->setBodies(convexWrap->getCollisionObject(), meshWrap->getCollisionObject());
        mesh.processAllTriangles(&visitor, visitor.pass.boxMin, visitor.pass.boxMax);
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
                btManifoldResult& result)
            : meshWrap(mesh), dispatcher(dispatcherRef), dispatchInfo(info), resultOut(result) {}

        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
            if (!TestTriangleAgainstAabb2(triangle, pass.boxMin, pass.boxMax)) return;
            pass.visit(triangle, partId, triangleIndex, meshWrap, dispatcher, dispatchInfo, resultOut);
        }

        const btCollisionObjectWrapper& meshWrap;
        btDispatcher& dispatcher;
        const btDispatcherInfo& dispatchInfo;
        btManifoldResult& resultOut;
        ConvexMeshPass pass;
    };

    btPersistentManifold* manifold_;
    TriangleConvex convex_;
    bool swapped_;
    btCollisionAlgorithmCreateFunc* fallback_;
};

using ConvexMeshCreateFunc = ConvexCreateFunc<ConvexMeshAlgorithm, TriangleConvex>;

}  // namespace

void ConvexMeshPass::begin(const btCollisionObjectWrapper& convexShape, const btCollisionObjectWrapper& mesh,
                           const btTransform& meshInverse, const btManifoldResult& result) {
    convexWrap = &convexShape;
    meshFirst = result.getBody0Internal() == mesh.getCollisionObject();
    margin = static_cast<const btConcaveShape*>(mesh.getCollisionShape())->getMargin();
    // The shape's pose in the mesh's frame. Track pieces lie at the world's origin, where it is
    // the shape's world pose (the products with an identity differ at most in the sign of a zero).
    const btTransform& meshPose = mesh.getWorldTransform();
    const bool meshAtOrigin = meshPose.getOrigin().isZero() && meshPose.getBasis() == btMatrix3x3::getIdentity();
    const btTransform convexInMesh =
        meshAtOrigin ? convexShape.getWorldTransform() : meshInverse * convexShape.getWorldTransform();
    // Its box there, widened as Bullet widens it.
    convexShape.getCollisionShape()->getAabb(convexInMesh, boxMin, boxMax);
    const btScalar extra = margin + result.m_closestPointDistanceThreshold;
    boxMin -= btVector3(extra, extra, extra);
    boxMax += btVector3(extra, extra, extra);
    // The same for every triangle of this pass: worked out once, not per triangle.
    convexPose = meshAtOrigin ? convexShape.getWorldTransform() : meshPose.inverseTimes(convexShape.getWorldTransform());
    threshold = manifold->getContactBreakingThreshold() + result.m_closestPointDistanceThreshold;
}

void ConvexMeshPass::visit(btVector3* triangle, int partId, int triangleIndex, const btCollisionObjectWrapper& mesh,
                           btDispatcher& dispatcher, const btDispatcherInfo& info, btManifoldResult& result) const {
    // Contacts name the triangle, on whichever side of the pair the mesh is.
    if (meshFirst)
        result.setShapeIdentifiersA(partId, triangleIndex);
    else
        result.setShapeIdentifiersB(partId, triangleIndex);

    const btTransform& meshPose = mesh.getWorldTransform();
    const TriangleFound found =
        findTriangleContacts(convex, *convexWrap->getCollisionShape(), convexPose, triangle, margin + threshold);
    if (found.kind != TriangleFound::Kind::Unsure) {
        reportTriangleContacts(found, meshPose, margin, false, result);
        return;
    }
    // The general solver on this one triangle, as Bullet's own callback would run it.
    btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
    shape.setMargin(margin);
    const btCollisionObjectWrapper triangleWrap(&mesh, &shape, mesh.getCollisionObject(), meshPose, partId,
                                                triangleIndex);
    const btCollisionObjectWrapper* kept = meshFirst ? result.getBody0Wrap() : result.getBody1Wrap();
    if (meshFirst)
        result.setBody0Wrap(&triangleWrap);
    else
        result.setBody1Wrap(&triangleWrap);
    btCollisionAlgorithmConstructionInfo ci(&dispatcher, 0);
    ci.m_manifold = manifold;
    runOnce(fallback->CreateCollisionAlgorithm(ci, convexWrap, &triangleWrap), dispatcher, convexWrap, &triangleWrap,
            info, &result);
    if (meshFirst)
        result.setBody0Wrap(kept);
    else
        result.setBody1Wrap(kept);
}

std::unique_ptr<btCollisionAlgorithmCreateFunc> makeConvexMeshCreateFunc(
    TriangleConvex convex, bool swapped, btCollisionAlgorithmCreateFunc* triangleFallback) {
    return std::make_unique<ConvexMeshCreateFunc>(convex, swapped, triangleFallback);
}

}  // namespace tarmac::physics_detail
