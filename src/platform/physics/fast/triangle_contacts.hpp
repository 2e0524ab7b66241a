#pragma once
// Capsule against triangle contacts without the general convex solver: the closest points of
// the capsule's axis and the triangle, found exactly, give the contact that the general
// solver would find by iteration. Private to the physics layer.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarmac::physics_detail {

// Closest points of a segment and a triangle whose distance the caller can trust as it is.
struct SegmentTriangleClosest {
    enum class Kind {
        Separated,  // pairs[0] is the closest pair; pairs[1] too when count is 2
        Far,        // further apart than the reach asked for; nothing else is set
        Unsure,     // the segment meets the triangle, or the triangle has no area: no clear normal
    };
    struct Pair {
        btVector3 onSegment{0, 0, 0};
        btVector3 onTriangle{0, 0, 0};
        btScalar distance = 0;
    };
    Kind kind = Kind::Far;
    int count = 0;
    // A segment over the face all along has its closest points anywhere when it lies level;
    // then both ends (those within reach) are given, nearest first, so that it rests on both.
    Pair pairs[2];
};

// A triangle's unit normal and the square of its longest edge, as triangleNormal gives them for
// a triangle that is not a sliver.
struct TrianglePlane {
    btVector3 normal;
    btScalar longestEdge2;
};

// The closest points of segment p0-p1 and triangle a, b, c, or Far when every point of the
// segment is more than `reach` from the triangle's plane or the triangle itself. A segment
// over the face gets both its ends when both are within reach.
SegmentTriangleClosest closestSegmentTriangle(const btVector3& p0, const btVector3& p1, const btVector3& a,
                                              const btVector3& b, const btVector3& c, btScalar reach);
// The same with the triangle's plane known.
SegmentTriangleClosest closestSegmentTriangle(const btVector3& p0, const btVector3& p1, const btVector3& a,
                                              const btVector3& b, const btVector3& c, const TrianglePlane& plane,
                                              btScalar reach);

// Whether point q of the triangle's plane lies inside triangle a, b, c (edges included);
// `normal` is the triangle's normal, of any length.
bool insideTriangle(const btVector3& q, const btVector3& a, const btVector3& b, const btVector3& c,
                    const btVector3& normal);

// The unit normal of triangle a, b, c (along (b - a) x (c - a)) and the square of its longest
// edge; false for a sliver (smallest angle under about 1e-4 rad), which has no plane to speak of.
bool triangleNormal(const btVector3& a, const btVector3& b, const btVector3& c, btVector3& normal,
                    btScalar& longestEdge2);

// Runs an algorithm made for one test (a general solver's, for example) on the pair and hands
// it back to the dispatcher.
void runOnce(btCollisionAlgorithm* algorithm, btDispatcher& dispatcher, const btCollisionObjectWrapper* body0,
             const btCollisionObjectWrapper* body1, const btDispatcherInfo& info, btManifoldResult* result);

// Makes a capsule's or a box's algorithm against triangles in the dispatcher's pool, which owns
// the memory; the dispatcher destroys and frees it. `Algorithm` is made from the construction
// info, the two bodies, the convex shape's kind, whether the triangles come first, and the
// general solver for the cases its own tests do not settle.
template <class Algorithm, class Convex>
struct ConvexCreateFunc final : btCollisionAlgorithmCreateFunc {
    ConvexCreateFunc(Convex convexShape, bool swapped, btCollisionAlgorithmCreateFunc* fallbackFunc)
        : convex(convexShape), fallback(fallbackFunc) {
        m_swapped = swapped;
    }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
        return new (memory) Algorithm(ci, body0, body1, convex, m_swapped, fallback);
    }

    Convex convex;
    btCollisionAlgorithmCreateFunc* fallback;
};

// Contacts of a box's core (its half extents without margin) and a triangle, when they are
// plain: the core is clear of the triangle's plane, or pushed into it with the plane's normal as
// the shortest way out, and its lowest corner towards the plane lies over the triangle. Then
// that corner is the closest (or deepest) point and the plane's normal the contact normal; the
// other corners over the triangle and within reach come along (a box lying flat rests on all
// four). Distances below zero are penetrations.
struct BoxTriangleClosest {
    enum class Kind {
        Separated,  // normal and corners[0, count) are set, the lowest corner first
        Far,        // further apart than the reach asked for
        Unsure,     // not a plain case: nearest or deepest at an edge, or no clear way out
    };
    struct Corner {
        btVector3 onBox{0, 0, 0};
        btVector3 onTriangle{0, 0, 0};
        btScalar distance = 0;
    };
    Kind kind = Kind::Far;
    btVector3 normal{0, 0, 0};  // from the triangle towards the box
    int count = 0;
    Corner corners[4];
};

