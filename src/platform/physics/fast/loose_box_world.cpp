// Fast path "loose_boxes" (see loose_box_world.hpp): loose broadphase boxes for the moving
// objects of the dynamics world.
#include "platform/physics/fast/loose_box_world.hpp"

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

bool meet(const btVector3& min0, const btVector3& max0, const btVector3& min1, const btVector3& max1) {
    return TestAabbAgainstAabb2(min0, max0, min1, max1);
}

enum class Reach { Near, Kept, Apart };

// Where a pair stands this step. Near: the shapes may touch. Kept: they cannot, but Bullet
// would still hold the pair and whatever contacts it kept. Apart: Bullet would have dropped
// it. (An object that does not move keeps its broadphase box, the shape's own.)
Reach reachOf(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1) {
    const ObjectRecord* o0 = recordOf(static_cast<const btCollisionObject*>(p0.m_clientObject));
    const ObjectRecord* o1 = recordOf(static_cast<const btCollisionObject*>(p1.m_clientObject));
    if (!o0 || !o1) return Reach::Near;
    const LooseBoxRecord* r0 = &o0->loose;
    const LooseBoxRecord* r1 = &o1->loose;
    const bool moving0 = !o0->isStatic;
    const bool moving1 = !o1->isStatic;
    if ((moving0 && !r0->boxesKnown) || (moving1 && !r1->boxesKnown)) return Reach::Near;
    if (meet(moving0 ? r0->nearMin : p0.m_aabbMin, moving0 ? r0->nearMax : p0.m_aabbMax,
             moving1 ? r1->nearMin : p1.m_aabbMin, moving1 ? r1->nearMax : p1.m_aabbMax))
        return Reach::Near;
    // Only a pair whose objects are both in some contact can hold a kept contact.
    if ((moving0 && !r0->hadContacts) || (moving1 && !r1->hadContacts)) return Reach::Apart;
    if (meet(moving0 ? r0->leafMin : p0.m_aabbMin, moving0 ? r0->leafMax : p0.m_aabbMax,
             moving1 ? r1->leafMin : p1.m_aabbMin, moving1 ? r1->leafMax : p1.m_aabbMax))
        return Reach::Kept;
    return Reach::Apart;
}

ObjectRecord* mutableRecordOf(const btCollisionObject* object) {
    return static_cast<ObjectRecord*>(object->getUserPointer());
}

}  // namespace

LooseBoxWorld::LooseBoxWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration,
                             const std::vector<BodyState*>& bodies)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), bodies_(bodies) {
    dispatcher->setNearCallback(&LooseBoxWorld::nearCallback);
}

void LooseBoxWorld::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
    const Reach reach = reachOf(*pair.m_pProxy0, *pair.m_pProxy1);
    if (reach == Reach::Near || (reach == Reach::Kept && pair.m_algorithm)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Too far apart for any new contact, and nothing kept that Bullet would still keep:
    // dropping the pair's test state leaves what Bullet's test would leave, no contacts (it
    // is built again when the shapes come near, as for a new pair).
    if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
}

void LooseBoxWorld::performDiscreteCollisionDetection() {
    for (BodyState* b : bodies_) {
        b->record.loose.hadContacts = false;
        for (ColliderLink* t : b->triggers) t->record.loose.hadContacts = false;
    }
    btDispatcher& dispatcher = *getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (ObjectRecord* r = mutableRecordOf(m->getBody0())) r->loose.hadContacts = true;
        if (ObjectRecord* r = mutableRecordOf(m->getBody1())) r->loose.hadContacts = true;
    }
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
}

void LooseBoxWorld::updateAabbs() {
    BT_PROFILE("updateAabbs");
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        const btVector3 velocity = body.getLinearVelocity();
        b->record.loose.boxesKnown = false;
        if (body.isActive()) refreshBox(body, velocity);
        for (ColliderLink* t : b->triggers) {
            t->record.loose.boxesKnown = false;
            if (t->object->isActive()) refreshBox(*t->object, velocity);
        }
    }
}

