// Fast path "triangle_contacts": the capsule-triangle and box-triangle contacts against Bullet's
// general convex solver on tables of poses, in both argument orders and for closest-point
// queries, alone and on a mesh; and the geometry on its own: which pairs it settles, and how.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "platform/physics/fast/compound_mesh.hpp"
#include "platform/physics/fast/contact_configuration.hpp"
#include "platform/physics/fast/triangle_contacts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarmac::physics_detail {
namespace {

constexpr btScalar kRadius = 0.06f;
constexpr btScalar kStraight = 0.18f;  // the car capsules: 0.3 long in all
// Set as the manifold's contact breaking threshold, so a point further out than 0.02 is not kept.
// It decides the counts in the case tables: a capsule end 0.014 above the face still counts, one
// at 0.034 does not.
constexpr btScalar kThreshold = 0.02f;
// The car's body box, with the margin the shape builder gives it.
const btVector3 kBoxHalf(0.23f, 0.07f, 0.48f);
// The shrunken core box inside this margin has half extents of 0.216, 0.056 and 0.466. Poses with
// the centre between 0.056 and 0.07 above the plane sink the margin but leave the core clear.
constexpr btScalar kBoxMargin = 0.014f;

// A contact copied out of Bullet's manifold in world terms, so it outlives the manifold it came
// from. The normal points from B towards A.
struct Contact {
    btVector3 normalOnB;
    btVector3 onA;
    btVector3 onB;
    // Signed distance along the normal, negative when the shapes overlap. Sorting by it in
    // ascending order therefore puts the deepest contact first.
    btScalar depth;
};

// One dispatcher with its configuration; finds the algorithm for a pair and runs it once.
template <class Configuration>
struct Detector {
    // Must stay declared before the dispatcher, which is constructed with a pointer to it. Members
    // are built in this order and destroyed in reverse, so the configuration outlives its user.
    Configuration configuration;
    btCollisionDispatcher dispatcher{&configuration};

