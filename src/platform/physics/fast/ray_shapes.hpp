#pragma once
// Part of fast path "ray_index": where a ray first enters one collision shape, worked out in the
// shape's own frame, in place of Bullet's ray test of one object (rayTestSingle, an iterative
// convex cast for boxes, spheres and capsules). Private to the physics layer. A ray that starts
// inside a solid shape does not hit it (the same rule as Bullet's own ray test), while a
// triangle mesh is a surface and is hit from either side.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>

namespace tarmac::physics_detail {

struct ColliderLink;
struct RayResult;

struct ShapeHit {
    btScalar t = 0;    // along the ray, in the units of the ray's direction
    btVector3 normal;  // in the shape's frame, facing the ray, not normalised
};

enum class ShapeRay { Miss, Hit, Unsupported };

// The ray is origin + t·direction for t in [0, tMax]; `direction` need not be of unit length.
ShapeRay rayShape(const btCollisionShape& shape, const btVector3& origin, const btVector3& direction, btScalar tMax,
                  ShapeHit& hit);

// Keeps a hit at `t` (normal in world space) when it is nearer than `reach`, which it shortens.
void keepNearer(const ColliderLink& link, btScalar t, const btVector3& normal, RayResult& best, btScalar& reach);

// One shape of `link` at `pose` (world), any kind (Bullet tests the kinds not covered above):
// a hit nearer than `reach` shortens it and fills `best`.
void testShape(const ColliderLink& link, const btCollisionObject& object, const btCollisionShape& shape,
               const btTransform& pose, const btVector3& origin, const btVector3& unit, RayResult& best,
               btScalar& reach);

// The ray's entry into a box, or false when it passes by or enters beyond `reach`.
struct Slab {
    btVector3 origin;
    btVector3 inverse;
    std::array<bool, 3> still{};  // no motion along this axis

    Slab(const btVector3& o, const btVector3& d) : origin(o) {
        for (int i = 0; i < 3; ++i) {
            still[static_cast<std::size_t>(i)] = d[i] == 0;
            inverse[i] = d[i] != 0 ? 1 / d[i] : 0;
        }
    }

    bool enter(const btVector3& lo, const btVector3& hi, btScalar reach, btScalar& entry) const {
        btScalar tNear = 0;
        btScalar tFar = reach;
        for (int i = 0; i < 3; ++i) {
            if (still[static_cast<std::size_t>(i)]) {
                if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
                continue;
            }
            btScalar t1 = (lo[i] - origin[i]) * inverse[i];
            btScalar t2 = (hi[i] - origin[i]) * inverse[i];
            if (t1 > t2) std::swap(t1, t2);
            tNear = std::max(tNear, t1);
            tFar = std::min(tFar, t2);
            if (tNear > tFar) return false;
        }
        entry = tNear;
        return true;
    }
};

// A quick miss: the ray passes the sphere by, or ends before it.
inline bool passesBy(const btVector3& center, btScalar radius, const btVector3& origin, const btVector3& unit,
                     btScalar reach) {
    const btVector3 m = center - origin;
    const btScalar along = m.dot(unit);
    if (along < -radius || along > reach + radius) return true;
    return m.length2() - along * along > radius * radius;
}

}  // namespace tarmac::physics_detail