void LooseBoxWorld::createPredictiveContacts(btScalar timeStep) {
    // Bullet predicts contacts only for bodies given a swept-sphere threshold; without one
    // its pass over the bodies only resets their hit fractions, at the price of a predicted
    // pose per body. Its pass also releases the last step's predicted contacts: it runs once
    // more after a step that predicted some.
    const btAlignedObjectArray<btRigidBody*>& bodies = getNonStaticRigidBodies();
    bool threshold = false;
    for (int i = 0; i < bodies.size() && !threshold; ++i) threshold = bodies[i]->getCcdSquareMotionThreshold() != 0;
    if (threshold || predicted_) {
        predicted_ = threshold;
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    for (int i = 0; i < bodies.size(); ++i) bodies[i]->setHitFraction(1);
}

void LooseBoxWorld::refreshBox(btCollisionObject& object, const btVector3& velocity) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    const btCollisionShape& shape = *object.getCollisionShape();
    const btDispatcherInfo& info = getDispatchInfo();
    const btVector3 contact(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    // The shape's box where the object is now, grown by the contact distance.
    btVector3 lo;
    btVector3 hi;
    shape.getAabb(object.getWorldTransform(), lo, hi);
    lo -= contact;
    hi += contact;
    const btVector3 size = hi - lo;
    if (!(size.length2() < kLargestBox2)) {
        // A box this large (or not a number) is Bullet's error case: it handles it.
        updateSingleAabb(&object);
        return;
    }
    // The box Bullet would set: a body's is also swept to where it is headed this step.
    btVector3 sweptLo = lo;
    btVector3 sweptHi = hi;
    if (info.m_useContinuous && object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !object.isStaticOrKinematicObject()) {
        btVector3 lo2;
        btVector3 hi2;
        shape.getAabb(object.getInterpolationWorldTransform(), lo2, hi2);
        sweptLo.setMin(lo2 - contact);
        sweptHi.setMax(hi2 + contact);
    }
    // What the loose box must hold: every contact the object can make, and Bullet's box.
    btVector3 needLo = sweptLo;
    btVector3 needHi = sweptHi;
    if (ObjectRecord* owner = mutableRecordOf(&object)) {
        LooseBoxRecord* record = &owner->loose;
        // Contacts are kept up to the breaking distance of the pair, at most this object's own.
        const int revision = shape.isCompound() ? static_cast<const btCompoundShape&>(shape).getUpdateRevision() : 0;
        if (record->breakingShape != &shape || record->breakingRevision != revision) {
            record->breakingShape = &shape;
            record->breakingRevision = revision;
            record->breaking = shape.getContactBreakingThreshold(gContactBreakingThreshold);
        }
        const btVector3 reach(record->breaking, record->breaking, record->breaking);
        record->nearMin = lo - reach;
        record->nearMax = hi + reach;
        // Bullet's broadphase leaf: replaced by the new box when apart from it, by the new box
        // and a margin when the new box has left it, else kept.
        if (record->leafProxyId != proxy->getUid()) {
            record->leafProxyId = proxy->getUid();
            record->leafMin = proxy->m_aabbMin;
            record->leafMax = proxy->m_aabbMax;
        }
        if (!meet(record->leafMin, record->leafMax, sweptLo, sweptHi)) {
            record->leafMin = sweptLo;
            record->leafMax = sweptHi;
        } else if (!holds(record->leafMin, record->leafMax, sweptLo, sweptHi)) {
            const btVector3 margin(gDbvtMargin, gDbvtMargin, gDbvtMargin);
            record->leafMin = sweptLo - margin;
            record->leafMax = sweptHi + margin;
        }
        record->boxesKnown = true;
        needLo.setMin(record->nearMin);
        needHi.setMax(record->nearMax);
        needLo.setMin(record->leafMin);
        needHi.setMax(record->leafMax);
    }
    btBroadphaseInterface& broadphase = *getBroadphase();
    if (holds(proxy->m_aabbMin, proxy->m_aabbMax, needLo, needHi)) {
        // The same box again, which keeps the object among the broadphase's moving ones (left
        // alone for two steps it would move to the static tree, and back when it next moves:
        // measured, no cheaper in all).
        const btVector3 keepMin = proxy->m_aabbMin;
        const btVector3 keepMax = proxy->m_aabbMax;
        broadphase.setAabb(proxy, keepMin, keepMax, getDispatcher());
        return;
    }
    const btVector3 room = size * kRoomShare + btVector3(kRoomLeast, kRoomLeast, kRoomLeast);
    needLo -= room;
    needHi += room;
    const btVector3 ahead = velocity * (info.m_timeStep * kStepsAhead);
    for (int axis = 0; axis < 3; ++axis) {
        if (ahead[axis] > 0)
            needHi[axis] += ahead[axis];
        else
            needLo[axis] += ahead[axis];
    }
    broadphase.setAabb(proxy, needLo, needHi, getDispatcher());
}

}  // namespace tarmac::physics_detail
