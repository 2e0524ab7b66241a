// Fast path "ray_index" (see ray_index.hpp): the static grids and lists, built when the static
// colliders change, and the pass over the bodies.
#include "platform/physics/fast/ray_index.hpp"

#include <algorithm>

#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/fast/ray_shapes.hpp"

namespace tarmac::physics_detail {
namespace {

// How far a body may drift along x before the bodies are sorted again.
constexpr btScalar kBodySlack = btScalar(0.5);
// How much wider than Bullet's own box about a body's members its ray box is.
constexpr btScalar kBoxSlack = btScalar(1e-3);

}  // namespace

// Meshes go to the grids first, and whatever addTriangles refuses falls through to one of the two
// lists with its world box. A link without an object is left out altogether.
void RayIndex::rebuild(const std::vector<ColliderLink*>& links) {
    stale_ = false;
    solids_.clear();
    triggers_.clear();
    grids_.clear();
    for (ColliderLink* l : links) {
        if (!l->object || l->body) continue;  // bodies and their triggers are tested live
        if (useGrid_ && addTriangles(*l)) continue;
        btVector3 lo;
        btVector3 hi;
        l->shape->getAabb(l->object->getWorldTransform(), lo, hi);
        (l->record.trigger ? triggers_ : solids_).add(*l, lo, hi);
    }
    // Several meshes can share one grid, so building waits until the last triangle has been filed.
    for (TriangleGrid& grid : grids_) grid.build();
}

// Returns true once the mesh is filed, which keeps rebuild from listing it a second time. Corners
// are scaled first and posed second, so the grid holds world positions that go stale if the
// collider's pose changes.
bool RayIndex::addTriangles(const ColliderLink& l) {
    const int type = l.shape->getShapeType();
    if (!l.mesh || !l.mesh->source ||
        (type != TRIANGLE_MESH_SHAPE_PROXYTYPE && type != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE))
        return false;
    const btVector3 scale = type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE
                                ? static_cast<const btScaledBvhTriangleMeshShape*>(l.shape)->getLocalScaling()
                                : btVector3(1, 1, 1);
    const btTransform& pose = l.object->getWorldTransform();
    const TriangleMesh& mesh = *l.mesh->source;
    auto same = [&l](const TriangleGrid& g) { return g.layerBit() == l.layerBit && g.trigger() == l.record.trigger; };
    auto found = std::find_if(grids_.begin(), grids_.end(), same);
    // Adding a grid can move the others in memory, so this reference is good for this call only.
    TriangleGrid& grid = found != grids_.end() ? *found : grids_.emplace_back(l.layerBit, l.record.trigger);
    auto corner = [&](std::uint32_t index) { return pose(toBt(mesh.vertices[index]) * scale); };
    // Comparing i + 2 keeps an empty list from wrapping below zero, and drops a tail of one or two
    // indices. With 7 indices, triangles start at 0 and 3; 6 is refused because 8 is not below 7.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        grid.add(l, corner(mesh.indices[i]), corner(mesh.indices[i + 1]), corner(mesh.indices[i + 2]));
    return true;
}

// The direction must have length one for the result's distance to be a length. The same best and
// nearest go through each search, so a hit found early can shorten the ray for the later ones.
bool RayIndex::cast(const std::vector<ColliderLink*>& links, const btVector3& origin, const btVector3& unit,
                    btScalar reach, std::uint32_t mask, bool hitTriggers, RayResult& result) {
    refresh(links);
    RayResult best;
    btScalar nearest = reach;
    for (const TriangleGrid& grid : grids_)
        if (grid.wanted(mask, hitTriggers)) grid.cast(origin, unit, best, nearest);
    solids_.cast(origin, unit, mask, best, nearest);
    if (hitTriggers) triggers_.cast(origin, unit, mask, best, nearest);
    if (bodiesWanted(mask, hitTriggers)) castBodies(origin, unit, mask, hitTriggers, best, nearest);
    // On a miss the caller's result is left untouched.
    if (!best.link) return false;
    result = best;
    return true;
}

// Starts the mask and the widest radius from zero, so layers and sizes of bodies that left or
// changed no longer count. Boxes are measured unconditionally because bodyLeft moves a sphere to
// another slot without moving its box.
void RayIndex::sortBodies() {
    const std::vector<BodySphere>& bodies = spheres_;
    byX_.clear();
    sortedAt_.assign(bodies.size(), SortedCentre{0, 0});
    widestBody_ = 0;
    bodyLayers_ = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        measureBody(i, bodies[i], true);
        bodyLayers_ |= bodies[i].layers;
        byX_.push_back({bodies[i].center.x(), bodies[i].center.z(), static_cast<std::uint32_t>(i)});
        sortedAt_[i] = {bodies[i].center.x(), bodies[i].center.z()};
        widestBody_ = std::max(widestBody_, bodies[i].radius);
    }
    std::sort(byX_.begin(), byX_.end(), [](const SortedBody& a, const SortedBody& b) { return a.x < b.x; });
    bodiesSorted_ = true;
}

