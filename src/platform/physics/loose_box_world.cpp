// Loose broadphase boxes for the moving objects of the dynamics world.
#include "platform/physics/detail/loose_box_world.hpp"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/detail/bullet_world.hpp"

namespace tarmac::physics_detail {
namespace {

// Room around the object's box, as a share of its size and at least a fixed amount (metres).
constexpr btScalar kRoomShare = 0.25f;
constexpr btScalar kRoomLeast = 0.05f;
// The box also reaches this many steps ahead along the object's velocity.
constexpr btScalar kStepsAhead = 10;
// Bullet's own limit for the box of a moving object; past it Bullet takes the object out.
constexpr btScalar kLargestBox2 = 1e12f;

bool holds(const btVector3& outerMin, const btVector3& outerMax, const btVector3& innerMin, const btVector3& innerMax) {
    return outerMin.x() <= innerMin.x() && outerMin.y() <= innerMin.y() && outerMin.z() <= innerMin.z() &&
           innerMax.x() <= outerMax.x() && innerMax.y() <= outerMax.y() && innerMax.z() <= outerMax.z();
}

// The shapes of a pair can touch this step only if their near boxes meet (an object that
// does not move keeps its broadphase box, the shape's own).
bool mayTouch(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1) {
    const ObjectRecord* r0 = recordOf(static_cast<const btCollisionObject*>(p0.m_clientObject));
    const ObjectRecord* r1 = recordOf(static_cast<const btCollisionObject*>(p1.m_clientObject));
    if (!r0 || !r1) return true;
    const bool moving0 = !r0->isStatic;
    const bool moving1 = !r1->isStatic;
    if ((moving0 && !r0->nearKnown) || (moving1 && !r1->nearKnown)) return true;
    const btVector3& min0 = moving0 ? r0->nearMin : p0.m_aabbMin;
    const btVector3& max0 = moving0 ? r0->nearMax : p0.m_aabbMax;
    const btVector3& min1 = moving1 ? r1->nearMin : p1.m_aabbMin;
    const btVector3& max1 = moving1 ? r1->nearMax : p1.m_aabbMax;
    return TestAabbAgainstAabb2(min0, max0, min1, max1);
}

}  // namespace

LooseBoxWorld::LooseBoxWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration, const std::vector<BodyState*>& bodies)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), bodies_(bodies) {
    dispatcher->setNearCallback(&LooseBoxWorld::nearCallback);
}

void LooseBoxWorld::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (mayTouch(*pair.m_pProxy0, *pair.m_pProxy1)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Too far apart for any contact: Bullet's test would find none and drop the ones kept
    // from before. Dropping the pair's test state does the same (and it is built again when
    // the shapes come near, as for a new pair).
    if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
}

void LooseBoxWorld::updateAabbs() {
    BT_PROFILE("updateAabbs");
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        const btVector3 velocity = body.getLinearVelocity();
        b->record.nearKnown = false;
        if (body.isActive()) refreshBox(body, velocity);
        for (ColliderLink* t : b->triggers) {
            t->record.nearKnown = false;
            if (t->object->isActive()) refreshBox(*t->object, velocity);
        }
    }
}

void LooseBoxWorld::createPredictiveContacts(btScalar timeStep) {
    // Bullet predicts contacts only for bodies given a swept-sphere threshold; without one
    // its pass over the bodies only resets their hit fractions, at the price of a predicted
    // pose per body.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

void LooseBoxWorld::refreshBox(btCollisionObject& object, const btVector3& velocity) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // The shape's box where the object is now, grown by the contact distance. (Bullet also
    // sweeps a body's box to where it is headed this step; its contact tests look at where
    // the shapes are, so the loose box's reach ahead does that part.)
    btVector3 lo;
    btVector3 hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btDispatcherInfo& info = getDispatchInfo();
    const btVector3 contact(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= contact;
    hi += contact;
    const btVector3 size = hi - lo;
    if (!(size.length2() < kLargestBox2)) {
        // A box this large (or not a number) is Bullet's error case: it handles it.
        updateSingleAabb(&object);
        return;
    }
    // Contacts are kept up to the breaking distance of the pair, at most this object's own:
    // the broadphase box holds that much room too, so that a pair that may touch is a pair.
    if (auto* record = static_cast<ObjectRecord*>(object.getUserPointer())) {
        const btCollisionShape* shape = object.getCollisionShape();
        const int revision = shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getUpdateRevision() : 0;
        if (record->breakingShape != shape || record->breakingRevision != revision) {
            record->breakingShape = shape;
            record->breakingRevision = revision;
            record->breaking = shape->getContactBreakingThreshold(gContactBreakingThreshold);
        }
        const btVector3 reach(record->breaking, record->breaking, record->breaking);
        lo -= reach;
        hi += reach;
        record->nearMin = lo;
        record->nearMax = hi;
        record->nearKnown = true;
    }
    btBroadphaseInterface& broadphase = *getBroadphase();
    if (holds(proxy->m_aabbMin, proxy->m_aabbMax, lo, hi)) {
        // The same box again: the broadphase keeps the object among its moving ones (an
        // object left alone for two steps moves to the static tree, and back when it next
        // moves, which costs more than this).
        const btVector3 keepMin = proxy->m_aabbMin;
        const btVector3 keepMax = proxy->m_aabbMax;
        broadphase.setAabb(proxy, keepMin, keepMax, m_dispatcher1);
        return;
    }
    const btVector3 room = size * kRoomShare + btVector3(kRoomLeast, kRoomLeast, kRoomLeast);
    lo -= room;
    hi += room;
    const btVector3 ahead = velocity * (info.m_timeStep * kStepsAhead);
    for (int axis = 0; axis < 3; ++axis) {
        if (ahead[axis] > 0) hi[axis] += ahead[axis];
        else lo[axis] += ahead[axis];
    }
    broadphase.setAabb(proxy, lo, hi, m_dispatcher1);
}

}  // namespace tarmac::physics_detail