// `boxPose` places the box in the triangle's frame.
BoxTriangleClosest closestBoxTriangle(const btTransform& boxPose, const btVector3& coreHalfExtents, const btVector3& a,
                                      const btVector3& b, const btVector3& c, btScalar reach);
// The same with the triangle's plane known.
BoxTriangleClosest closestBoxTriangle(const btTransform& boxPose, const btVector3& coreHalfExtents, const btVector3& a,
                                      const btVector3& b, const btVector3& c, const TrianglePlane& plane,
                                      btScalar reach);

// What the exact tests found for a capsule or a box against one triangle, in the triangle's frame.
enum class TriangleConvex { Capsule, Box };
struct TriangleFound {
    enum class Kind { Contacts, Nothing, Unsure };
    struct Point {
        btVector3 normal;      // unit, from the triangle towards the convex shape
        btVector3 onTriangle;  // closest point on the triangle's core
        btScalar distance;     // between the two cores
    };
    Kind kind = Kind::Nothing;
    int count = 0;
    Point points[4];
    btScalar convexMargin = 0;  // the rounding around the convex shape's core
};

// `pose` places the shape (a btCapsuleShape or a btBoxShape) in the triangle's frame; `reach`
// is how far beyond the shape's margin contacts are wanted; `plane`, when given, is the
// triangle's (which is then no sliver).
TriangleFound findTriangleContacts(TriangleConvex convex, const btCollisionShape& shape, const btTransform& pose,
                                   const btVector3* triangle, btScalar reach, const TrianglePlane* plane = nullptr);

// Adds the contacts found to the result, in world terms; `swapped` when the triangle is the
// first body of the result's pair.
void reportTriangleContacts(const TriangleFound& found, const btTransform& trianglePose, btScalar triangleMargin,
                            bool swapped, btManifoldResult& resultOut);

// A capsule or a box (first unless swapped) against a triangle mesh, with the triangle tests
// above run per triangle; `triangleFallback` is the general solver for one convex shape and one
// triangle, for the triangles those tests do not settle.
std::unique_ptr<btCollisionAlgorithmCreateFunc> makeConvexMeshCreateFunc(
    TriangleConvex convex, bool swapped, btCollisionAlgorithmCreateFunc* triangleFallback);

// The unit normals (as triangleNormal gives them) of the triangles a pass met lately, each kept
// with the vertices it was worked out from: a triangle met again with the same vertices, as a
// static track's are from step to step, gets the same normal without working it out again.
class TriangleNormals {
public:
    struct Entry {
        btVector3 normal{0, 0, 0};
        // The x, y and z of these are compared; they start as a triangle with all three vertices
        // at the origin, which is a sliver, as the entry says.
        btVector3 vertices[3]{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        btScalar longestEdge2 = 0;
        bool hasPlane = false;  // false for a sliver, whose normal is not set
    };

    // The entry of the triangle, worked out if it is not kept; `index` picks where it is kept.
    const Entry& find(const btVector3* triangle, int index) {
        const int slot = index & (kSize - 1);
        const Entry& entry = entries_[slot];
        if (sameBits(entry.vertices, triangle)) return entry;
        return fill(slot, triangle);
    }

private:
    static constexpr int kSize = 16;
    const Entry& fill(int slot, const btVector3* triangle);

    // Compared bit for bit: the normal is a function of exactly these bits.
    static bool sameBits(const btVector3* kept, const btVector3* triangle) {
#if defined(__SSE2__)
        const auto lanes = [](const btVector3& v) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&v.m_floats[0]));
        };
        const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(lanes(kept[0]), lanes(triangle[0])),
                                                         _mm_cmpeq_epi32(lanes(kept[1]), lanes(triangle[1]))),
                                           _mm_cmpeq_epi32(lanes(kept[2]), lanes(triangle[2])));
        return (_mm_movemask_epi8(same) & 0x0fff) == 0x0fff;  // x, y and z; not the fourth lane
#else
        for (int k = 0; k < 3; ++k)
            if (std::memcmp(&kept[k].m_floats[0], &triangle[k].m_floats[0], 3 * sizeof(btScalar)) != 0) return false;
        return true;
#endif
    }

    Entry entries_[kSize];
};

