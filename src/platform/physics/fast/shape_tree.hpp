#pragma once
// Static collision shapes other than meshes (boxes, spheres, capsules) in a bounding-volume
// tree, for the ray cast. Private to the physics layer. Each node knows the layers below it,
// so a cast skips branches it has no use for; a handful of shapes is simply tried in turn.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace tarmac::physics_detail {

struct ColliderLink;
struct RayResult;
struct Slab;

class ShapeTree {
public:
    void clear();
    // Adds a static collider, with its box in world space.
    void add(const ColliderLink& link, const btVector3& lo, const btVector3& hi);
    // Builds the tree over what was added; call once after the last add.
    void build();

    // The nearest shape on a layer of `mask` along origin + t·unit, t in [0, reach]: shortens
    // `reach` and fills `best` when it finds one nearer. Allocates nothing.
    void cast(const btVector3& origin, const btVector3& unit, std::uint32_t mask, RayResult& best,
              btScalar& reach) const;

private:
    struct Node {
        btVector3 lo;
        btVector3 hi;
        std::uint32_t layers = 0;
        std::int32_t first = 0;  // leaf: its first item; inner: the right child (the left is next)
        std::int32_t count = 0;  // items of a leaf; 0 for an inner node
    };
    struct Item {
        const ColliderLink* link;
        btVector3 lo;
        btVector3 hi;
        btVector3 center;
    };

    std::int32_t build(std::size_t begin, std::size_t end);
    void tryItem(const Item& item, const Slab& slab, const btVector3& origin, const btVector3& unit, std::uint32_t mask,
                 RayResult& best, btScalar& reach) const;

    std::vector<Node> nodes_;  // empty when the items are few enough to try in turn
    std::vector<Item> items_;
    std::uint32_t layers_ = 0;  // of all items: a ray that wants none of them is done in one test
    // The box about all items: without a tree, a ray that passes it is done in one test.
    btVector3 lo_{0, 0, 0};
    btVector3 hi_{0, 0, 0};
};

}  // namespace tarmac::physics_detail
