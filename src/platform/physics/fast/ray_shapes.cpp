// Exact ray tests against the primitive shapes (Bullet's general convex ray test is an
// iterative approximation, slow and imprecise on large boxes), and the mesh's own tree for
// triangle meshes.
#include "platform/physics/fast/ray_shapes.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/fast/ray_index.hpp"

namespace tarmac::physics_detail {
namespace {

// Compared with a direction component in rayBox but with a squared length in rayCapsule, where it
// stands for a sideways part of about 1e-6.
constexpr btScalar kParallel = btScalar(1e-12);

// Cuts the ray with the three pairs of faces and keeps the span common to all. For half extents of
// 1, a start at (-3, 0, 0) and direction (1, 0, 0), x gives 2 to 4 while y and z are parallel and
// inside, so t is 2 and the normal (-1, 0, 0).
ShapeRay rayBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar tMax, ShapeHit& hit) {
    btScalar tNear = -std::numeric_limits<btScalar>::infinity();
    btScalar tFar = std::numeric_limits<btScalar>::infinity();
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel) {
            if (std::abs(o[i]) > half[i]) return ShapeRay::Miss;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i];
        btScalar t2 = (half[i] - o[i]) / d[i];
        // A negative direction meets the positive face first.
        if (t1 > t2) std::swap(t1, t2);
        // On an exact tie, at an edge or corner, the earlier axis keeps the normal.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return ShapeRay::Miss;
    }
    // Starting inside (or on the surface and leaving) is no hit.
    if (nearAxis < 0 || tNear <= 0 || tNear > tMax) return ShapeRay::Miss;
    hit.t = tNear;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[nearAxis] = d[nearAxis] > 0 ? -1 : 1;
    return ShapeRay::Hit;
}

// The entry into a sphere of radius r about `center`, for a ray that starts outside it.
bool enterSphere(const btVector3& center, btScalar r, const btVector3& o, const btVector3& d, btScalar tMax,
                 ShapeHit& hit) {
    // Solves a·t² + 2b·t + c = 0 for the smaller root. With r = 1, m = (-3, 0, 0) and d = (1, 0,
    // 0), b is -3, c is 8 and disc is 1, so t is 2. The normal is the offset from the centre, of
    // length r rather than one.
    const btVector3 m = o - center;
    const btScalar a = d.dot(d);
    const btScalar b = m.dot(d);
    const btScalar c = m.dot(m) - r * r;
    if (c <= 0 || b >= 0) return false;  // inside, or heading away
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > tMax) return false;
    hit.t = t;
    hit.normal = m + d * t;
    return true;
}

ShapeRay raySphere(btScalar r, const btVector3& o, const btVector3& d, btScalar tMax, ShapeHit& hit) {
    return enterSphere(btVector3(0, 0, 0), r, o, d, tMax, hit) ? ShapeRay::Hit : ShapeRay::Miss;
}

// A capsule along `axis`: a segment of half length `halfStraight` swept by a sphere of radius r.
ShapeRay rayCapsule(int axis, btScalar r, btScalar halfStraight, const btVector3& o, const btVector3& d, btScalar tMax,
                    ShapeHit& hit) {
    // Finds the point of the segment nearest to the start. Without this check, a ray starting
    // mid-capsule and running along the axis could report the cap's sphere, whose near side is
    // buried in the straight part.
    const btScalar along = std::clamp(o[axis], -halfStraight, halfStraight);
    btVector3 nearest(0, 0, 0);
    nearest[axis] = along;
    if ((o - nearest).length2() <= r * r) return ShapeRay::Miss;  // starts inside

    bool found = false;
    ShapeHit best;
    best.t = tMax;
    // The side of the cylinder.
    btVector3 oSide = o;
    btVector3 dSide = d;
    oSide[axis] = 0;
    dSide[axis] = 0;
    // Zero for a ray along the axis, which can only enter through a cap; skipping the side then
    // also avoids the division.
    const btScalar a = dSide.dot(dSide);
    if (a > kParallel) {
        const btScalar b = oSide.dot(dSide);
        const btScalar c = oSide.dot(oSide) - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar t = (-b - std::sqrt(disc)) / a;
            const btScalar y = o[axis] + t * d[axis];
            // The quadratic describes an endless cylinder, so an entry beyond the straight part is
            // refused and left to the caps.
            if (t >= 0 && t <= best.t && std::abs(y) <= halfStraight) {
                best.t = t;
                best.normal = oSide + dSide * t;
                found = true;
            }
        }
    }
    // The two caps.
    for (const btScalar side : {-halfStraight, halfStraight}) {
        btVector3 center(0, 0, 0);
        center[axis] = side;
        ShapeHit cap;
        // The start is outside, so the earliest entry among side and caps is the true one. Before
        // anything is found, a cap exactly at tMax still counts; afterwards a tie keeps the
        // earlier find.
        if (enterSphere(center, r, o, d, best.t, cap) && (!found || cap.t < best.t)) {
            best = cap;
            found = true;
        }
    }
    if (!found) return ShapeRay::Miss;
    hit = best;
    return ShapeRay::Hit;
}

