#pragma once
// The dynamics world of the physics layer. Private to the physics layer's .cpp files.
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
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace tarmac::physics_detail {

struct BodyState;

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
};

}  // namespace tarmac::physics_detail
