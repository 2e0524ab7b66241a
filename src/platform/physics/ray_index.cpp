// The ray cast: the static grids and trees, built when the static colliders change, and the
// pass over the bodies.
#include "platform/physics/detail/ray_index.hpp"

#include <algorithm>

#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/detail/ray_shapes.hpp"

namespace tarmac::physics_detail {
// Sorts each static collider into one store: triangle meshes into the grids, other shapes by world
// bounding box into the solid or trigger tree. The stores are emptied first, so colliders no
// longer in the list drop out.
void RayIndex::rebuild(const std::vector<ColliderLink*>& links) {
    stale_ = false;
    solids_.clear();
    triggers_.clear();
    grids_.clear();
    for (ColliderLink* l : links) {
        if (!l->object || l->body) continue;  // bodies and their triggers are tested live
        if (addTriangles(*l)) continue;
        btVector3 lo;
        btVector3 hi;
        l->shape->getAabb(l->object->getWorldTransform(), lo, hi);
        (l->record.trigger ? triggers_ : solids_).add(*l, lo, hi);
    }
    // Building waits until the loop is done, because several colliders can add triangles to the
    // same grid.
    for (TriangleGrid& grid : grids_) grid.build();
    solids_.build();
    triggers_.build();
}

// Returns false when the collider has no triangle mesh shape to take apart, and rebuild then
// indexes it by its box instead.
bool RayIndex::addTriangles(const ColliderLink& l) {
    const int type = l.shape->getShapeType();
    if (!l.mesh || !l.mesh->source || (type != TRIANGLE_MESH_SHAPE_PROXYTYPE && type != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)) return false;
    const btVector3 scale =
        type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE ? static_cast<const btScaledBvhTriangleMeshShape*>(l.shape)->getLocalScaling() : btVector3(1, 1, 1);
    const btTransform& pose = l.object->getWorldTransform();
    const TriangleMesh& mesh = *l.mesh->source;
    // Triangles are grouped by layer and trigger flag, so that cast can skip a whole grid with one
    // test.
    auto same = [&l](const TriangleGrid& g) { return g.layerBit() == l.layerBit && g.trigger() == l.record.trigger; };
    auto found = std::find_if(grids_.begin(), grids_.end(), same);
    TriangleGrid& grid = found != grids_.end() ? *found : grids_.emplace_back(l.layerBit, l.record.trigger);
    // Corners are stored in world space, scaled first and then posed: vertex (1, 0, 0) with scale
    // 2 and an unrotated pose at x = 10 lands at (12, 0, 0). A static mesh that moves therefore
    // needs a rebuild.
    auto corner = [&](std::uint32_t index) { return pose(toBt(mesh.vertices[index]) * scale); };
    // Leftover indices that do not make a full triangle are ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        grid.add(l, corner(mesh.indices[i]), corner(mesh.indices[i + 1]), corner(mesh.indices[i + 2]));
    return true;
}

bool RayIndex::cast(const std::vector<ColliderLink*>& links, const std::vector<BodyState*>& bodies, const btVector3& origin, const btVector3& unit, btScalar reach, std::uint32_t mask, bool hitTriggers,
                    RayResult& result) {
    refresh(links);
    RayResult best;
    // Handed from stage to stage together with `best`, so a hit found early shortens the search of
    // the later ones.
    btScalar nearest = reach;
    for (const TriangleGrid& grid : grids_)
        if (grid.wanted(mask, hitTriggers)) grid.cast(origin, unit, best, nearest);
    solids_.cast(origin, unit, mask, best, nearest);
    if (hitTriggers) triggers_.cast(origin, unit, mask, best, nearest);
    castBodies(bodies, origin, unit, mask, hitTriggers, best, nearest);
    // On a miss the caller's result is left untouched.
    if (!best.link) return false;
    result = best;
    return true;
}

void RayIndex::castBodies(const std::vector<BodyState*>& bodies, const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers, RayResult& best, btScalar& reach) const {
    const Slab slab(origin, unit);
    for (const BodyState* b : bodies) {
        if (!b->inWorld) continue;
        const btRigidBody& body = *b->body;
        if ((b->record.layerBits & mask) != 0 && !b->solids.empty()) {
            const btTransform& pose = body.getWorldTransform();
            // A bounding sphere around the body's origin rejects most work before any child shape
            // is tested. It uses the current reach, so bodies beyond the nearest hit so far drop
            // out as well.
            if (!passesBy(pose.getOrigin(), b->boundRadius, origin, unit, reach)) {
                const int children = b->compound->getNumChildShapes();
                // Child i of the compound belongs to solids[i]; the second bound keeps the index
                // valid if the two lists differ in length.
                for (int i = 0; i < children && i < static_cast<int>(b->solids.size()); ++i) {
                    const ColliderLink& l = *b->solids[static_cast<std::size_t>(i)];
                    if ((l.layerBit & mask) == 0) continue;
                    testShape(l, body, *b->compound->getChildShape(i), pose * b->compound->getChildTransform(i), origin, unit, best, reach);
                }
            }
        }
        if (!hitTriggers) continue;
        // A body's triggers are collision objects with their own pose and layer, so they are
        // tested even when the body's solids were skipped.
        for (const ColliderLink* t : b->triggers) {
            if ((t->layerBit & mask) == 0 || !t->object) continue;
            const btTransform& pose = t->object->getWorldTransform();
            if (passesBy(pose(t->boundCenter), t->boundRadius, origin, unit, reach)) continue;
            testShape(*t, *t->object, *t->shape, pose, origin, unit, best, reach);
        }
    }
}

}  // namespace tarmac::physics_detail
