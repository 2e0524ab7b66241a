#pragma once
// The ray cast's own search structure. Private to the physics layer.
//
// Static colliders (no body) never move once in the world: meshes are filed triangle by
// triangle in a ground-plane grid, other shapes sit in a bounding-volume tree, both built on
// the first cast (or step) after the static set changes. Each node knows which layers lie below it,
// solid and trigger apart, so a cast skips whole branches it has no use for (the trigger
// volumes along a track, the walls under a ground-only ray). Bodies are few and move every
// step: they are tested one by one against their current boxes.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/detail/triangle_grid.hpp"

namespace tarmac::physics_detail {

struct BodyState;
struct ColliderLink;

struct RayResult {
    const ColliderLink* link = nullptr;
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};  // world frame, not normalised
};

class RayIndex {
public:
    // The static colliders changed: rebuild before the next cast.
    void invalidate() { stale_ = true; }
    // Rebuilds now if the static colliders changed (the step calls it, so casts between steps
    // of a settled world find the tree ready).
    void refresh(const std::vector<ColliderLink*>& links) {
        if (stale_) rebuild(links);
    }

    // The nearest wanted collider along origin + t·unit, t in [0, reach]. Allocates nothing
    // unless the static tree must be rebuilt.
    bool cast(const std::vector<ColliderLink*>& links, const std::vector<BodyState*>& bodies, const btVector3& origin, const btVector3& unit, btScalar reach, std::uint32_t mask, bool hitTriggers,
              RayResult& result);

private:
    struct Node {
        btVector3 lo;
        btVector3 hi;
        std::uint32_t solidLayers = 0;
        std::uint32_t triggerLayers = 0;
        std::int32_t first = 0;  // leaf: its first item; inner: the right child (the left is next)
        std::int32_t count = 0;  // items of a leaf; 0 for an inner node
    };
    struct Item {
        ColliderLink* link;
        btVector3 lo;
        btVector3 hi;
        btVector3 center;
    };

    void rebuild(const std::vector<ColliderLink*>& links);
    // Files a static mesh's triangles in the grid; false for any other shape.
    bool addTriangles(const ColliderLink& link);
    std::int32_t build(std::size_t begin, std::size_t end);
    void castStatic(const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers, RayResult& best,
                    btScalar& reach) const;
    void castBodies(const std::vector<BodyState*>& bodies, const btVector3& origin, const btVector3& unit, std::uint32_t mask,
                    bool hitTriggers, RayResult& best, btScalar& reach) const;

    std::vector<Node> nodes_;
    std::vector<Item> items_;  // static colliders other than meshes
    TriangleGrid triangles_;   // static meshes
    bool stale_ = true;
};

}  // namespace tarmac::physics_detail