void RayIndex::measureBody(std::size_t index, const BodySphere& sphere, bool always) {
    if (bodyBoxes_.size() <= index) bodyBoxes_.resize(index + 1);
    LocalBox& box = bodyBoxes_[index];
    const BodyState* b = sphere.body;
    // The reset also clears the remembered compound, so the next call that finds members measures
    // again.
    if (!b || !b->compound || b->compound->getNumChildShapes() == 0) {
        box = LocalBox{};
        return;
    }
    const btCompoundShape& compound = *b->compound;
    const btVector3& first = compound.getChildTransform(0).getOrigin();
    // Called at each placement, so the usual case must be cheap: same compound, same revision and
    // same first member offset mean the old box still holds.
    if (!always && box.compound == &compound && box.revision == compound.getUpdateRevision() &&
        box.firstMember == first)
        return;
    box.compound = &compound;
    box.revision = compound.getUpdateRevision();
    box.firstMember = first;
    // The compound's box holds each member's own box, margins included.
    compound.getAabb(btTransform::getIdentity(), box.lo, box.hi);
    box.lo -= btVector3(kBoxSlack, kBoxSlack, kBoxSlack);
    box.hi += btVector3(kBoxSlack, kBoxSlack, kBoxSlack);
}

// With no layers yet, the body's solids are passed over until bodyPlaced fills in the sphere. Only
// the pointer is kept, so the state must outlive its entry.
void RayIndex::bodyJoined(const BodyState& body) {
    spheres_.push_back(BodySphere{btVector3(0, 0, 0), 0, 0, &body});
    bodiesSorted_ = false;
}

void RayIndex::bodyLeft(std::size_t index) {
    // The last entry fills the gap, so the sorted indices no longer match and a sort must come
    // before they are used again.
    spheres_[index] = spheres_.back();
    spheres_.pop_back();
    bodiesSorted_ = false;
}

// Drift is measured from the place at the last sort, not from the last call, so small moves add
// up. A body sorted at x = 10 may reach 10.3 with the order kept, but 10.6 forces a sort. A radius
// above widestBody_ forces one too, since the search margin would be too small for it.
void RayIndex::bodyPlaced(const BodyState& b) {
    const std::size_t index = b.index;
    BodySphere& sphere = spheres_[index];
    sphere.body = &b;
    sphere.center = b.body->getWorldTransform().getOrigin();
    sphere.radius = b.boundRadius;
    sphere.layers = b.inWorld && !b.solids.empty() ? b.record.layerBits : 0;
    measureBody(index, sphere, false);
    // Added at once, because cast asks bodiesWanted before castBodies has a chance to sort.
    bodyLayers_ |= sphere.layers;
    // A small move keeps the order: the search is widened by the slack instead.
    if (!bodiesSorted_ || index >= sortedAt_.size() || std::abs(sphere.center.x() - sortedAt_[index].x) > kBodySlack ||
        std::abs(sphere.center.z() - sortedAt_[index].z) > kBodySlack || sphere.radius > widestBody_)
        bodiesSorted_ = false;
}

