// Fast path "compound_mesh": compounds against triangle meshes in one pass over the triangles,
// against Bullet's own compound algorithm: two worlds, one with each, step for step, must hold
// the same manifolds (in the same order, with the same points and shape identifiers) and move
// the bodies the same, for a car-like compound on a banked road of mesh pieces and into a wall,
// crossing the pieces' boxes both ways, and with members added and removed while it runs. The
// members meet each triangle with the exact triangle tests (fast path triangle_contacts) or,
// with those off, with Bullet's general solver alone; Bullet's compound algorithm then runs
// the same per-triangle algorithms.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/fast/contact_configuration.hpp"

namespace tarmac::physics_detail {
namespace {

constexpr btScalar kStep = 0.02f;
constexpr btScalar kPieceLength = 8;
constexpr btScalar kRoadHalfWidth = 4;
constexpr btScalar kWallX = 3;
// The car's body box (with the margin the shape builder gives it) and its axle capsules.
const btVector3 kBoxHalf(0.23f, 0.07f, 0.48f);
constexpr btScalar kBoxMargin = 0.014f;
constexpr btScalar kRadius = 0.06f;
constexpr btScalar kStraight = 0.18f;

// The contact paths of a configuration: the compound's one pass or Bullet's compound algorithm,
// with or without the exact triangle tests.
PhysicsFastPaths contactPaths(bool compoundMesh, bool triangleContacts) {
    PhysicsFastPaths paths = PhysicsFastPaths::allOff();
    paths.compoundMesh = compoundMesh;
    paths.triangleContacts = triangleContacts;
    return paths;
}

// A grid of triangles over x in [-4, 4], z in [z0, z0 + 8], banked: y falls towards +x.
struct RoadPiece {
    btScalar z0;
    btScalar bank;
};

// A wall across x = kWallX over one piece's length, 2 m high from below the road.
struct WallPiece {
    btScalar z0;
};

std::vector<btVector3> roadTriangles(const RoadPiece& piece) {
    std::vector<btVector3> out;
    constexpr int kCells = 32;
    const auto at = [&](int i, int j) {
        const btScalar x = -kRoadHalfWidth + 2 * kRoadHalfWidth * static_cast<btScalar>(i) / kCells;
        const btScalar z = piece.z0 + kPieceLength * static_cast<btScalar>(j) / kCells;
        return btVector3(x, -x * std::tan(piece.bank), z);
    };
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            // Upward faces: counter-clockwise seen from above.
            for (const btVector3& v : {at(i, j), at(i, j + 1), at(i + 1, j)}) out.push_back(v);
            for (const btVector3& v : {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)}) out.push_back(v);
        }
    return out;
}

std::vector<btVector3> wallTriangles(const WallPiece& piece) {
    const btVector3 a(kWallX, -1.5f, piece.z0);
    const btVector3 b(kWallX, -1.5f, piece.z0 + kPieceLength);
    const btVector3 c(kWallX, 0.5f, piece.z0);
    const btVector3 d(kWallX, 0.5f, piece.z0 + kPieceLength);
    return {a, c, b, b, c, d};
}

// How the car is driven: its wanted horizontal velocity at each step.
using Drive = std::function<btVector3(int step)>;
// Something done to the car's compound before a step (members added or removed).
using Change = std::function<void(int step, btCompoundShape& compound)>;

struct Scenario {
    std::string name;
    std::vector<RoadPiece> roadBeforeCar;  // in the broadphase before the car: the mesh is the pair's first body
    std::vector<RoadPiece> roadAfterCar;
    std::vector<WallPiece> walls;
    btVector3 start;
    int steps;
    Drive drive;
    Change change;
};

// Shapes shared by both worlds (only read by them).
struct Shapes {
    btBoxShape box{kBoxHalf};
    btCapsuleShapeX capsule{kRadius, kStraight};
    btSphereShape sphere{0.1f};
    Shapes() { box.setMargin(kBoxMargin); }
};

