#pragma once
// Fast path "compound_mesh": a compound of capsules and boxes (a car) against a triangle mesh
// (a track piece) in one query of the mesh's tree, in place of Bullet's
// btCompoundCollisionAlgorithm, which runs a btConvexConcaveCollisionAlgorithm per member, each
// querying the tree with the member's box. Private to the physics layer.
//
// Checked against: Bullet's compound algorithm in the same world, step by step, manifold for
// manifold and bit for bit (points, normals, distances, impulses, shape identifiers), with the
// triangle tests on and off, the mesh as first and as second body, members crossing the
// pieces' boxes and members added and removed (tests/platform/physics/fast/compound_mesh_test.cpp).
#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/physics/fast/triangle_contacts.hpp"

namespace tarmac::physics_detail {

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

// A member's share of one pass over a mesh's triangles: what Bullet's convex-concave algorithm
// works out once per pass for a capsule or a box, and its test of one triangle of the pass.
struct MemberPass {
    TriangleConvex convex = TriangleConvex::Box;
    bool triangleTests = true;  // the exact tests first; else every triangle goes to the general solver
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
// contacts Bullet's compound algorithm and its convex-concave algorithm give it; otherwise
// `bulletCompound` (Bullet's compound algorithm) does the work. `boxTriangle` and
// `capsuleTriangle` are the general solvers for one member and one triangle; `triangleTests`:
// the members try the exact triangle tests (fast path triangle_contacts) before them.
std::unique_ptr<btCollisionAlgorithmCreateFunc> makeCompoundMeshCreateFunc(
    bool swapped, btCollisionAlgorithmCreateFunc* bulletCompound, btCollisionAlgorithmCreateFunc* boxTriangle,
    btCollisionAlgorithmCreateFunc* capsuleTriangle, bool triangleTests);

}  // namespace tarmac::physics_detail