void RayIndex::castBodies(const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers,
                          RayResult& best, btScalar& reach) {
    if (!bodiesSorted_) sortBodies();
    const std::vector<BodySphere>& bodies = spheres_;
    // Only the bodies whose spheres reach across the ray's span along x can meet it.
    const btScalar end = origin.x() + unit.x() * reach;
    // Covers the widest sphere plus the drift allowed since the sort. With a widest radius of 3, a
    // ray from x = 10 to x = 30 looks at sorted centres from 6.5 to 33.5.
    const btScalar margin = widestBody_ + kBodySlack;
    const btScalar from = std::min(origin.x(), end) - margin;
    const btScalar to = std::max(origin.x(), end) + margin;
    const btScalar endZ = origin.z() + unit.z() * reach;
    const btScalar fromZ = std::min(origin.z(), endZ) - margin;
    const btScalar toZ = std::max(origin.z(), endZ) + margin;
    // Triggers ride on bodies anywhere; they are looked at only when asked for.
    auto it = hitTriggers ? byX_.begin()
                          : std::lower_bound(byX_.begin(), byX_.end(), from,
                                             [](const SortedBody& b, btScalar x) { return b.x < x; });
    for (; it != byX_.end(); ++it) {
        // Stopping early relies on the x order, and is given up when triggers are wanted, as they
        // may lie far from their body's centre.
        if (!hitTriggers && it->x > to) break;
        const bool beside = it->z < fromZ || it->z > toZ;
        if (beside && !hitTriggers) continue;
        const BodySphere& sphere = bodies[it->index];
        // The limits above were fixed at the start, but this test uses the current reach, so
        // bodies beyond a hit already found drop out.
        if (!beside && (sphere.layers & mask) != 0 && !passesBy(sphere.center, sphere.radius, origin, unit, reach)) {
            const BodyState& b = *sphere.body;
            const btRigidBody& body = *b.body;
            // Into the body's frame once; each member then needs only its own offset.
            const btTransform& pose = body.getWorldTransform();
            // A vector times a rotation matrix applies the transpose, here the inverse rotation.
            // Lengths are kept, so t and reach mean the same in the body's frame as in the world.
            const btVector3 o = (origin - pose.getOrigin()) * pose.getBasis();
            const btVector3 d = unit * pose.getBasis();
            // A ray from the car's own flank or nose passes its sphere, but mostly not its box.
            const LocalBox& box = bodyBoxes_[it->index];
            btScalar entry = 0;
            // Child shape i belongs to solid link i, so the two lists must keep the same order;
            // the smaller count guards the indexing.
            const int children = Slab(o, d).enter(box.lo, box.hi, reach, entry)
                                     ? std::min(b.compound->getNumChildShapes(), static_cast<int>(b.solids.size()))
                                     : 0;
            for (int i = 0; i < children; ++i) {
                const ColliderLink& l = *b.solids[static_cast<std::size_t>(i)];
                if ((l.layerBit & mask) == 0 || passesBy(l.memberCenter, l.boundRadius, o, d, reach)) continue;
                const btTransform& child = b.compound->getChildTransform(i);
                const btCollisionShape& shape = *b.compound->getChildShape(i);
                ShapeHit hit;
                // The ray is taken on into the member's frame. A hit's normal returns through the
                // member's rotation and then the body's, while an unsupported shape is tested
                // again from the world ray.
                const ShapeRay r =
                    rayShape(shape, (o - child.getOrigin()) * child.getBasis(), d * child.getBasis(), reach, hit);
                if (r == ShapeRay::Unsupported)
                    testShape(l, body, shape, pose * child, origin, unit, best, reach);
                else if (r == ShapeRay::Hit)
                    keepNearer(l, hit.t, pose.getBasis() * (child.getBasis() * hit.normal), best, reach);
            }
        }
        // Zero layers hide only the solids of a body that is out of the world, so its triggers
        // need this check of their own.
        if (!hitTriggers || !sphere.body->inWorld) continue;
        for (const ColliderLink* t : sphere.body->triggers) {
            if ((t->layerBit & mask) == 0 || !t->object) continue;
            const btTransform& pose = t->object->getWorldTransform();
            if (passesBy(pose(t->boundCenter), t->boundRadius, origin, unit, reach)) continue;
            testShape(*t, *t->object, *t->shape, pose, origin, unit, best, reach);
        }
    }
}

}  // namespace tarmac::physics_detail