class World {
public:
    World(std::unique_ptr<btCollisionConfiguration> configuration, const Scenario& scenario, Shapes& shapes)
        : configuration_(std::move(configuration)),
          dispatcher_(configuration_.get()),
          world_(&dispatcher_, &broadphase_, &solver_, configuration_.get()) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        for (const RoadPiece& piece : scenario.roadBeforeCar) addMesh(roadTriangles(piece));
        for (const WallPiece& piece : scenario.walls) walls_.push_back(addMesh(wallTriangles(piece)));

        compound_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)), &shapes.box);
        compound_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.33f)), &shapes.capsule);
        compound_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -0.33f)), &shapes.capsule);
        btVector3 inertia;
        compound_.calculateLocalInertia(10, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(10, nullptr, &compound_, inertia);
        info.m_friction = 0.5f;
        info.m_startWorldTransform.setOrigin(scenario.start);
        car_ = std::make_unique<btRigidBody>(info);
        car_->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(car_.get());

        for (const RoadPiece& piece : scenario.roadAfterCar) addMesh(roadTriangles(piece));
    }

    ~World() {
        world_.removeRigidBody(car_.get());
        for (auto& mesh : meshes_) world_.removeRigidBody(mesh->body.get());
    }

    void step(int i, const Scenario& scenario) {
        if (scenario.change) scenario.change(i, compound_);
        if (scenario.drive) {
            const btVector3 wanted = scenario.drive(i);
            const btVector3 v = car_->getLinearVelocity();
            car_->setLinearVelocity(btVector3(wanted.x(), v.y(), wanted.z()));
        }
        world_.stepSimulation(kStep, 0, kStep);
    }

    // Everything the step left, as bit patterns: the car's motion, then each manifold in the
    // dispatcher's order with its bodies, points and their shape identifiers.
    std::vector<std::uint32_t> trace() const {
        std::vector<std::uint32_t> out;
        const auto put = [&out](btScalar f) { out.push_back(std::bit_cast<std::uint32_t>(f)); };
        const auto putVector = [&put](const btVector3& v) {
            put(v.x());
            put(v.y());
            put(v.z());
        };
        const btTransform& pose = car_->getWorldTransform();
        putVector(pose.getOrigin());
        for (int r = 0; r < 3; ++r) putVector(pose.getBasis()[r]);
        putVector(car_->getLinearVelocity());
        putVector(car_->getAngularVelocity());
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
            out.push_back(static_cast<std::uint32_t>(manifold.getBody0()->getWorldArrayIndex()));
            out.push_back(static_cast<std::uint32_t>(manifold.getBody1()->getWorldArrayIndex()));
            out.push_back(static_cast<std::uint32_t>(manifold.getNumContacts()));
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                putVector(point.m_localPointA);
                putVector(point.m_localPointB);
                putVector(point.m_positionWorldOnA);
                putVector(point.m_positionWorldOnB);
                putVector(point.m_normalWorldOnB);
                put(point.getDistance());
                put(point.m_appliedImpulse);
                for (int id : {point.m_partId0, point.m_index0, point.m_partId1, point.m_index1, point.getLifeTime()})
                    out.push_back(static_cast<std::uint32_t>(id));
            }
        }
        return out;
    }

    // What the step's car-mesh manifolds show, to make sure a scenario does what it is meant to.
    struct Seen {
        bool memberTouched[3] = {false, false, false};  // a member had a contact
        bool swappedTouched = false;                    // a pair with the mesh as first body had one
        bool unswappedTouched = false;
        bool wallTouched = false;
        bool ownAlgorithm = false;     // some car-mesh pair ran an algorithm other than Bullet's compound one
        bool bulletAlgorithm = false;  // some ran Bullet's
        int partlyHeld = 0;            // pairs holding a manifold for some but not all members
    };

    void look(Seen& seen) {
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
            if (manifold.getBody0() != car_.get()) continue;
            const bool wall = std::find(walls_.begin(), walls_.end(), manifold.getBody1()) != walls_.end();
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const int member = manifold.getContactPoint(p).m_index0;
                if (member >= 0 && member < 3) seen.memberTouched[member] = true;
                if (wall) seen.wallTouched = true;
            }
        }
        const btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphasePair& pair = pairs[i];
            if (!pair.m_algorithm) continue;
            const bool meshFirst = pair.m_pProxy0->m_clientObject != car_.get();
            if (dynamic_cast<btCompoundCollisionAlgorithm*>(pair.m_algorithm))
                seen.bulletAlgorithm = true;
            else
                seen.ownAlgorithm = true;
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            if (manifolds.size() > 0 && manifolds.size() < compound_.getNumChildShapes()) ++seen.partlyHeld;
            for (int k = 0; k < manifolds.size(); ++k)
                if (manifolds[k]->getNumContacts() > 0)
                    (meshFirst ? seen.swappedTouched : seen.unswappedTouched) = true;
        }
    }

