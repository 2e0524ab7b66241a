// A capsule or a box against a triangle mesh: the work of Bullet's convex-concave algorithm
// (its box query of the mesh, its manifold, one test per triangle near the shape), with the
// exact triangle tests run directly on each triangle instead of through a triangle shape and
// an algorithm made and dropped per triangle. Triangles the exact tests do not settle go to the
// general solver exactly as before, so the contacts are the same as with Bullet's algorithm
// and our triangle algorithms.
#include <new>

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

        // The shape's box in the mesh's frame, widened as Bullet widens it.
        Visitor visitor(*this, *convexWrap, *meshWrap, dispatchInfo, *resultOut, mesh.getMargin());
        const btTransform convexInMesh = meshWrap->getWorldTransform().inverse() * convexWrap->getWorldTransform();
        convexWrap->getCollisionShape()->getAabb(convexInMesh, visitor.boxMin, visitor.boxMax);
        const btScalar extra = visitor.margin + resultOut->m_closestPointDistanceThreshold;
        visitor.boxMin -= btVector3(extra, extra, extra);
        visitor.boxMax += btVector3(extra, extra, extra);

        // The same for every triangle of this pass: worked out once, not per triangle.
        visitor.convexPose = meshWrap->getWorldTransform().inverseTimes(convexWrap->getWorldTransform());
        visitor.threshold = manifold_->getContactBreakingThreshold() + resultOut->m_closestPointDistanceThreshold;

        manifold_->setBodies(convexWrap->getCollisionObject(), meshWrap->getCollisionObject());
        mesh.processAllTriangles(&visitor, visitor.boxMin, visitor.boxMax);
        resultOut->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // no continuous collision for these pairs
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

private:
    struct Visitor final : btTriangleCallback {
        Visitor(ConvexMeshAlgorithm& algorithmRef, const btCollisionObjectWrapper& convex,
                const btCollisionObjectWrapper& mesh, const btDispatcherInfo& info, btManifoldResult& result,
                btScalar triangleMargin)
            : algorithm(algorithmRef),
              convexWrap(convex),
              meshWrap(mesh),
              dispatchInfo(info),
              resultOut(result),
              margin(triangleMargin) {}

        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
            if (!TestTriangleAgainstAabb2(triangle, boxMin, boxMax)) return;
            // Contacts name the triangle, on whichever side of the pair the mesh is.
            const bool meshFirst = resultOut.getBody0Internal() == meshWrap.getCollisionObject();
            if (meshFirst)
                resultOut.setShapeIdentifiersA(partId, triangleIndex);
            else
                resultOut.setShapeIdentifiersB(partId, triangleIndex);

            const btTransform& meshPose = meshWrap.getWorldTransform();
            const TriangleFound found = findTriangleContacts(algorithm.convex_, *convexWrap.getCollisionShape(),
                                                             convexPose, triangle, margin + threshold);
            if (found.kind != TriangleFound::Kind::Unsure) {
                reportTriangleContacts(found, meshPose, margin, false, resultOut);
                return;
            }
            // The general solver on this one triangle, as Bullet's own callback would run it.
            btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
            shape.setMargin(margin);
            const btCollisionObjectWrapper triangleWrap(&meshWrap, &shape, meshWrap.getCollisionObject(), meshPose,
                                                        partId, triangleIndex);
            const btCollisionObjectWrapper* kept = meshFirst ? resultOut.getBody0Wrap() : resultOut.getBody1Wrap();
            if (meshFirst)
                resultOut.setBody0Wrap(&triangleWrap);
            else
                resultOut.setBody1Wrap(&triangleWrap);
            btCollisionAlgorithmConstructionInfo ci(algorithm.m_dispatcher, 0);
            ci.m_manifold = algorithm.manifold_;
            if (btCollisionAlgorithm* general =
                    algorithm.fallback_->CreateCollisionAlgorithm(ci, &convexWrap, &triangleWrap)) {
                general->processCollision(&convexWrap, &triangleWrap, dispatchInfo, &resultOut);
                general->~btCollisionAlgorithm();
                algorithm.m_dispatcher->freeCollisionAlgorithm(general);
            }
            if (meshFirst)
                resultOut.setBody0Wrap(kept);
            else
                resultOut.setBody1Wrap(kept);
        }

        ConvexMeshAlgorithm& algorithm;
        const btCollisionObjectWrapper& convexWrap;
        const btCollisionObjectWrapper& meshWrap;
        const btDispatcherInfo& dispatchInfo;
        btManifoldResult& resultOut;
        btScalar margin;
        btTransform convexPose;  // the shape in the mesh's frame
        btScalar threshold = 0;  // contact reach beyond the margins
        btVector3 boxMin{0, 0, 0};
        btVector3 boxMax{0, 0, 0};
    };

    btPersistentManifold* manifold_;
    TriangleConvex convex_;
    bool swapped_;
    btCollisionAlgorithmCreateFunc* fallback_;
};

struct ConvexMeshCreateFunc final : btCollisionAlgorithmCreateFunc {
    ConvexMeshCreateFunc(TriangleConvex convexShape, bool swapped, btCollisionAlgorithmCreateFunc* fallbackFunc)
        : convex(convexShape), fallback(fallbackFunc) {
        m_swapped = swapped;
    }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        // Bullet's pool owns the memory; the dispatcher destroys and frees the algorithm.
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexMeshAlgorithm));
        return new (memory) ConvexMeshAlgorithm(ci, body0, body1, convex, m_swapped, fallback);
    }

    TriangleConvex convex;
    btCollisionAlgorithmCreateFunc* fallback;
};

}  // namespace

std::unique_ptr<btCollisionAlgorithmCreateFunc> makeConvexMeshCreateFunc(
    TriangleConvex convex, bool swapped, btCollisionAlgorithmCreateFunc* triangleFallback) {
    return std::make_unique<ConvexMeshCreateFunc>(convex, swapped, triangleFallback);
}

}  // namespace tarmac::physics_detail