    // Goes through the dispatcher's own lookup, so the configuration under test picks the
    // algorithm just as it would in a world. Nothing carries over between calls: the algorithm and
    // manifold are made, run once and released here, and the points are returned by value, deepest
    // first.
    std::vector<Contact> contacts(const btCollisionObject& a, const btCollisionObject& b, bool closestPoints) {
        btCollisionObjectWrapper wrapA(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wrapB(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
        btPersistentManifold* manifold = nullptr;
        // A contact query gets its manifold from the caller, as from a world's pair cache. A
        // closest-point query passes null, which leaves the algorithm to supply one, and the
        // threshold set here then does not apply.
        if (!closestPoints) {
            manifold = dispatcher.getNewManifold(&a, &b);
            manifold->setContactBreakingThreshold(kThreshold);
        }
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(
            &wrapA, &wrapB, manifold, closestPoints ? BT_CLOSEST_POINT_ALGORITHMS : BT_CONTACT_POINT_ALGORITHMS);
        EXPECT_NE(algorithm, nullptr);
        std::vector<Contact> out;
        if (algorithm) {
            btManifoldResult result(&wrapA, &wrapB);
            // With no manifold of ours the result is left unbound. The algorithm binds its own
            // while it runs.
            if (manifold) result.setPersistentManifold(manifold);
            btDispatcherInfo info;
            algorithm->processCollision(&wrapA, &wrapB, info, &result);
            btManifoldArray manifolds;
            algorithm->getAllContactManifolds(manifolds);
            // Algorithms with a manifold of their own (closest points, meshes) keep their points there.
            const btPersistentManifold* seen = manifolds.size() > 0 ? manifolds[0] : manifold;
            // With no manifold from either source, `seen` is null and the loop ends before
            // touching it, giving an empty list.
            for (int i = 0; seen && i < seen->getNumContacts(); ++i) {
                const btManifoldPoint& p = seen->getContactPoint(i);
                // The values are copied because `p` refers into a manifold that is released before
                // this method returns.
                out.push_back(Contact{p.m_normalWorldOnB, p.m_positionWorldOnA, p.m_positionWorldOnB, p.getDistance()});
            }
            // The deepest first.
            std::sort(out.begin(), out.end(), [](const Contact& x, const Contact& y) { return x.depth < y.depth; });
            // The dispatcher builds algorithms by placement new in its own memory, so plain delete
            // would be wrong: the destructor runs by hand, then the memory goes back to the
            // dispatcher.
            algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(algorithm);
        }
        // Released after the algorithm is gone, since the algorithm was created with a pointer to
        // this manifold.
        if (manifold) dispatcher.releaseManifold(manifold);
        return out;
    }
};

struct Pose {
    btVector3 position;
    btVector3 axis;  // rotation axis (any length) and angle
    btScalar angle;
    // A zero axis has no direction to normalise, so poses without rotation still name a real axis
    // and use angle 0.
    btTransform transform() const { return btTransform(btQuaternion(axis.normalized(), angle), position); }
};

// One row of a table, written in the triangle's own frame so that heights and edges can be read
// off directly. checkTable moves the whole scene into the world.
struct Case {
    std::string name;
    std::vector<btVector3> triangle;  // in the triangle's frame
    Pose pose;                        // of the capsule (along its x axis) or the box, in the triangle's frame
    // Counts the fast path's points for contact queries, not the general solver's, which gives one
    // point a run. Closest-point queries are not held to it.
    int contacts;             // how many, at the manifold's threshold: a level capsule over the face gets both ends
    bool uniquePoint = true;  // false: the closest points form a line, any point on it is right
};

// Lies in the plane y = 0 over the region 0 <= z <= x <= 2. Its slanted edge is the line x = z,
// and the winding a, b, c gives a normal along +y, so "above" in the tables means positive y.
const std::vector<btVector3> kTriangle{{0, 0, 0}, {2, 0, 2}, {2, 0, 0}};
const std::vector<btVector3> kLarge{{-8, 0, -8}, {8, 0, 8}, {8, 0, -8}};

// The lower end of a tilted capsule's core lies 0.09 * sin(angle) below the centre, and its
// surface 0.06 below that. At 10 degrees and height 0.09 that leaves 0.09 - 0.0156 - 0.06 = 0.014,
// within the threshold, while the upper end is at 0.046, so one contact. At height 0.03 the ends
// are at -0.046 and -0.014, so two.
const std::vector<Case> kCapsuleCases = {
    {"tilted above the face, touching", kTriangle, {{1.4f, 0.06f + 0.09f * 0.17365f, 0.5f}, {0, 0, 1}, 0.17453f}, 1},
    {"tilted into the face", kTriangle, {{1.4f, 0.03f, 0.5f}, {0, 0, 1}, 0.17453f}, 2},
    {"tilted over the face, within the threshold", kTriangle, {{1.4f, 0.09f, 0.5f}, {0, 0, 1}, 0.17453f}, 1},
    {"tilted over the face, beyond the threshold", kTriangle, {{1.4f, 0.11f, 0.5f}, {0, 0, 1}, 0.17453f}, 0},
    {"standing on the face", kTriangle, {{1.5f, 0.135f, 0.4f}, {0, 0, 1}, 1.5708f}, 1},
    {"standing under the face", kTriangle, {{1.5f, -0.14f, 0.4f}, {0, 0, 1}, 1.5708f}, 1},
    {"lying flat on the face", kTriangle, {{1.4f, 0.05f, 0.4f}, {0, 1, 0}, 0.3f}, 2, false},
    {"across the slanted edge, outside", kTriangle, {{0.9f, 0.03f, 1.05f}, {0, 1, 0}, 0.5f}, 1},
    {"beside the slanted edge, parallel to it", kTriangle, {{0.95f, 0.0f, 1.05f}, {0, 1, 0}, -0.7854f}, 1, false},
    {"near the corner at the origin", kTriangle, {{-0.03f, 0.04f, -0.02f}, {1, 2, 0}, 0.9f}, 1},
    {"pointing at the corner at the origin", kTriangle, {{-0.13f, 0.0f, -0.03f}, {0, 1, 0}, 0.3f}, 1},
    {"near the far corner, below the plane", kTriangle, {{2.06f, -0.03f, -0.04f}, {3, 1, 2}, 1.1f}, 1},
    {"past the edge beyond the threshold", kTriangle, {{1.0f, 0.0f, -0.2f}, {0, 1, 0}, 0.2f}, 0},
    {"through the face", kTriangle, {{1.5f, 0.0f, 0.4f}, {0, 0, 1}, 1.2f}, 1},
    {"along the face, sunk past its axis", kTriangle, {{1.4f, -0.01f, 0.5f}, {0, 0, 1}, 0.05f}, 2},
    {"near a sliver", {{0, 0, 0}, {1, 0, 0}, {2, 0, 1e-6f}}, {{1.0f, 0.05f, 0.0f}, {0, 1, 0}, 0.4f}, 1},
    {"near a triangle with one point", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {{1.0f, 0.05f, 0.01f}, {0, 1, 0}, 0.4f}, 1},
    {"over a large triangle", kLarge, {{3.0f, 0.04f, -2.0f}, {1, 0, 1}, 0.2f}, 2},
};

// Heights are of the box's centre; its half height is 0.07.
const std::vector<Case> kBoxCases = {
    {"flat over the face, within the threshold", kLarge, {{3.0f, 0.08f, -2.0f}, {0, 1, 0}, 0.3f}, 4, false},
    {"flat on the face, sunk less than the margin", kLarge, {{3.0f, 0.065f, -2.0f}, {0, 1, 0}, 0.3f}, 4, false},
    {"flat, sunk past the margin", kLarge, {{3.0f, 0.05f, -2.0f}, {0, 1, 0}, 0.3f}, 4, false},
    {"flat, beyond the threshold", kLarge, {{3.0f, 0.11f, -2.0f}, {0, 1, 0}, 0.3f}, 0},
    {"on one long edge", kLarge, {{3.0f, 0.125f, -2.0f}, {0, 0, 1}, 0.3f}, 2, false},
    {"on one long edge, turned", kLarge, {{3.0f, 0.125f, -2.0f}, {0, 0.3f, 1}, 0.3f}, 2},
    {"on one corner", kTriangle, {{1.4f, 0.405f, 0.45f}, {1, 0.2f, 1}, 0.9f}, 1},
    {"on one corner, sunk past the margin", kTriangle, {{1.4f, 0.38f, 0.45f}, {1, 0.2f, 1}, 0.9f}, 1},
    {"deep in on one corner", kTriangle, {{1.4f, 0.27f, 0.45f}, {1, 0.2f, 1}, 0.9f}, 2},
    {"under the face, tilted", kTriangle, {{1.5f, -0.1f, 0.45f}, {1, 0.3f, 0.2f}, 0.4f}, 1},
    {"over the slanted edge, lowest corner outside", kTriangle, {{0.85f, 0.075f, 0.95f}, {1, 0.3f, 0.2f}, 0.3f}, 1},
    {"beside the triangle", kTriangle, {{1.0f, 0.0f, -0.6f}, {0, 1, 0}, 0.2f}, 0},
    {"standing on its end", kLarge, {{3.0f, 0.49f, -2.0f}, {1, 0, 0}, 1.5708f}, 4, false},
    {"standing on its end, deep in", kLarge, {{3.0f, 0.24f, -2.0f}, {1, 0, 0}, 1.5708f}, 4, false},
    {"near a sliver", {{0, 0, 0}, {1, 0, 0}, {2, 0, 1e-6f}}, {{1.0f, 0.08f, 0.0f}, {1, 0.2f, 0.1f}, 0.2f}, 1},
    {"over a large triangle, tilted", kLarge, {{3.0f, 0.09f, -2.0f}, {1, 0, 1}, 0.1f}, 2},
};

// The triangle sits somewhere in the world, turned: the contact must come back in world terms.
const btTransform kTrianglePose(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(3, -1, 2));

// Holds the two detectors the tests compare: `bullet` with the stock configuration as the
// reference, and `ours` with the fast paths. Both are given the very same shapes and objects, so a
// difference can come only from the algorithms.
class TriangleContactsTest : public ::testing::Test {
protected:
    // Bullet's box takes its margin out of the given half extents, so changing the margin shrinks
    // or grows the core while the outer size stays at kBoxHalf.
    void SetUp() override { boxShape.setMargin(kBoxMargin); }
    void checkTable(const std::vector<Case>& cases, const btCollisionShape& convexShape);

    Detector<btDefaultCollisionConfiguration> bullet;
    Detector<ContactConfiguration> ours;
    btCapsuleShapeX capsuleShape{kRadius, kStraight};
    btBoxShape boxShape{kBoxHalf};
};

// Projects the point onto the segment's line and clamps the parameter to the ends. A segment of no
// length would divide by zero, so it takes t = 0 and the distance to `a`.
btScalar distanceToSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar t = ab.length2() > 0 ? std::clamp((p - a).dot(ab) / ab.length2(), btScalar(0), btScalar(1)) : 0;
    return (p - (a + ab * t)).length();
}

// Compares one run of ours with one of the general solver. The ASSERT macros return from this
// helper alone, so after a mismatch checkTable goes on with its remaining orders and cases. Both
// lists must come sorted with the deepest contact first.
void expectSameContact(const std::vector<Contact>& got, const std::vector<Contact>& want, const Case& c,
                       bool closestPoints) {
    // Whether there is a contact at all must agree for closest-point queries too, even though
    // their number of points is not checked.
    ASSERT_EQ(got.empty(), want.empty());
    // Closest-point queries keep their own, narrower threshold.
    if (!closestPoints) {
        ASSERT_EQ(static_cast<int>(got.size()), c.contacts)
            << "the table's expectation is off; the solver has " << want.size();
    }
    if (got.empty()) return;
    // The general solver gives one point a run; ours gives the same deepest one.
    ASSERT_EQ(want.size(), 1u);
    // The remaining points of ours have no counterpart in the solver's single point, so only the
    // deepest is compared with it. The others are checked against this one further down.
    const Contact& deepest = got.front();
    EXPECT_NEAR(deepest.depth, want[0].depth, 3e-4f);
    // A dot product of 0.9995 allows the normals to differ by about 1.8 degrees.
    EXPECT_GT(deepest.normalOnB.dot(want[0].normalOnB), 0.9995f);
    // Where the closest points form a line or an area, the solver may pick any of them, so
    // comparing positions directly would fail on correct results. With two points the solver's
    // must lie between ours; with one or four its position is left out and depth and normal carry
    // the check.
    if (c.uniquePoint) {
        EXPECT_LT((deepest.onB - want[0].onB).length(), 2e-3f);
        EXPECT_LT((deepest.onA - want[0].onA).length(), 2e-3f);
    } else if (got.size() == 2) {
        // A level capsule rests on both ends; the solver's point lies between them.
        EXPECT_LT(distanceToSegment(want[0].onA, got[0].onA, got[1].onA), 2e-3f);
    }
    for (const Contact& g : got) {
        // Points are reported on both shapes' surfaces, one depth apart along the normal.
        EXPECT_LT((g.onA - (g.onB + g.normalOnB * g.depth)).length(), 1e-4f);
        // A pair gives one separating direction, so the further points must share the deepest
        // one's normal, here to within about 0.8 degrees.
        EXPECT_GT(g.normalOnB.dot(deepest.normalOnB), 0.9999f);
    }
}

// Each case in both argument orders, for contacts and for closest-point queries.
void TriangleContactsTest::checkTable(const std::vector<Case>& cases, const btCollisionShape& convexShape) {
    for (const Case& c : cases) {
        // The collision object keeps a pointer to its shape, so the shape is declared first and
        // outlives it within the iteration.
        btTriangleShape triangleShape(c.triangle[0], c.triangle[1], c.triangle[2]);
        triangleShape.setMargin(0);  // as the world's meshes hand their triangles over
        btCollisionObject triangle;
        triangle.setCollisionShape(&triangleShape);
        triangle.setWorldTransform(kTrianglePose);
        btCollisionObject convex;
        // setCollisionShape takes a non-const pointer, hence the cast. The fixture's shapes are
        // not const objects themselves.
        convex.setCollisionShape(const_cast<btCollisionShape*>(&convexShape));
        // Both bodies are moved by the same transform, so their relative pose stays the one in the
        // table while none of the results line up with the world's axes. A normal or point left in
        // local terms would then show up as a mismatch.
        convex.setWorldTransform(kTrianglePose * c.pose.transform());
        for (const bool closestPoints : {false, true})
            for (const bool convexFirst : {true, false}) {
                SCOPED_TRACE(c.name + (closestPoints ? ", closest points" : ", contacts") +
                             (convexFirst ? ", convex first" : ", triangle first"));
                // Swapping the arguments turns the normal round and exchanges onA with onB. Both
                // detectors get the same order, so the expectations need no swapping of their own.
                const btCollisionObject& a = convexFirst ? convex : triangle;
                const btCollisionObject& b = convexFirst ? triangle : convex;
                expectSameContact(ours.contacts(a, b, closestPoints), bullet.contacts(a, b, closestPoints), c,
                                  closestPoints);
            }
    }
}

TEST_F(TriangleContactsTest, CapsuleMatchesTheGeneralSolver) { checkTable(kCapsuleCases, capsuleShape); }

// The flat rows straddle the core's half height of 0.056. At 0.065 the core is still 0.009 above
// the plane, at 0.05 it is 0.006 below it, and both must give four contacts with the general
// solver's depth.
TEST_F(TriangleContactsTest, BoxMatchesTheGeneralSolver) { checkTable(kBoxCases, boxShape); }

// A small mesh with a ridge, so that shapes meet several triangles at different angles.
class MeshContactsTest : public TriangleContactsTest {
protected:
    // Builds a 5 by 5 grid of vertices, from -2 to 2 in x and z, and 32 triangles over its 16
    // cells. The column at x = 0 is raised to 0.15, so the ground slopes down from it to x = -1
    // and x = 1 and is flat beyond.
    MeshContactsTest() {
        for (int z = 0; z <= 4; ++z)
            for (int x = 0; x <= 4; ++x) vertices.push_back({x - 2.0f, x == 2 ? 0.15f : 0.0f, z - 2.0f});
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) {
                // Vertices are stored row by row, five to a row, so at + 5 is the next one in z.
                // The cell at z = 1, x = 2 has at = 7 and gives the triangles 7, 12, 8 and 8, 12,
                // 13. This winding makes the normals point up; reversing it would turn them over.
                const int at = z * 5 + x;
                indices.insert(indices.end(), {at, at + 5, at + 1, at + 1, at + 5, at + 6});
            }
        // Describes the two vectors by address and stride without copying them. They must be
        // complete before their data() is taken, and must not grow afterwards, since a
        // reallocation would leave the mesh reading freed memory.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        // The step is the whole btVector3, including its unused fourth component. A step of three
        // floats would read every vertex after the first from the wrong place.
        part.m_vertexStride = sizeof(btVector3);
        array.addIndexedMesh(part, PHY_INTEGER);
        // The two flags ask for a quantized tree and for building it at once. The tree stores
        // bounds taken from the vertices as they are now, so whoever moves them has to rebuild it.
        meshShape = std::make_unique<btBvhTriangleMeshShape>(&array, true, true);
        mesh.setCollisionShape(meshShape.get());
        mesh.setWorldTransform(kTrianglePose);
    }

