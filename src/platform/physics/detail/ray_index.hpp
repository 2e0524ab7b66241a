#pragma once
// The ray cast's own search structure. Private to the physics layer.
//
// Static colliders (no body) never move once in the world. Meshes are filed triangle by
// triangle in ground-plane grids, one per layer; other shapes sit in two trees, solids and
// triggers apart. All are built on the first cast (or step) after the static set changes. A ray
// looks only at the grids and tree branches of the layers it wants. Bodies are few and move
// every step: they are passed by their bounding spheres, then tested shape by shape.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/detail/shape_tree.hpp"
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
    void rebuild(const std::vector<ColliderLink*>& links);
    // Files a static mesh's triangles in the grid; false for any other shape.
    bool addTriangles(const ColliderLink& link);
    void castBodies(const std::vector<BodyState*>& bodies, const btVector3& origin, const btVector3& unit, std::uint32_t mask,
                    bool hitTriggers, RayResult& best, btScalar& reach) const;

    ShapeTree solids_;    // static colliders other than meshes
    ShapeTree triggers_;  // the same, trigger volumes
    std::vector<TriangleGrid> grids_;  // static meshes, a grid per layer, solid and trigger apart
    bool stale_ = true;
};

}  // namespace tarmac::physics_detail
