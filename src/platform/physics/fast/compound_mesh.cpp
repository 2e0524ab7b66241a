// Fast path "compound_mesh" (see compound_mesh.hpp): a compound of capsules and boxes against a
// triangle mesh in one query of the mesh's tree. Bullet's compound algorithm runs one
// convex-concave algorithm per member, and each of those queries the mesh's tree with the
// member's box. Here the tree is queried once with the union of the members' boxes and each
// triangle reported goes to every member whose own box it meets, in the order the tree reports
// them: exactly the triangles, in the order, that the member's own query would have handed on
// (member_pass.cpp meets them as Bullet's convex-concave algorithm would). Everything else is done as Bullet's compound algorithm does it: every member gets a manifold
// with the pair, loses it when its box and the mesh's part and gets a new one when they meet
// again, kept contacts are refreshed before and after the pass, and contacts name the member on
// the compound's side and the triangle on the mesh's.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <memory>
#include <new>
#include <optional>

#include "platform/physics/fast/compound_mesh.hpp"

namespace tarmac::physics_detail {
namespace {

struct Solvers {
    btCollisionAlgorithmCreateFunc* bulletCompound;  // for compounds with other members
    btCollisionAlgorithmCreateFunc* boxTriangle;
    btCollisionAlgorithmCreateFunc* capsuleTriangle;
    bool triangleTests;
};

bool servedByOnePass(const btCompoundShape& compound) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const int type = compound.getChildShape(i)->getShapeType();
        if (type != BOX_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return false;
    }
    return true;
}

// One member of the compound; the manifold is there while Bullet would hold an algorithm for it.
struct Member {
    btPersistentManifold* manifold = nullptr;
    // This step's:
    btTransform worldPose;
    btVector3 worldMin;  // the member's box at worldPose
    btVector3 worldMax;
    btTransform preTransform;
    std::optional<btCollisionObjectWrapper> wrap;
    MemberPass pass;
    bool meetsMesh = false;  // the member's box meets the mesh's box
};

class CompoundMeshAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CompoundMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, bool swapped, const Solvers& solvers)
        : btActivatingCollisionAlgorithm(ci, body0, body1),
          dispatcher_(*ci.m_dispatcher1),
          sharedManifold_(ci.m_manifold),
          swapped_(swapped),
          solvers_(solvers) {
        revision_ = compoundOf(body0, body1).getUpdateRevision();
        build(body0, body1);
    }

    ~CompoundMeshAlgorithm() override { drop(); }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override {
        // New, removed or replaced members: start again, as Bullet does.
        const btCompoundShape& compound = compoundOf(body0, body1);
        if (compound.getUpdateRevision() != revision_) {
            drop();
            build(body0, body1);
            revision_ = compound.getUpdateRevision();
        }
        if (bullet_) {
            bullet_->processCollision(body0, body1, dispatchInfo, resultOut);
            return;
        }
        if (count_ == 0) return;
        const btCollisionObjectWrapper& compoundWrap = swapped_ ? *body1 : *body0;
        const btCollisionObjectWrapper& meshWrap = swapped_ ? *body0 : *body1;

        // Contacts kept from the last step are brought to where the bodies are now.
        for (int i = 0; i < count_; ++i) {
            btPersistentManifold* manifold = members_[i].manifold;
            if (!manifold || manifold->getNumContacts() == 0) continue;
            resultOut->setPersistentManifold(manifold);
            resultOut->refreshContactPoints();
            resultOut->setPersistentManifold(nullptr);
        }

        btVector3 meshMin;
        btVector3 meshMax;
        meshWrap.getCollisionShape()->getAabb(meshWrap.getWorldTransform(), meshMin, meshMax);
        if (resultOut->m_closestPointDistanceThreshold > 0)
            closestPoints(compoundWrap, meshWrap, meshMin, meshMax, dispatchInfo, resultOut);
        else
            contacts(compoundWrap, meshWrap, meshMin, meshMax, dispatchInfo, resultOut);

        // Members whose box has left the mesh's lose their manifold, as Bullet drops their algorithm.
        for (int i = 0; i < count_; ++i) {
            Member& m = members_[i];
            if (m.manifold && !m.meetsMesh) releaseManifold(m);
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override {
        if (bullet_) return bullet_->calculateTimeOfImpact(body0, body1, dispatchInfo, resultOut);
        return 1;  // the members' algorithms have no continuous collision
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (bullet_) {
            bullet_->getAllContactManifolds(manifolds);
            return;
        }
        for (int i = 0; i < count_; ++i)
            if (members_[i].manifold) manifolds.push_back(members_[i].manifold);
    }

private:
    // Each triangle the union query reports, handed to the members whose box it meets.
    struct Visitor final : btTriangleCallback {
        Visitor(Member* membersIn, const btCollisionObjectWrapper& compound, const btCollisionObjectWrapper& mesh,
                btDispatcher& dispatcherRef, const btDispatcherInfo& info, btManifoldResult& result)
            : members(membersIn),
              meshWrap(mesh),
              dispatcher(dispatcherRef),
              dispatchInfo(info),
              resultOut(result),
              compoundFirst(result.getBody0Internal() == compound.getCollisionObject()),
              kept(compoundFirst ? result.getBody0Wrap() : result.getBody1Wrap()) {}

        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
            for (int k = 0; k < activeCount; ++k) {
                const int i = active[k];
                const MemberPass& pass = members[i].pass;
                if (!TestTriangleAgainstAabb2(triangle, pass.boxMin, pass.boxMax)) continue;
                if (i != current) enter(i);
                pass.visit(triangle, partId, triangleIndex, meshWrap, dispatcher, dispatchInfo, resultOut);
            }
        }

        // The result reports for member i: its manifold, its shape on the compound's side.
        void enter(int i) {
            current = i;
            resultOut.setPersistentManifold(members[i].manifold);
            if (compoundFirst) {
                resultOut.setBody0Wrap(&*members[i].wrap);
                resultOut.setShapeIdentifiersA(-1, i);
            } else {
                resultOut.setBody1Wrap(&*members[i].wrap);
                resultOut.setShapeIdentifiersB(-1, i);
            }
        }

        // The result's own wrapper back on the compound's side.
        void leave() {
            if (compoundFirst)
                resultOut.setBody0Wrap(kept);
            else
                resultOut.setBody1Wrap(kept);
        }

        Member* members;
        const btCollisionObjectWrapper& meshWrap;
        btDispatcher& dispatcher;
        const btDispatcherInfo& dispatchInfo;
        btManifoldResult& resultOut;
        bool compoundFirst;
        const btCollisionObjectWrapper* kept;
        const int* active = nullptr;  // the members in this pass, in order
        int activeCount = 0;
        int current = -1;
    };

    const btCompoundShape& compoundOf(const btCollisionObjectWrapper* body0,
                                      const btCollisionObjectWrapper* body1) const {
        return *static_cast<const btCompoundShape*>((swapped_ ? body1 : body0)->getCollisionShape());
    }

    // What Bullet's compound algorithm sets up: without a tree of its members, an algorithm (and
    // so a manifold) for every member at once.
    void build(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1) {
        const btCompoundShape& compound = compoundOf(body0, body1);
        if (!servedByOnePass(compound) || compound.getDynamicAabbTree()) {
            btCollisionAlgorithmConstructionInfo ci(&dispatcher_, 0);
            ci.m_manifold = sharedManifold_;
            bullet_ = solvers_.bulletCompound->CreateCollisionAlgorithm(ci, body0, body1);
            return;
        }
        const btCollisionObject* compoundObject = (swapped_ ? body1 : body0)->getCollisionObject();
        const btCollisionObject* meshObject = (swapped_ ? body0 : body1)->getCollisionObject();
        count_ = compound.getNumChildShapes();
        members_ = std::make_unique<Member[]>(static_cast<std::size_t>(count_));
        for (int i = 0; i < count_; ++i) {
            Member& m = members_[i];
            m.manifold = dispatcher_.getNewManifold(compoundObject, meshObject);
            const bool box = compound.getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
            m.pass.convex = box ? TriangleConvex::Box : TriangleConvex::Capsule;
            m.pass.fallback = box ? solvers_.boxTriangle : solvers_.capsuleTriangle;
            m.pass.triangleTests = solvers_.triangleTests;
        }
    }

    // Bullet's compound algorithm taken down: each member's algorithm and manifold, in order.
    void drop() {
        if (bullet_) {
            bullet_->~btCollisionAlgorithm();
            dispatcher_.freeCollisionAlgorithm(bullet_);
            bullet_ = nullptr;
        }
        for (int i = 0; i < count_; ++i)
            if (members_[i].manifold) releaseManifold(members_[i]);
        members_.reset();
        count_ = 0;
    }

    void releaseManifold(Member& m) {
        dispatcher_.clearManifold(m.manifold);
        dispatcher_.releaseManifold(m.manifold);
        m.manifold = nullptr;
    }

    // Member i placed in the world this step, and whether its box meets the mesh's; `reach`
    // widens the member's box.
    bool place(int i, const btCollisionObjectWrapper& compoundWrap, const btVector3& meshMin, const btVector3& meshMax,
               btScalar reach) {
        const auto& compound = *static_cast<const btCompoundShape*>(compoundWrap.getCollisionShape());
        Member& m = members_[i];
        const btTransform& childPose = compound.getChildTransform(i);
        m.worldPose = compoundWrap.getWorldTransform() * childPose;
        compound.getChildShape(i)->getAabb(m.worldPose, m.worldMin, m.worldMax);
        m.meetsMesh = TestAabbAgainstAabb2(m.worldMin, m.worldMax, meshMin, meshMax);
        if (reach == 0) return m.meetsMesh;
        const btVector3 widen(reach, reach, reach);
        return TestAabbAgainstAabb2(m.worldMin - widen, m.worldMax + widen, meshMin, meshMax);
    }

    void makeWrap(int i, const btCollisionObjectWrapper& compoundWrap) {
        const auto& compound = *static_cast<const btCompoundShape*>(compoundWrap.getCollisionShape());
        Member& m = members_[i];
        m.preTransform = compound.getChildTransform(i);
        if (compoundWrap.m_preTransform) m.preTransform = m.preTransform * *compoundWrap.m_preTransform;
        m.wrap.emplace(&compoundWrap, compound.getChildShape(i), compoundWrap.getCollisionObject(), m.worldPose,
                       m.preTransform, -1, i);
    }

    bool memberWanted(const btCollisionObjectWrapper& compoundWrap, const btCollisionObjectWrapper& meshWrap,
                      int i) const {
        if (!gCompoundChildShapePairCallback) return true;
        const auto& compound = *static_cast<const btCompoundShape*>(compoundWrap.getCollisionShape());
        return gCompoundChildShapePairCallback(meshWrap.getCollisionShape(), compound.getChildShape(i));
    }

    void contacts(const btCollisionObjectWrapper& compoundWrap, const btCollisionObjectWrapper& meshWrap,
                  const btVector3& meshMin, const btVector3& meshMax, const btDispatcherInfo& dispatchInfo,
                  btManifoldResult* resultOut) {
        // The members this pass: each one's box in the mesh's frame, and their union.
        constexpr int kInline = 8;
        int inlineActive[kInline];
        std::unique_ptr<int[]> moreActive;
        int* active = inlineActive;
        if (count_ > kInline) {
            moreActive = std::make_unique<int[]>(static_cast<std::size_t>(count_));
            active = moreActive.get();
        }
        int activeCount = 0;
        const btTransform meshInverse = meshWrap.getWorldTransform().inverse();
        btVector3 unionMin(0, 0, 0);
        btVector3 unionMax(0, 0, 0);
        for (int i = 0; i < count_; ++i) {
            const bool wanted = memberWanted(compoundWrap, meshWrap, i);
            if (!place(i, compoundWrap, meshMin, meshMax, 0) || !wanted) continue;
            Member& m = members_[i];
            if (!m.manifold)
                m.manifold =
                    dispatcher_.getNewManifold(compoundWrap.getCollisionObject(), meshWrap.getCollisionObject());
            makeWrap(i, compoundWrap);
            m.pass.manifold = m.manifold;
            m.pass.begin(*m.wrap, meshWrap, meshInverse, *resultOut, &m.worldMin, &m.worldMax);
            m.manifold->setBodies(compoundWrap.getCollisionObject(), meshWrap.getCollisionObject());
            if (activeCount == 0) {
                unionMin = m.pass.boxMin;
                unionMax = m.pass.boxMax;
            } else {
                unionMin.setMin(m.pass.boxMin);
                unionMax.setMax(m.pass.boxMax);
            }
            active[activeCount++] = i;
        }
        if (activeCount == 0) return;

        Visitor visitor(members_.get(), compoundWrap, meshWrap, dispatcher_, dispatchInfo, *resultOut);
        visitor.active = active;
        visitor.activeCount = activeCount;
        const auto& mesh = *static_cast<const btConcaveShape*>(meshWrap.getCollisionShape());
        mesh.processAllTriangles(&visitor, unionMin, unionMax);

        for (int k = 0; k < activeCount; ++k) {
            visitor.enter(active[k]);
            resultOut->refreshContactPoints();
        }
        visitor.leave();
    }

    // Closest points (a wider reach asked for): Bullet's compound algorithm runs a closest-point
    // algorithm made for each member near the mesh, and keeps the members' own state as it is.
    void closestPoints(const btCollisionObjectWrapper& compoundWrap, const btCollisionObjectWrapper& meshWrap,
                       const btVector3& meshMin, const btVector3& meshMax, const btDispatcherInfo& dispatchInfo,
                       btManifoldResult* resultOut) {
        const bool compoundFirst = resultOut->getBody0Internal() == compoundWrap.getCollisionObject();
        const btCollisionObjectWrapper* kept = compoundFirst ? resultOut->getBody0Wrap() : resultOut->getBody1Wrap();
        for (int i = 0; i < count_; ++i) {
            const bool wanted = memberWanted(compoundWrap, meshWrap, i);
            if (!place(i, compoundWrap, meshMin, meshMax, resultOut->m_closestPointDistanceThreshold) || !wanted)
                continue;
            makeWrap(i, compoundWrap);
            Member& m = members_[i];
            btCollisionAlgorithm* algorithm =
                dispatcher_.findAlgorithm(&*m.wrap, &meshWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
            if (!algorithm) continue;
            if (compoundFirst) {
                resultOut->setBody0Wrap(&*m.wrap);
                resultOut->setShapeIdentifiersA(-1, i);
            } else {
                resultOut->setBody1Wrap(&*m.wrap);
                resultOut->setShapeIdentifiersB(-1, i);
            }
            runOnce(algorithm, dispatcher_, &*m.wrap, &meshWrap, dispatchInfo, resultOut);
            if (compoundFirst)
                resultOut->setBody0Wrap(kept);
            else
                resultOut->setBody1Wrap(kept);
        }
    }

    btDispatcher& dispatcher_;
    btPersistentManifold* sharedManifold_;
    bool swapped_;
    Solvers solvers_;
    int revision_ = 0;
    btCollisionAlgorithm* bullet_ = nullptr;  // Bullet's compound algorithm, for other members
    std::unique_ptr<Member[]> members_;
    int count_ = 0;
};

// The algorithm lives in the dispatcher's pool, whose blocks hold Bullet's compound algorithm.
static_assert(sizeof(CompoundMeshAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

struct CompoundMeshCreateFunc final : btCollisionAlgorithmCreateFunc {
    CompoundMeshCreateFunc(bool swapped, const Solvers& solversIn) : solvers(solversIn) { m_swapped = swapped; }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        // Bullet's pool owns the memory; the dispatcher destroys and frees the algorithm.
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundMeshAlgorithm));
        return new (memory) CompoundMeshAlgorithm(ci, body0, body1, m_swapped, solvers);
    }

    Solvers solvers;
};

}  // namespace

std::unique_ptr<btCollisionAlgorithmCreateFunc> makeCompoundMeshCreateFunc(
    bool swapped, btCollisionAlgorithmCreateFunc* bulletCompound, btCollisionAlgorithmCreateFunc* boxTriangle,
    btCollisionAlgorithmCreateFunc* capsuleTriangle, bool triangleTests) {
    return std::make_unique<CompoundMeshCreateFunc>(swapped,
                                                    Solvers{bulletCompound, boxTriangle, capsuleTriangle, triangleTests});
}

}  // namespace tarmac::physics_detail