// A capsule or a box's share of one pass over a mesh's triangles: what Bullet's convex-concave
// algorithm works out once per pass, and its test of one triangle of the pass.
struct ConvexMeshPass {
    TriangleConvex convex = TriangleConvex::Box;
    const btCollisionObjectWrapper* convexWrap = nullptr;
    btPersistentManifold* manifold = nullptr;
    btCollisionAlgorithmCreateFunc* fallback = nullptr;  // the general solver for one triangle
    bool meshFirst = false;                              // the mesh is the result's first body
    btScalar margin = 0;                                 // the mesh's, around each triangle
    btScalar threshold = 0;                              // contact reach beyond the margins
    btTransform convexPose;                              // the shape in the mesh's frame
    btVector3 boxMin{0, 0, 0};  // the shape's box in the mesh's frame, widened as Bullet widens it
    btVector3 boxMax{0, 0, 0};
    // What the triangle tests need of the shape, in the mesh's frame: the reach beyond its core,
    // a capsule's axis ends, a box's core half extents (its centre and axes are the pose's).
    btScalar coreReach = 0;
    btVector3 ends[2];
    btVector3 coreHalf{0, 0, 0};
    // Kept from pass to pass when the pass is.
    mutable TriangleNormals normals;

    // Sets the pass up for the shape of `convexShape` against `mesh`; `meshInverse` is the
    // inverse of the mesh's world pose. A caller that already has the shape's box at its world
    // pose passes it in `worldMin`/`worldMax`, so that it is not worked out again. The manifold,
    // convex and fallback are set by the caller.
    void begin(const btCollisionObjectWrapper& convexShape, const btCollisionObjectWrapper& mesh,
               const btTransform& meshInverse, const btManifoldResult& result, const btVector3* worldMin = nullptr,
               const btVector3* worldMax = nullptr);

    // The contacts of one of the mesh's triangles whose box meets the pass's box, added through
    // `result`, which reports into the pass's manifold.
    void visit(btVector3* triangle, int partId, int triangleIndex, const btCollisionObjectWrapper& mesh,
               btDispatcher& dispatcher, const btDispatcherInfo& info, btManifoldResult& result) const;

    // Whether every point of the shape's core is beyond reach of the plane of the triangle with
    // first vertex `a` and unit normal `normal`, on one side: the first test the triangle tests
    // make, worked out the same way.
    bool beyondPlane(btVector3 normal, const btVector3& a) const {
        if (convex == TriangleConvex::Capsule) {
            // As closestSegmentTriangle: both ends beyond reach on the same side.
            const btScalar h0 = normal.dot(ends[0] - a);
            const btScalar h1 = normal.dot(ends[1] - a);
            return (h0 > coreReach && h1 > coreReach) || (h0 < -coreReach && h1 < -coreReach);
        }
        // As closestBoxTriangle: the lowest corner, seen from the centre's side, beyond reach. The
        // products with the basis's columns are the dot products with the box's axes.
        btScalar centerHeight = normal.dot(convexPose.getOrigin() - a);
        if (centerHeight < 0) {
            normal = -normal;
            centerHeight = -centerHeight;
        }
        const btMatrix3x3& basis = convexPose.getBasis();
        btScalar extent = 0;
        extent += coreHalf[0] * btFabs(basis.tdotx(normal));
        extent += coreHalf[1] * btFabs(basis.tdoty(normal));
        extent += coreHalf[2] * btFabs(basis.tdotz(normal));
        return centerHeight - extent > coreReach;
    }
};

// A compound (first unless swapped) against a triangle mesh. While every member is a capsule or
// a box, one pass over the mesh's triangles serves all members, each with the manifold and the
// contacts Bullet's compound algorithm and the convex-mesh algorithm above give it; otherwise
// `bulletCompound` (Bullet's compound algorithm) does the work. `boxTriangle` and
// `capsuleTriangle` are the general solvers for one member and one triangle.
std::unique_ptr<btCollisionAlgorithmCreateFunc> makeCompoundMeshCreateFunc(
    bool swapped, btCollisionAlgorithmCreateFunc* bulletCompound, btCollisionAlgorithmCreateFunc* boxTriangle,
    btCollisionAlgorithmCreateFunc* capsuleTriangle);

// Bullet's default collision set-up with its own capsule-triangle and box-triangle algorithms
// (both argument orders, for contacts and for closest-point queries), and compounds against
// meshes in one pass over the triangles (contacts only). The cases they do not
// settle are handed to the create function Bullet would have used.
class ContactConfiguration final : public btDefaultCollisionConfiguration {
public:
    ContactConfiguration();
    ~ContactConfiguration() override;

    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;
    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleTriangle_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triangleCapsule_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleTriangleClosest_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triangleCapsuleClosest_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxTriangle_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triangleBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxTriangleClosest_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triangleBoxClosest_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleMesh_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> meshCapsule_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxMesh_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> meshBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> compoundMesh_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> meshCompound_;
};

}  // namespace tarmac::physics_detail
