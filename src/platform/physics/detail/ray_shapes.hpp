#pragma once
// Where a ray first enters one collision shape, worked out in the shape's own frame. Private to
// the physics layer. A ray that starts inside a solid shape does not hit it (the same rule as
// Bullet's own ray test), while a triangle mesh is a surface and is hit from either side.
#include <btBulletCollisionCommon.h>

namespace tarmac::physics_detail {

struct ShapeHit {
    btScalar t = 0;     // along the ray, in the units of the ray's direction
    btVector3 normal;   // in the shape's frame, facing the ray, not normalised
};

enum class ShapeRay { Miss, Hit, Unsupported };

// The ray is origin + t·direction for t in [0, tMax]; `direction` need not be of unit length.
ShapeRay rayShape(const btCollisionShape& shape, const btVector3& origin, const btVector3& direction, btScalar tMax,
                  ShapeHit& hit);

}  // namespace tarmac::physics_detail