    // The declaration order matters: the shape refers to the array, the array to these two
    // buffers, and the object to the shape. Destruction in reverse takes down each user before
    // what it uses.
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    btCollisionObject mesh;
};

// The deepest contact against the whole mesh (through Bullet's convex-concave algorithm, which
// hands each triangle near the shape to the algorithms above) is the general solver's, in either
// order.
TEST_F(MeshContactsTest, ConvexShapesMeetTheMeshAsTheGeneralSolverHasThem) {
    struct Row {
        const char* name;
        bool box;
        Pose pose;  // in the mesh's frame
        // Checked against the general solver's result first, so a badly chosen pose is reported as
        // an error in the table and not as one in the fast path.
        bool touching;
    };
    // Heights are in the mesh's frame. The flat box at 0.065 sinks 0.07 - 0.065 = 0.005 into the
    // ground, and the one at 0.6 clears even the ridge by 0.6 - 0.07 - 0.15 = 0.38.
    const Row rows[] = {
        {"capsule over the flat", false, {{-1.3f, 0.05f, 0.4f}, {0, 0, 1}, 0.1f}, true},
        {"capsule across the ridge", false, {{0.0f, 0.2f, 0.3f}, {0, 1, 0}, 0.4f}, true},
        {"capsule on the ridge's slope", false, {{0.6f, 0.12f, -0.5f}, {0, 0, 1}, -0.2f}, true},
        {"capsule high above", false, {{0.5f, 0.5f, 0.5f}, {0, 1, 0}, 0.3f}, false},
        {"box flat on the flat", true, {{-1.2f, 0.065f, 0.5f}, {0, 1, 0}, 0.3f}, true},
        {"box astride the ridge", true, {{0.0f, 0.2f, 0.0f}, {0, 1, 0}, 1.2f}, true},
        {"box tipped into the slope", true, {{0.7f, 0.14f, 0.6f}, {1, 0.2f, 0.3f}, 0.5f}, true},
        {"box high above", true, {{0.5f, 0.6f, 0.5f}, {0, 1, 0}, 0.3f}, false},
    };
    for (const Row& r : rows) {
        btCollisionObject convex;
        // The two shapes are of unrelated pointer types to the conditional operator, so one side
        // is cast to the common base.
        convex.setCollisionShape(r.box ? static_cast<btCollisionShape*>(&boxShape) : &capsuleShape);
        convex.setWorldTransform(kTrianglePose * r.pose.transform());
        for (const bool convexFirst : {true, false}) {
            SCOPED_TRACE(std::string(r.name) + (convexFirst ? ", convex first" : ", mesh first"));
            const btCollisionObject& a = convexFirst ? convex : mesh;
            const btCollisionObject& b = convexFirst ? mesh : convex;
            const std::vector<Contact> got = ours.contacts(a, b, false);
            const std::vector<Contact> want = bullet.contacts(a, b, false);
            ASSERT_EQ(!want.empty(), r.touching) << "the table's expectation is off";
            ASSERT_EQ(got.empty(), want.empty());
            if (got.empty()) continue;
            // Several triangles can add points, and the two sides may keep different numbers of
            // them, so the count is not compared. The deepest point's depth and normal are what
            // both must agree on.
            EXPECT_NEAR(got[0].depth, want[0].depth, 3e-4f);
            EXPECT_GT(got[0].normalOnB.dot(want[0].normalOnB), 0.9995f);
        }
    }
}

// A compound's algorithm kept from step to step, as the world keeps it (fast path
// compound_mesh), keeps the triangles' normals for its members: when the vertices under a
// triangle's index change, it must see them as a new algorithm does. The members start close
// enough to the ridge's slopes for their boxes to meet them, out of reach, and the ridge is
// then raised under them.
TEST_F(MeshContactsTest, AKeptCompoundAlgorithmSeesTheTrianglesAsTheyAreNow) {
    struct Row {
        const char* name;
        bool box;
        Pose pose;  // in the mesh's frame
    };
    // The box's nearest side is at x = 0.52, where the slope is 0.48 of the ridge's height: 0.072
    // with the ridge at 0.15 and 0.144 at 0.3. Its underside at 0.14 is thus clear at first and
    // 0.004 deep afterwards. The capsule lies along z at x = -0.6 and goes from about 0.059 clear
    // to about 0.003 deep.
    const Row rows[] = {
        {"box over a slope", true, {{0.75f, 0.21f, 0.3f}, {0, 1, 0}, 0.0f}},
        {"capsule along a slope", false, {{-0.6f, 0.18f, -0.2f}, {0, 1, 0}, 1.5708f}},
    };
    // Moves the vertices in place, so the addresses held by the mesh stay good and the triangles
    // keep their indices. Comparing x with 0 exactly works because the grid's coordinates are
    // small whole numbers.
    const auto raiseRidge = [this](btScalar height) {
        for (btVector3& v : vertices)
            if (v.x() == 0) v.setY(height);
        // The tree's bounds were taken from the old heights. Without the rebuild a query could
        // miss the raised triangles, and the test would no longer be about the kept normals.
        meshShape->buildOptimizedBvh();
    };
    // Compares the three used components by bits, leaving out the fourth. Unlike ==, this tells 0
    // from -0.
    const auto sameBits = [](const btVector3& x, const btVector3& y) {
        return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(btScalar)) == 0;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The row before leaves the ridge at 0.3, so it is lowered again before this row's
        // algorithm is created.
        raiseRidge(0.15f);
        btCompoundShape compound(false, 1);
        compound.addChildShape(btTransform::getIdentity(),
                               r.box ? static_cast<btCollisionShape*>(&boxShape) : &capsuleShape);
        btCollisionObject car;
        car.setCollisionShape(&compound);
        car.setWorldTransform(kTrianglePose * r.pose.transform());
        btCollisionObjectWrapper carWrap(nullptr, &compound, &car, car.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper meshWrap(nullptr, mesh.getCollisionShape(), &mesh, mesh.getWorldTransform(), -1, -1);
        // No manifold is passed, so the algorithm must supply its own, and runKept reads it from
        // there. It has to report one even on the run without contacts, because manifolds[0] is
        // read on both.
        btCollisionAlgorithm* kept =
            ours.dispatcher.findAlgorithm(&carWrap, &meshWrap, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        ASSERT_NE(kept, nullptr);
        // If the lookup returned Bullet's own compound algorithm, the comparison below would say
        // nothing about the normals kept by ours, so the test stops here.
        ASSERT_EQ(dynamic_cast<btCompoundCollisionAlgorithm*>(kept), nullptr) << "the one pass serves the compound";
        // Runs the same algorithm object again with a fresh result. What it remembers from the run
        // before is exactly what is being tested, so it must not be recreated in here.
        const auto runKept = [&]() {
            btManifoldResult result(&carWrap, &meshWrap);
            btDispatcherInfo info;
            kept->processCollision(&carWrap, &meshWrap, info, &result);
            btManifoldArray manifolds;
            kept->getAllContactManifolds(manifolds);
            std::vector<Contact> out;
            for (int i = 0; i < manifolds[0]->getNumContacts(); ++i) {
                const btManifoldPoint& p = manifolds[0]->getContactPoint(i);
                out.push_back(Contact{p.m_normalWorldOnB, p.m_positionWorldOnA, p.m_positionWorldOnB, p.getDistance()});
            }
            std::sort(out.begin(), out.end(), [](const Contact& x, const Contact& y) { return x.depth < y.depth; });
            return out;
        };
        // The order is essential: the run at 0.15 lets the algorithm see the triangles at their
        // old slope, and the run at 0.3 then meets the same indices with other vertices. The first
        // run is also checked to have no contacts, so no old points are left to be taken for new
        // ones.
        for (const btScalar ridge : {0.15f, 0.3f}) {
            SCOPED_TRACE("ridge at " + std::to_string(ridge));
            raiseRidge(ridge);
            const std::vector<Contact> got = runKept();
            // Finds and discards a new algorithm on each call, so this side has no normals from
            // the earlier ridge.
            const std::vector<Contact> want = ours.contacts(car, mesh, false);
            ASSERT_EQ(want.empty(), ridge < 0.2f) << "the table's expectation is off";
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                // Bits are compared and not tolerances, since the kept algorithm should do the
                // same arithmetic on the same vertices as the new one. A normal left from the
                // lower ridge would differ.
                EXPECT_TRUE(sameBits(got[i].normalOnB, want[i].normalOnB));
                EXPECT_TRUE(sameBits(got[i].onB, want[i].onB));
                EXPECT_EQ(got[i].depth, want[i].depth);
            }
        }
        kept->~btCollisionAlgorithm();
        ours.dispatcher.freeCollisionAlgorithm(kept);
    }
}

// Normals kept by triangle index: each lookup gives exactly what triangleNormal gives for the
// vertices asked about, whether they are kept, share a place with others, or changed.
TEST(TriangleNormalsTest, GiveTriangleNormalsBitsForTheVerticesAsked) {
    struct Lookup {
        const char* name;
        int index;
        btVector3 a, b, c;
    };
    // The order of the rows matters, as one set of normals serves them all and each lookup meets
    // what the earlier ones left. Index 3 is asked for again after 19 has used its place, then
    // with changed vertices; index 5 goes from a sliver to a triangle with area, so a remembered
    // lack of a plane must be replaced too.
    const Lookup lookups[] = {
        {"a first triangle", 3, {0, 0, 0}, {1, 0, 2}, {2, 0, 0}},
        {"the same again", 3, {0, 0, 0}, {1, 0, 2}, {2, 0, 0}},
        {"another index, the same place", 19, {0, 1, 0}, {1, 0.5f, 2}, {2, 0, 0.3f}},
        {"the first back", 3, {0, 0, 0}, {1, 0, 2}, {2, 0, 0}},
        {"the first index, one vertex moved", 3, {0, 0, 0}, {1, 0.25f, 2}, {2, 0, 0}},
        {"the first index, a zero of the other sign", 3, {0, 0, 0}, {1, -0.0f, 2}, {2, 0, 0}},
        {"a sliver", 5, {0, 0, 0}, {1, 0, 0}, {2, 0, 1e-6f}},
        {"the sliver's place, with area", 5, {0, 0, 0}, {1, 0, 0}, {2, 0, 1}},
        {"a triangle upside down", 6, {0, 0, 0}, {2, 0, 0}, {1, 0, 2}},
    };
    // Declared outside the loop on purpose. A new one for each row would start empty and test
    // nothing about reuse.
    TriangleNormals normals;
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        const btVector3 triangle[3] = {l.a, l.b, l.c};
        btVector3 want;
        btScalar longest2;
        const bool hasPlane = triangleNormal(l.a, l.b, l.c, want, longest2);
        // This is a reference into the kept entries, so it is read before the next lookup, which
        // may write to the same place.
        const TriangleNormals::Entry& got = normals.find(triangle, l.index);
        ASSERT_EQ(got.hasPlane, hasPlane);
        // Without a plane the normal has no meaning, so the agreement on hasPlane is enough.
        if (hasPlane) {
            EXPECT_EQ(std::memcmp(got.normal.m_floats, want.m_floats, 3 * sizeof(btScalar)), 0);
        }
    }
}

