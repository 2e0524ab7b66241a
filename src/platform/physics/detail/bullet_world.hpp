#pragma once
// The Bullet side of the physics layer. Private: only the physics layer's .cpp files include
// this header. The world is stock Bullet; the fast paths (fast/) plug into it where the world's
// settings have them.
//
// Ownership: a Collider owns its ColliderLink (its shape and, for static colliders and
// triggers, its own collision object); a Rigidbody owns its BodyState (the rigid body and its
// compound of member shapes). The world only indexes them in flat lists for the step.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/layer_mask.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/detail/bullet_math.hpp"
#include "platform/physics/fast_paths.hpp"
#include "platform/physics/rigidbody.hpp"

namespace tarmac {
class Engine;
class Log;
}  // namespace tarmac

namespace tarmac::physics_detail {

struct BodyState;
struct ColliderLink;
struct MeshData;
class RayIndex;
class WorldImpl;

// What a Bullet collision object stands for; stored as its user pointer.
struct ObjectRecord {
    enum class Kind : std::uint8_t { Solo, Body };
    Kind kind = Kind::Solo;
    bool trigger = false;   // a trigger volume (solo objects only)
    bool fixed = true;      // never moved by the solver: static, kinematic or a body's trigger
    bool isStatic = true;   // belongs to no rigid body
    BodyState* body = nullptr;
    ColliderLink* single = nullptr;  // the collider of a solo object
    std::uint32_t layerBits = 0;     // layers of its colliders
    std::uint32_t collideMask = 0;   // layers its colliders collide with

    // The collider behind a shape index reported by Bullet (the child of a compound).
    ColliderLink* linkAt(int childIndex) const;
};

inline const ObjectRecord* recordOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectRecord*>(object->getUserPointer()) : nullptr;
}

// A collider's place in the world.
struct ColliderLink {
    WorldImpl* world = nullptr;
    Collider* collider = nullptr;
    BodyState* body = nullptr;  // the body it moves with; nullptr when static
    int childIndex = -1;        // solid body member: its index in the body's compound
    std::size_t index = 0;  // place in the world's collider list
    std::uint32_t layerBit = 1;
    btCollisionShape* shape = nullptr;           // what Bullet uses: ownShape or the shared mesh
    std::unique_ptr<btCollisionShape> ownShape;  // primitives, scaled mesh wrappers
    std::shared_ptr<MeshData> mesh;
    // Static colliders and triggers have their own collision object.
    std::unique_ptr<btCollisionObject> object;
    ObjectRecord record;
    // Body members: pose relative to the body's object (origin and axes, world units).
    btTransform localPose = btTransform::getIdentity();
    // A sphere about the shape, in the shape's frame, for the ray index's quick miss.
    btVector3 boundCenter{0, 0, 0};
    btScalar boundRadius = 0;
    btVector3 memberCenter{0, 0, 0};  // body members: boundCenter in the body's frame
    Vec3 localCentroid{0};
    float volume = 0;

    ~ColliderLink();
};

struct BodyState {
    WorldImpl* world = nullptr;
    Rigidbody* component = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderLink*> solids;    // compound child i is solids[i]
    std::vector<ColliderLink*> triggers;  // trigger volumes that follow the body
    btScalar boundRadius = 0;             // about the body's centre of mass, holding every member (ray index)
    ObjectRecord record;
    std::size_t index = 0;  // place in the world's body list
    bool inWorld = false;
    bool kinematic = false;
    bool building = false;  // members are being gathered: rebuild once at the end
    // The object's pose as written or read last: a different pose means it was moved.
    Vec3 lastPosition{0};
    Quat lastRotation{1, 0, 0, 0};
    // Kinematic move asked for the next step.
    bool hasTarget = false;
    Vec3 targetPosition{0};
    Quat targetRotation{1, 0, 0, 0};
    bool targetMoved = false;
    Vec3 preStepVelocity{0};

    ~BodyState();

    btTransform comOffset() const { return btTransform(btQuaternion::getIdentity(), toBt(component->centerOfMass_)); }
    // Pose of the object (not of the centre of mass) as the body has it.
    btTransform objectPose() const { return body->getWorldTransform() * comOffset().inverse(); }
    void setObjectPose(const btTransform& pose, bool teleport);
    void placeTriggers(const btTransform& objectPose);
    // Sets boundRadius from the compound's members.
    void measureBounds();
};