private:
    struct Mesh {
        std::vector<btVector3> vertices;
        btTriangleMesh triangles;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
        std::unique_ptr<btRigidBody> body;
    };

    const btCollisionObject* addMesh(std::vector<btVector3> vertices) {
        auto mesh = std::make_unique<Mesh>();
        mesh->vertices = std::move(vertices);
        for (std::size_t i = 0; i + 2 < mesh->vertices.size(); i += 3)
            mesh->triangles.addTriangle(mesh->vertices[i], mesh->vertices[i + 1], mesh->vertices[i + 2]);
        mesh->shape = std::make_unique<btBvhTriangleMeshShape>(&mesh->triangles, true, true);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, mesh->shape.get());
        info.m_friction = 0.8f;
        mesh->body = std::make_unique<btRigidBody>(info);
        world_.addRigidBody(mesh->body.get());
        meshes_.push_back(std::move(mesh));
        return meshes_.back()->body.get();
    }

    std::unique_ptr<btCollisionConfiguration> configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btCompoundShape compound_{false, 4};
    std::unique_ptr<btRigidBody> car_;
    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::vector<const btCollisionObject*> walls_;
};

struct Outcome {
    World::Seen ours;
    World::Seen bullet;
};

// Runs the scenario in both worlds; fails at the first step whose traces differ.
Outcome runInBoth(const Scenario& scenario, Shapes& shapes, bool triangleContacts) {
    World ours(std::make_unique<ContactConfiguration>(contactPaths(true, triangleContacts)), scenario, shapes);
    World bullet(std::make_unique<ContactConfiguration>(contactPaths(false, triangleContacts)), scenario, shapes);
    Outcome outcome;
    for (int i = 0; i < scenario.steps; ++i) {
        ours.step(i, scenario);
        bullet.step(i, scenario);
        const std::vector<std::uint32_t> a = ours.trace();
        const std::vector<std::uint32_t> b = bullet.trace();
        if (a != b) {
            std::size_t at = 0;
            while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
            ADD_FAILURE() << "step " << i << ": traces differ at word " << at << " of " << a.size() << " / "
                          << b.size();
            return outcome;
        }
        ours.look(outcome.ours);
        bullet.look(outcome.bullet);
    }
    return outcome;
}

constexpr btScalar kBank = 0.2f;  // about 11 degrees

btVector3 straightOn(int) { return btVector3(0, 0, 6); }

// With the exact triangle tests, or Bullet's general solver alone, on both sides.
class CompoundMeshTest : public ::testing::TestWithParam<bool> {
protected:
    Outcome runBoth(const Scenario& scenario) { return runInBoth(scenario, shapes, GetParam()); }
    Shapes shapes;
};

INSTANTIATE_TEST_SUITE_P(TriangleTests, CompoundMeshTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithTriangleTests" : "WithTheGeneralSolver";
                         });