TEST_F(TriangleContactsTest, TakesTheTrianglesMarginIntoAccount) {
    btTriangleShape triangleShape(kTriangle[0], kTriangle[1], kTriangle[2]);
    triangleShape.setMargin(0.01f);
    btCollisionObject triangle;
    triangle.setCollisionShape(&triangleShape);
    triangle.setWorldTransform(kTrianglePose);
    btCollisionObject capsule;
    capsule.setCollisionShape(&capsuleShape);
    // The capsule's lower end is 0.09 * sin(0.1) = 0.009 below its centre. At height 0.085 the gap
    // to the bare plane is 0.085 - 0.009 - 0.06 = 0.016, and the triangle's margin of 0.01 brings
    // it to 0.006. Leaving the margin out would miss by 0.01, far more than the tolerance of 3e-4.
    for (const btScalar height : {0.05f, 0.08f, 0.085f}) {
        SCOPED_TRACE(height);
        capsule.setWorldTransform(kTrianglePose * Pose{{1.4f, height, 0.5f}, {0, 0, 1}, 0.1f}.transform());
        const std::vector<Contact> got = ours.contacts(capsule, triangle, false);
        const std::vector<Contact> want = bullet.contacts(capsule, triangle, false);
        ASSERT_FALSE(got.empty());
        ASSERT_EQ(want.size(), 1u);
        EXPECT_NEAR(got[0].depth, want[0].depth, 3e-4f);
        // The triangle is the second argument, so onB is the point on its side, which the margin
        // lifts off the plane.
        EXPECT_LT((got[0].onB - want[0].onB).length(), 2e-3f);
    }
}