// Per-world state of the mesh search trees, shared by every collider of one mesh.
struct MeshData {
    std::shared_ptr<const TriangleMesh> source;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Touching collider pairs, found after each step, compared with the step before.
struct PairEntry {
    Collider* a = nullptr;  // a before b in the colliders' pair order
    Collider* b = nullptr;
    std::uint64_t aOrder = 0;
    std::uint64_t bOrder = 0;
    bool trigger = false;
    bool announced = false;  // its enter has been delivered
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};  // normals point from b towards a
};

class WorldImpl {
public:
    WorldImpl(Engine& engine, PhysicsWorld& owner, const PhysicsFastPaths& fastPaths);
    ~WorldImpl();

    Engine& engine;
    PhysicsWorld& owner;
    Log& log;
    const PhysicsFastPaths fastPaths;
    std::array<std::uint32_t, 32> layerRows;  // bit b of row a: layers a and b collide
    Vec3 gravity{0, -9.81f, 0};
    float stepDuration = 0.02f;

    // What happens to the touching pairs of a collider that leaves the world.
    enum class Pairs { Keep, Exit, Drop };

    // Registration, called by the components' enable hooks.
    void attach(Collider& collider);
    void detach(Collider& collider, Pairs pairs);
    void attach(Rigidbody& rigidbody);
    void detach(Rigidbody& rigidbody, bool reattachMembers);
    void refresh(Collider& collider);
    void rebuild(BodyState& body);
    void setKinematic(BodyState& body, bool kinematic);
    void setCenterOfMass(BodyState& body, Vec3 com);
    void refreshMass(BodyState& body);
    void applyMaterialAndDamping(BodyState& body);
    void applyGravity(BodyState& body);
    void layersChanged();
    // Bodies or their triggers moved: the broad phase's boxes are out of date.
    void boxesMoved() { boxesStale_ = true; }
    // The body's pose, members or place in the world changed: the ray index follows.
    void bodyPlaced(const BodyState& body);
    // Brings the broad phase's boxes up to date for a query that goes through Bullet.
    void freshenBoxes();

    void step(float dt);

    // The ray index, or nullptr when rays go through Bullet's rayTest.
    RayIndex* rayIndex() const { return rays_.get(); }
    const std::vector<ColliderLink*>& links() const { return links_; }

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    std::uint32_t maskOfLayer(int layer) const { return layerRows[static_cast<std::size_t>(layer & 31)]; }
    const std::vector<BodyState*>& bodies() const { return bodies_; }
    // A temporary box for overlap queries.
    btCollisionObject& queryObject() { return *queryObject_; }

private:
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    BodyState* bodyFor(const Collider& collider) const;
    void buildShape(ColliderLink& link);
    void placeSolo(ColliderLink& link);
    void addSolo(ColliderLink& link);
    void removeFromBody(ColliderLink& link);
    void dropPairs(Collider& collider, bool reportExits);
    void collectPairs();
    void deliverEvents();
    void sendTrigger(Collider& a, Collider& b, bool enter);
    void sendCollision(const PairEntry& pair);
    void syncBeforeStep(BodyState& body);
    void syncAfterStep(BodyState& body);
    std::shared_ptr<MeshData> meshData(const std::shared_ptr<const TriangleMesh>& mesh);

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    PairFilter filter_;
    std::unique_ptr<btBoxShape> queryBox_;
    std::unique_ptr<btCollisionObject> queryObject_;

    std::vector<BodyState*> bodies_;
    std::vector<ColliderLink*> links_;
    std::uint64_t lastPairOrder_ = 0;  // the last pair order given to a collider
    std::unique_ptr<RayIndex> rays_;
    bool boxesStale_ = false;
    std::vector<std::weak_ptr<MeshData>> meshes_;
    std::vector<PairEntry> pairs_;    // touching after the last step, sorted
    std::vector<PairEntry> current_;  // scratch for the step
    std::vector<PairEntry> enters_;
    std::vector<PairEntry> exits_;
};

}  // namespace tarmac::physics_detail