TEST_P(CompoundMeshTest, CarOnBankedRoadAndIntoWallHasBulletsContacts) {
    const std::vector<Scenario> scenarios = {
        {"down the bank into the wall",
         {{0, kBank}},
         {{kPieceLength, kBank}, {2 * kPieceLength, kBank}},
         {{0}, {kPieceLength}, {2 * kPieceLength}},
         btVector3(-1, 0.4f, 1),
         200,
         [](int step) { return step < 40 ? btVector3(0, 0, 5) : btVector3(2.5f, 0, 5); },
         nullptr},
        {"straight on over flat and banked pieces",
         {{0, 0}},
         {{kPieceLength, kBank}, {2 * kPieceLength, -kBank}},
         {},
         btVector3(0, 0.3f, 1),
         180,
         straightOn,
         nullptr},
        {"dropped onto a piece edge, left to slide",
         {{0, kBank}},
         {{kPieceLength, kBank}},
         {{0}, {kPieceLength}},
         btVector3(1.5f, 0.5f, kPieceLength),
         150,
         nullptr,
         nullptr},
    };
    bool memberTouched[3] = {false, false, false};
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        const Outcome outcome = runBoth(scenario);
        EXPECT_TRUE(outcome.ours.ownAlgorithm);
        EXPECT_FALSE(outcome.ours.bulletAlgorithm);
        EXPECT_TRUE(outcome.bullet.bulletAlgorithm);
        EXPECT_TRUE(outcome.ours.swappedTouched);
        EXPECT_TRUE(outcome.ours.unswappedTouched);
        for (int i = 0; i < 3; ++i) memberTouched[i] = memberTouched[i] || outcome.ours.memberTouched[i];
    }
    for (bool touched : memberTouched) EXPECT_TRUE(touched) << "a member never touched the road";
}

TEST_P(CompoundMeshTest, WallStopsTheCarAsWithBullet) {
    const Scenario scenario{
        "into the wall", {{0, kBank}}, {}, {{0}}, btVector3(0, 0.4f, 3), 120, [](int) { return btVector3(4, 0, 1); },
        nullptr};
    const Outcome outcome = runBoth(scenario);
    EXPECT_TRUE(outcome.ours.wallTouched);
    EXPECT_TRUE(outcome.bullet.wallTouched);
}

TEST_P(CompoundMeshTest, MembersLeaveAndReenterAPiecesBox) {
    // Forward over the end of the first piece, back onto it, forward again: the members' boxes
    // leave the first piece's box one after the other and come back.
    const Scenario scenario{"back and forth over a piece's end",
                            {{0, kBank}},
                            {{kPieceLength, kBank}},
                            {},
                            btVector3(0, 0.3f, kPieceLength - 1.5f),
                            240,
                            [](int step) {
                                if (step < 80) return btVector3(0, 0, 2.5f);
                                if (step < 160) return btVector3(0, 0, -2.5f);
                                return btVector3(0, 0, 2.5f);
                            },
                            nullptr};
    const Outcome outcome = runBoth(scenario);
    EXPECT_GT(outcome.ours.partlyHeld, 0) << "no member ever left a piece alone";
    EXPECT_EQ(outcome.ours.partlyHeld, outcome.bullet.partlyHeld);
}

TEST_P(CompoundMeshTest, MembersAddedAndRemovedWhileDriving) {
    struct Row {
        const char* name;
        Change change;
    };
    Shapes& s = shapes;
    const std::vector<Row> rows = {
        {"a box member added, then the last member removed",
         [&s](int step, btCompoundShape& compound) {
             if (step == 50)
                 compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.05f, 0.4f)), &s.box);
             if (step == 110) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
         }},
        {"a sphere member for a while (Bullet's algorithm then)",
         [&s](int step, btCompoundShape& compound) {
             if (step == 40)
                 compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.45f)), &s.sphere);
             if (step == 100) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
         }},
        {"a capsule member removed and put back",
         [&s](int step, btCompoundShape& compound) {
             if (step == 60) compound.removeChildShapeByIndex(1);
             if (step == 120)
                 compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.33f)), &s.capsule);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scenario scenario{row.name,   {{0, kBank}}, {{kPieceLength, kBank}}, {}, btVector3(0, 0.3f, 1), 170,
                                straightOn, row.change};
        const Outcome outcome = runBoth(scenario);
        EXPECT_TRUE(outcome.ours.unswappedTouched || outcome.ours.swappedTouched);
    }
}

