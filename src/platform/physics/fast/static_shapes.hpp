#pragma once
// Part of fast path "ray_index": the static collision shapes other than meshes (boxes, spheres,
// capsules), for the ray cast. Private to the physics layer. A track has a handful, lying apart
// about it: a ray whose box misses the box about them all is done in one test, and otherwise
// they are tried in turn, each behind a test of its own box.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace tarmac::physics_detail {

struct ColliderLink;
struct RayResult;

class StaticShapes {
public:
    void clear();
    // Adds a static collider, with its box in world space.
    void add(const ColliderLink& link, const btVector3& lo, const btVector3& hi);

    // The nearest shape on a layer of `mask` along origin + t·unit, t in [0, reach]: shortens
    // `reach` and fills `best` when it finds one nearer. Allocates nothing.
    void cast(const btVector3& origin, const btVector3& unit, std::uint32_t mask, RayResult& best,
              btScalar& reach) const;

private:
    struct Item {
        const ColliderLink* link;
        btVector3 lo;
        btVector3 hi;
    };

    std::vector<Item> items_;
    std::uint32_t layers_ = 0;  // of all items: a ray that wants none of them is done in one test
    btVector3 lo_{0, 0, 0};     // the box about all items
    btVector3 hi_{0, 0, 0};
};

}  // namespace tarmac::physics_detail