// The geometry on its own: the three answers and where each begins.
TEST(SegmentTriangleTest, SortsPairsIntoSeparatedFarAndUnsure) {
    using Kind = SegmentTriangleClosest::Kind;
    // Distance and count are looked at for Separated rows alone; the other kinds leave them at
    // placeholder values.
    struct Row {
        const char* name;
        btVector3 p0, p1;
        Kind kind;
        btScalar distance;
        int count = 1;
    };
    const btVector3 a(0, 0, 0), b(2, 0, 2), c(2, 0, 0);
    // The reach is 0.5 and counts as inside: an end at height 0.5 is Separated, one at 0.51 is
    // Far. A tilted segment with ends at 0.2 and 0.3 gives two pairs, while the steep one, with
    // its other end at 0.8, gives one. The last row is near the lines of both edges, yet about
    // 0.546 from the corner they share, so testing the edges one by one would not find it Far.
    const Row rows[] = {
        {"above the face, tilted", {1.5f, 0.2f, 0.5f}, {1.6f, 0.3f, 0.5f}, Kind::Separated, 0.2f, 2},
        {"above the face, steep", {1.5f, 0.2f, 0.5f}, {1.5f, 0.8f, 0.6f}, Kind::Separated, 0.2f, 1},
        {"level over the face", {1.2f, 0.3f, 0.5f}, {1.7f, 0.3f, 0.5f}, Kind::Separated, 0.3f, 2},
        {"just within reach", {1.5f, 0.5f, 0.5f}, {1.6f, 0.6f, 0.5f}, Kind::Separated, 0.5f},
        {"out of reach above", {1.5f, 0.51f, 0.5f}, {1.6f, 0.6f, 0.5f}, Kind::Far, 0},
        {"out of reach beside", {3.0f, 0.0f, 0.5f}, {3.0f, 0.1f, 0.9f}, Kind::Far, 0},
        {"over the edge to the side", {2.3f, 0.4f, 1.0f}, {2.3f, -0.4f, 1.0f}, Kind::Separated, 0.3f},
        {"through the face", {1.5f, 0.1f, 0.5f}, {1.5f, -0.1f, 0.5f}, Kind::Unsure, 0},
        {"ending on the face", {1.5f, 0.0f, 0.5f}, {1.5f, 0.2f, 0.5f}, Kind::Unsure, 0},
        {"a point over a corner", {-0.3f, 0.3f, 0.0f}, {-0.3f, 0.3f, 0.0f}, Kind::Separated, 0.424264f},
        {"beside an edge, just within reach", {2.49f, 0.0f, 0.5f}, {2.49f, 0.0f, 0.9f}, Kind::Separated, 0.49f},
        {"beside an edge, just out of reach", {2.505f, 0.0f, 0.5f}, {2.505f, 0.0f, 0.9f}, Kind::Far, 0},
        {"from beside an edge to within reach", {3.5f, 0.0f, 0.5f}, {2.4f, 0.0f, 0.5f}, Kind::Separated, 0.4f},
        {"outside two edges at a corner", {-0.4f, 0.1f, -0.4f}, {-0.5f, 0.1f, -0.2f}, Kind::Far, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const SegmentTriangleClosest got = closestSegmentTriangle(r.p0, r.p1, a, b, c, 0.5f);
        ASSERT_EQ(got.kind, r.kind);
        if (r.kind != Kind::Separated) continue;
        ASSERT_EQ(got.count, r.count);
        EXPECT_NEAR(got.pairs[0].distance, r.distance, 1e-5f);
        for (int i = 0; i < got.count; ++i) {
            EXPECT_NEAR((got.pairs[i].onSegment - got.pairs[i].onTriangle).length(), got.pairs[i].distance, 1e-5f);
            // The nearest pair must come first, which is what lets callers take pairs[0] as the
            // deepest.
            EXPECT_LE(got.pairs[0].distance, got.pairs[i].distance);
        }
    }
    // A triangle without area gives no normal, however near.
    EXPECT_EQ(closestSegmentTriangle({0, 1, 0}, {1, 1, 0}, a, a, c, 5).kind, Kind::Unsure);
}

// The distance of a segment and a triangle worked out in double precision: the distance of a
// point moving along the segment to the (convex) triangle is convex, so a ternary search finds it.
double referenceDistance(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b,
                         const btVector3& c) {
    // A small vector in doubles, so that the reference's rounding errors stay far below the
    // tolerances used for the float code.
    struct V {
        double x, y, z;
        V operator-(const V& o) const { return {x - o.x, y - o.y, z - o.z}; }
        V operator+(const V& o) const { return {x + o.x, y + o.y, z + o.z}; }
        V operator*(double k) const { return {x * k, y * k, z * k}; }
        double dot(const V& o) const { return x * o.x + y * o.y + z * o.z; }
        V cross(const V& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    };
    const auto v = [](const btVector3& u) { return V{u.x(), u.y(), u.z()}; };
    const V A = v(a), B = v(b), C = v(c), P0 = v(p0), P1 = v(p1);
    // Not normalised, so the code below divides by n.dot(n) or its root. The triangle must have
    // area, or these divisions and the one in toEdge would be by zero.
    const V n = (B - A).cross(C - A);
    const auto toEdge = [](const V& p, const V& e0, const V& e1) {
        const V e = e1 - e0;
        const double t = std::clamp((p - e0).dot(e) / e.dot(e), 0.0, 1.0);
        const V d = p - (e0 + e * t);
        return std::sqrt(d.dot(d));
    };
    const auto toTriangle = [&](const V& p) {
        // Drops the point onto the plane. If the foot is on the inner side of all three edges, the
        // height is the distance; otherwise the nearest point is on an edge, and the least of the
        // three edge distances is taken.
        const V q = p - n * ((p - A).dot(n) / n.dot(n));
        if ((B - A).cross(q - A).dot(n) >= 0 && (C - B).cross(q - B).dot(n) >= 0 && (A - C).cross(q - C).dot(n) >= 0)
            return std::abs((p - A).dot(n)) / std::sqrt(n.dot(n));
        return std::min({toEdge(p, A, B), toEdge(p, B, C), toEdge(p, C, A)});
    };
    double lo = 0, hi = 1;
    // Each round keeps two thirds of the interval, so 200 rounds shrink it to about 1e-35 of its
    // length, well past what a double can resolve. Cutting off the side with the greater value is
    // right only because the distance is convex along the segment.
    for (int i = 0; i < 200; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (toTriangle(P0 + (P1 - P0) * m1) < toTriangle(P0 + (P1 - P0) * m2))
            hi = m2;
        else
            lo = m1;
    }
    return toTriangle(P0 + (P1 - P0) * ((lo + hi) / 2));
}

// Out of reach exactly when the segment is: a sweep of segments all round a triangle, near the
// world's origin and far from it, with reaches that make some just near enough and some not.
TEST(SegmentTriangleTest, FarExactlyWhenOutOfReach) {
    // Around 900 neighbouring floats are about 6e-5 apart, so the second offset shows whether the
    // decision holds up when coordinates are large compared with the triangle.
    for (const btVector3& offset : {btVector3(0, 0, 0), btVector3(900, 40, -700)}) {
        const btVector3 a = offset + btVector3(0, 0, 0), b = offset + btVector3(2, 0.3f, 2),
                        c = offset + btVector3(2, -0.2f, 0);
        int far = 0, near = 0;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
                for (const btScalar y : {-0.3f, 0.05f, 0.4f}) {
                    const btVector3 p0 = offset + btVector3(-1.0f + 0.37f * i, y, -1.0f + 0.37f * j);
                    const btVector3 p1 = p0 + btVector3(0.2f * std::cos(0.5f * i), 0.15f, 0.2f * std::sin(0.7f * j));
                    // Takes the float points after the offset has been added, so both sides
                    // measure the same rounded geometry.
                    const double want = referenceDistance(p0, p1, a, b, c);
                    for (const btScalar reach : {0.1f, 0.45f, 0.9f}) {
                        if (std::abs(want - reach) < 1e-3) continue;  // too near to tell apart in floats
                        SCOPED_TRACE(testing::Message() << "segment " << i << ", " << j << " at " << y << ", reach "
                                                        << reach << ", offset " << offset.x());
                        const SegmentTriangleClosest got = closestSegmentTriangle(p0, p1, a, b, c, reach);
                        // Checked in both directions: Far must not be given within reach, and must
                        // be given beyond it. Within reach either Separated or Unsure is accepted,
                        // as segments that cross the triangle have no normal to offer.
                        EXPECT_EQ(got.kind == SegmentTriangleClosest::Kind::Far, want > reach) << "distance " << want;
                        if (got.kind == SegmentTriangleClosest::Kind::Separated) {
                            EXPECT_NEAR(got.pairs[0].distance, want, 2e-3);
                        }
                        ++(want > reach ? far : near);
                    }
                }
        // Guards against a sweep that proves nothing: of at most 1296 checks for each offset, both
        // outcomes must occur more than 100 times.
        EXPECT_GT(far, 100);
        EXPECT_GT(near, 100);
    }
}

// The box on its own: which pairs are settled here, and how.
TEST(BoxTriangleTest, SortsPairsIntoSeparatedFarAndUnsure) {
    using Kind = BoxTriangleClosest::Kind;
    // closestBoxTriangle is given the box without its margin, so the distances in the rows are
    // from this core and not from the outer surface.
    const btVector3 core = kBoxHalf - btVector3(kBoxMargin, kBoxMargin, kBoxMargin);
    struct Row {
        const char* name;
        // Refers to the tables' triangles without copying, which holds because kTriangle and
        // kLarge outlive the test.
        const std::vector<btVector3>& triangle;
        Pose box;
        Kind kind;
        int count = 0;
        btScalar distance = 0;  // of the lowest corner's core from the plane
    };
    // The reach is 0.05 from the core. Flat at 0.08 gives 0.08 - 0.056 = 0.024; at 0.03 it is
    // -0.026 and still Separated, the sign showing how deep it is. On the long edge it is 0.125 -
    // 0.0638 - 0.0535 = 0.0077 for two corners. Beside the slanted edge the box overlaps the
    // triangle along its own x and z axes, and only the direction across that edge shows the gap
    // of about 0.22.
    const Row rows[] = {
        {"flat over the face", kLarge, {{3, 0.08f, -2}, {0, 1, 0}, 0.3f}, Kind::Separated, 4, 0.08f - core.y()},
        {"flat, pushed into the face", kLarge, {{3, 0.03f, -2}, {0, 1, 0}, 0.3f}, Kind::Separated, 4, 0.03f - core.y()},
        {"on a long edge",
         kLarge,
         {{3, 0.125f, -2}, {0, 0, 1}, 0.3f},
         Kind::Separated,
         2,
         0.125f - core.x() * std::sin(0.3f) - core.y() * std::cos(0.3f)},
        {"high above the face", kLarge, {{3, 0.2f, -2}, {0, 1, 0}, 0.3f}, Kind::Far},
        {"beside the triangle, off a box axis", kTriangle, {{1, 0, -0.6f}, {0, 1, 0}, 0}, Kind::Far},
        {"beside the slanted edge, off an edge axis", kTriangle, {{0.5f, 0, 1.5f}, {0, 1, 0}, 0}, Kind::Far},
        {"over the slanted edge, lowest corner beyond it",
         kTriangle,
         {{0.6f, 0.08f, 1.0f}, {0, 1, 0}, 0},
         Kind::Unsure},
        {"across the slanted edge, in the plane", kTriangle, {{1.0f, 0, 1.1f}, {0, 1, 0}, 0.3f}, Kind::Unsure},
        {"core touching the plane", kLarge, {{3, core.y(), -2}, {0, 1, 0}, 0.3f}, Kind::Unsure},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const BoxTriangleClosest got =
            closestBoxTriangle(r.box.transform(), core, r.triangle[0], r.triangle[1], r.triangle[2], 0.05f);
        ASSERT_EQ(got.kind, r.kind);
        if (r.kind != Kind::Separated) continue;
        ASSERT_EQ(got.count, r.count);
        EXPECT_NEAR(got.corners[0].distance, r.distance, 1e-5f);
        // No world pose is applied here, so the plane is y = 0 and the normal must be +y, also for
        // the box pushed through the face. Heights can therefore be compared as plain y values
        // below.
        EXPECT_NEAR(got.normal.y(), 1, 1e-6f);
        for (int i = 0; i < got.count; ++i) {
            EXPECT_LE(got.corners[0].distance, got.corners[i].distance);
            // The difference is signed: for the box pushed into the face its corners lie below
            // their points on the triangle, and the distance must be negative to match.
            EXPECT_NEAR(got.corners[i].onBox.y() - got.corners[i].onTriangle.y(), got.corners[i].distance, 1e-5f);
            EXPECT_NEAR(got.corners[i].onTriangle.y(), 0, 1e-6f);
        }
    }
    // A triangle without area gives no normal.
    EXPECT_EQ(closestBoxTriangle(btTransform::getIdentity(), core, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0.05f).kind,
              Kind::Unsure);
}

}  // namespace
}  // namespace tarmac::physics_detail