// The base class takes the returned fraction as its new limit, so later reports come only from
// nearer triangles and the last one stored is the nearest. Flags of 0 leave back faces in the
// test.
struct NearestTriangle final : btTriangleRaycastCallback {
    NearestTriangle(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, 0) {}

    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        found = true;
        hitNormal = normal;
        return fraction;
    }

    bool found = false;
    btVector3 hitNormal{0, 0, 0};
};

ShapeRay rayMesh(const btBvhTriangleMeshShape& mesh, const btVector3& scale, const btVector3& o, const btVector3& d,
                 btScalar tMax, ShapeHit& hit) {
    // The mesh's tree is in unscaled coordinates; the ray's parameter is unchanged by the scaling.
    const btVector3 inverse(1 / scale.x(), 1 / scale.y(), 1 / scale.z());
    // Dividing by the scale requires each of its components to be non-zero.
    const btVector3 from = o * inverse;
    const btVector3 to = (o + d * tMax) * inverse;
    NearestTriangle nearest(from, to);
    const_cast<btBvhTriangleMeshShape&>(mesh).performRaycast(&nearest, from, to);
    if (!nearest.found) return ShapeRay::Miss;
    // The fraction runs over the segment from start to tMax: 0.25 with a tMax of 40 gives 10.
    hit.t = nearest.m_hitFraction * tMax;
    // With a scale of (2, 1, 1), a normal of (1, 1, 0) becomes (0.5, 1, 0), so its length is not
    // kept at one.
    hit.normal = nearest.hitNormal * inverse;  // normals take the inverse scaling
    return ShapeRay::Hit;
}

// Shapes the exact tests do not cover go through Bullet's own test of one object.
ShapeRay bulletRay(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
                   const btVector3& origin, const btVector3& unit, btScalar reach, ShapeHit& hit) {
    // Works in world coordinates, unlike the exact tests, and turns the fraction back into a
    // distance by multiplying with reach.
    const btVector3 to = origin + unit * reach;
    btCollisionWorld::ClosestRayResultCallback callback(origin, to);
    btTransform from(btQuaternion::getIdentity(), origin);
    btTransform target(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(from, target, const_cast<btCollisionObject*>(&object), &shape, pose, callback);
    if (!callback.hasHit()) return ShapeRay::Miss;
    hit.t = callback.m_closestHitFraction * reach;
    hit.normal = callback.m_hitNormalWorld * pose.getBasis();  // back to the shape's frame
    return ShapeRay::Hit;
}

}  // namespace

// Origin and direction must be in the shape's own frame, and the hit's normal comes back in that
// frame. Unsupported leaves the hit unset and tells the caller to use another test.
ShapeRay rayShape(const btCollisionShape& shape, const btVector3& origin, const btVector3& direction, btScalar tMax,
                  ShapeHit& hit) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return rayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), origin, direction, tMax,
                          hit);
        case SPHERE_SHAPE_PROXYTYPE:
            return raySphere(static_cast<const btSphereShape&>(shape).getRadius(), origin, direction, tMax, hit);
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // The half height covers only the straight part, without the caps, as rayCapsule
            // expects.
            return rayCapsule(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), origin, direction,
                              tMax, hit);
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE:
            return rayMesh(static_cast<const btBvhTriangleMeshShape&>(shape), btVector3(1, 1, 1), origin, direction,
                           tMax, hit);
        case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            const auto& scaled = static_cast<const btScaledBvhTriangleMeshShape&>(shape);
            return rayMesh(*scaled.getChildShape(), scaled.getLocalScaling(), origin, direction, tMax, hit);
        }
        default:
            return ShapeRay::Unsupported;
    }
}

// Both routes give the normal in the shape's frame, so one rotation at the end takes it to the
// world.
void testShape(const ColliderLink& link, const btCollisionObject& object, const btCollisionShape& shape,
               const btTransform& pose, const btVector3& origin, const btVector3& unit, RayResult& best,
               btScalar& reach) {
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 localOrigin = (origin - pose.getOrigin()) * basis;  // the transpose: into the frame
    const btVector3 localDirection = unit * basis;
    ShapeHit hit;
    ShapeRay r = rayShape(shape, localOrigin, localDirection, reach, hit);
    if (r == ShapeRay::Unsupported) r = bulletRay(object, shape, pose, origin, unit, reach, hit);
    if (r == ShapeRay::Hit) keepNearer(link, hit.t, basis * hit.normal, best, reach);
}

// Lowering reach along with storing the hit limits the tests that follow. A hit exactly at reach
// is accepted, so on a tie the later collider wins.
void keepNearer(const ColliderLink& link, btScalar t, const btVector3& normal, RayResult& best, btScalar& reach) {
    if (t > reach) return;
    reach = t;
    best.link = &link;
    best.distance = t;
    best.normal = normal;
}
}  // namespace tarmac::physics_detail