// Closest-point queries (a reach asked for) through the contact algorithm: the points reported
// for each member, with their shape identifiers, as Bullet's compound algorithm reports them.
class RecordingResult final : public btManifoldResult {
public:
    RecordingResult(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, btScalar reach)
        : btManifoldResult(body0, body1) {
        m_closestPointDistanceThreshold = reach;
    }

    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
        for (btScalar f : {normal.x(), normal.y(), normal.z(), point.x(), point.y(), point.z(), depth})
            words.push_back(std::bit_cast<std::uint32_t>(f));
        for (int id : {m_partId0, m_index0, m_partId1, m_index1}) words.push_back(static_cast<std::uint32_t>(id));
    }

    std::vector<std::uint32_t> words;
};

TEST_P(CompoundMeshTest, ClosestPointsWithAReachAsWithBullet) {
    ContactConfiguration configuration(contactPaths(true, GetParam()));
    btCollisionDispatcher dispatcher(&configuration);
    btTriangleMesh triangles;
    const std::vector<btVector3> road = roadTriangles({0, kBank});
    for (std::size_t i = 0; i + 2 < road.size(); i += 3) triangles.addTriangle(road[i], road[i + 1], road[i + 2]);
    btBvhTriangleMeshShape roadShape(&triangles, true, true);
    btCollisionObject mesh;
    mesh.setCollisionShape(&roadShape);
    btCompoundShape compound(false, 4);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)), &shapes.box);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.33f)), &shapes.capsule);
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -0.33f)), &shapes.capsule);
    btCollisionObject car;
    car.setCollisionShape(&compound);

    struct Row {
        const char* name;
        btScalar height;  // of the capsules' lowest points over the road at the car's centre
        btScalar roll;
        btScalar reach;
    };
    const Row rows[] = {
        {"hovering within reach", 0.03f, 0, 0.05f},
        {"hovering beyond reach", 0.2f, 0, 0.05f},
        {"resting, rolled with the bank", 0, kBank, 0.02f},
        {"pressed in, box low", -0.02f, -0.3f, 0.05f},
    };
    btCompoundCollisionAlgorithm::CreateFunc bulletFunc;
    btCompoundCollisionAlgorithm::SwappedCreateFunc bulletSwappedFunc;
    for (const Row& row : rows)
        for (bool meshFirst : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (meshFirst ? ", mesh first" : ", compound first"));
            const btVector3 centre(1, -std::tan(kBank) + kRadius + row.height, 4);
            car.setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), row.roll), centre));
            const btCollisionObjectWrapper carWrap(nullptr, &compound, &car, car.getWorldTransform(), -1, -1);
            const btCollisionObjectWrapper meshWrap(nullptr, &roadShape, &mesh, mesh.getWorldTransform(), -1, -1);
            const btCollisionObjectWrapper* first = meshFirst ? &meshWrap : &carWrap;
            const btCollisionObjectWrapper* second = meshFirst ? &carWrap : &meshWrap;
            btCollisionAlgorithmConstructionInfo ci(&dispatcher, 0);
            btCollisionAlgorithm* ours = dispatcher.findAlgorithm(first, second, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            btCollisionAlgorithm* bullet =
                (meshFirst ? static_cast<btCollisionAlgorithmCreateFunc&>(bulletSwappedFunc) : bulletFunc)
                    .CreateCollisionAlgorithm(ci, first, second);
            ASSERT_NE(ours, nullptr);
            ASSERT_EQ(dynamic_cast<btCompoundCollisionAlgorithm*>(ours), nullptr);
            btDispatcherInfo info;
            RecordingResult ourResult(first, second, row.reach);
            RecordingResult bulletResult(first, second, row.reach);
            ours->processCollision(first, second, info, &ourResult);
            bullet->processCollision(first, second, info, &bulletResult);
            EXPECT_EQ(ourResult.words, bulletResult.words);
            EXPECT_EQ(ourResult.words.empty(), row.height > row.reach);
            for (btCollisionAlgorithm* algorithm : {ours, bullet}) {
                algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(algorithm);
            }
        }
}

}  // namespace
}  // namespace tarmac::physics_detail
