#pragma once
// Fast path "triangle_contacts": capsule-triangle and box-triangle contacts without Bullet's
// general convex solver (GJK and EPA through btConvexConvexAlgorithm), for the triangles of a
// mesh that Bullet's mesh algorithms hand on one by one. The closest points of a capsule's axis
// or a box's core and the triangle, found exactly, give the contact that the general solver
// finds by iteration; the cases they do not settle (a segment through the face, a corner off
// the face, a sliver) go to the general solver. Private to the physics layer.
//
// Checked against: the general solver on a table of capsules and boxes near a triangle, in
// both argument orders, for contacts and closest points, and on a mesh; and in running worlds,
// where bodies rest, slide and stop as on stock Bullet (tests/platform/physics/fast/
// triangle_contacts_test.cpp, contact_world_test.cpp). Not bit for bit: the general solver
// iterates to its own tolerance (the two agree to 3e-4 m and 0.9995 in the normal) and gives one
// point a run where a level capsule or a flat box here rests on two or four, so races move.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include <memory>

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

// The algorithm for a capsule or a box (first unless swapped) against one triangle shape, with
// `fallback` (the create function Bullet would have used) for the cases the tests leave open.
std::unique_ptr<btCollisionAlgorithmCreateFunc> makeTriangleContactCreateFunc(TriangleConvex convex, bool swapped,
                                                                              btCollisionAlgorithmCreateFunc* fallback);

// Adds the contacts found to the result, in world terms; `swapped` when the triangle is the
// first body of the result's pair.
void reportTriangleContacts(const TriangleFound& found, const btTransform& trianglePose, btScalar triangleMargin,
                            bool swapped, btManifoldResult& resultOut);

}  // namespace tarmac::physics_detail
