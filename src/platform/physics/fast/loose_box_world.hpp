#pragma once
// Fast path "loose_boxes": the dynamics world of the physics layer, in place of Bullet's
// btDiscreteDynamicsWorld's refresh of the broadphase boxes each step (updateAabbs), its near
// callback and its predictive-contact pass. Private to the physics layer's .cpp files.
//
// Bullet gives every moving object a broadphase box a few centimetres larger than the object
// and, as a car moves farther than that each step, takes it out of the broadphase tree, puts
// it back and searches both trees for new pairs every step. Here a moving object's broadphase
// box is loose: grown around the object and ahead of its motion, and replaced only once the
// object's own box leaves it. The broadphase then reports more pairs, but only as candidates:
// contacts, trigger overlaps and query hits all come from the exact shape tests behind it.
// Before those tests, a pair whose objects are too far apart to touch is passed over. Bullet
// keeps a pair, with contact points that may outlive the overlap (a box that has gone right
// through another keeps its deep point), for as long as their broadphase boxes meet: the
// world follows the boxes Bullet would have and keeps such a pair just as long.
//
// Checked against: the same scenes in a world without it, step by step, for contacts, trigger
// and collision events and query hits (tests/platform/physics/fast/loose_box_test.cpp).
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace tarmac::physics_detail {

struct BodyState;

// What the loose box world keeps with each object (in its ObjectRecord). Moving objects, set
// with the broadphase boxes (`boxesKnown` is false while they are not up to date): the box that
// holds every contact the object can make where it is now, and the box Bullet's broadphase
// would have for it, which decides how long a pair, and the contacts it keeps from earlier
// steps, lasts.
struct LooseBoxRecord {
    bool boxesKnown = false;
    bool hadContacts = false;  // in a contact at the start of this step's collision pass
    btVector3 nearMin{0, 0, 0};
    btVector3 nearMax{0, 0, 0};
    btVector3 leafMin{0, 0, 0};
    btVector3 leafMax{0, 0, 0};
    int leafProxyId = -1;  // the unique id of the proxy the leaf box follows (a new proxy may reuse an old one's memory)
    // Its shape's contact breaking distance, kept for the shape (and compound revision) it was
    // measured on.
    const btCollisionShape* breakingShape = nullptr;
    int breakingRevision = -1;
    btScalar breaking = 0;
};

class LooseBoxWorld final : public btDiscreteDynamicsWorld {
public:
    // `bodies` lists every body of the world (with the triggers that ride on them): the
    // only objects that move. Static objects keep the box they were added with.
    LooseBoxWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration, const std::vector<BodyState*>& bodies);

    // Brings the broadphase boxes of the moving objects up to date: called by the step, and
    // before a query that goes through the broadphase.
    void updateAabbs() override;

    void performDiscreteCollisionDetection() override;

protected:
    void createPredictiveContacts(btScalar timeStep) override;

private:
    void refreshBox(btCollisionObject& object, const btVector3& velocity);
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    const std::vector<BodyState*>& bodies_;
    bool predicted_ = false;  // Bullet's predictive pass ran last step (and so may have contacts to release)
};

}  // namespace tarmac::physics_detail
