// The ray cast's static tree and its walk, and the pass over the bodies.
#include "platform/physics/detail/ray_index.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/detail/ray_shapes.hpp"

namespace tarmac::physics_detail {
namespace {

constexpr std::size_t kLeafSize = 2;
constexpr std::size_t kStackDepth = 64;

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
bool passesBy(const btVector3& center, btScalar radius, const btVector3& origin, const btVector3& unit, btScalar reach) {
    const btVector3 m = center - origin;
    const btScalar along = m.dot(unit);
    if (along < -radius || along > reach + radius) return true;
    return m.length2() - along * along > radius * radius;
}

bool wanted(std::uint32_t solid, std::uint32_t trigger, std::uint32_t mask, bool hitTriggers) {
    return ((solid | (hitTriggers ? trigger : 0)) & mask) != 0;
}

// Shapes the exact tests do not cover go through Bullet's own test of one object.
ShapeRay bulletRay(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
                   const btVector3& unit, btScalar reach, ShapeHit& hit) {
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

// One shape at `pose`: a hit nearer than `reach` shortens it and fills `best`.
void testShape(const ColliderLink& link, const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
               const btVector3& origin, const btVector3& unit, RayResult& best, btScalar& reach) {
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 localOrigin = (origin - pose.getOrigin()) * basis;  // the transpose: into the frame
    const btVector3 localDirection = unit * basis;
    ShapeHit hit;
    ShapeRay r = rayShape(shape, localOrigin, localDirection, reach, hit);
    if (r == ShapeRay::Unsupported) r = bulletRay(object, shape, pose, origin, unit, reach, hit);
    if (r != ShapeRay::Hit || hit.t > reach) return;
    reach = hit.t;
    best.link = &link;
    best.distance = hit.t;
    best.normal = basis * hit.normal;
}

}  // namespace

void RayIndex::rebuild(const std::vector<ColliderLink*>& links) {
    stale_ = false;
    items_.clear();
    nodes_.clear();
    triangles_.clear();
    for (ColliderLink* l : links) {
        if (!l->object || l->body) continue;  // bodies and their triggers are tested live
        if (addTriangles(*l)) continue;
        Item item{l, {}, {}, {}};
        l->shape->getAabb(l->object->getWorldTransform(), item.lo, item.hi);
        item.center = (item.lo + item.hi) * btScalar(0.5);
        items_.push_back(item);
    }
    triangles_.build();
    if (items_.empty()) return;
    nodes_.reserve(2 * items_.size());
    build(0, items_.size());
}

bool RayIndex::addTriangles(const ColliderLink& l) {
    const int type = l.shape->getShapeType();
    if (!l.mesh || !l.mesh->source || (type != TRIANGLE_MESH_SHAPE_PROXYTYPE && type != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)) return false;
    const btVector3 scale =
        type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE ? static_cast<const btScaledBvhTriangleMeshShape*>(l.shape)->getLocalScaling() : btVector3(1, 1, 1);
    const btTransform& pose = l.object->getWorldTransform();
    const TriangleMesh& mesh = *l.mesh->source;
    auto corner = [&](std::uint32_t index) { return pose(toBt(mesh.vertices[index]) * scale); };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        triangles_.add(l, corner(mesh.indices[i]), corner(mesh.indices[i + 1]), corner(mesh.indices[i + 2]));
    return true;
}

std::int32_t RayIndex::build(std::size_t begin, std::size_t end) {
    const auto index = static_cast<std::int32_t>(nodes_.size());
    nodes_.emplace_back();
    Node node;
    node.lo = items_[begin].lo;
    node.hi = items_[begin].hi;
    btVector3 centerLo = items_[begin].center;
    btVector3 centerHi = centerLo;
    for (std::size_t i = begin; i < end; ++i) {
        const Item& item = items_[i];
        node.lo.setMin(item.lo);
        node.hi.setMax(item.hi);
        centerLo.setMin(item.center);
        centerHi.setMax(item.center);
        const ObjectRecord& r = item.link->record;
        (r.trigger ? node.triggerLayers : node.solidLayers) |= r.layerBits;
    }
    if (end - begin <= kLeafSize) {
        node.first = static_cast<std::int32_t>(begin);
        node.count = static_cast<std::int32_t>(end - begin);
        nodes_[static_cast<std::size_t>(index)] = node;
        return index;
    }
    // Split at the middle item along the widest spread of centres.
    const int axis = (centerHi - centerLo).maxAxis();
    const std::size_t middle = begin + (end - begin) / 2;
    std::nth_element(items_.begin() + static_cast<std::ptrdiff_t>(begin), items_.begin() + static_cast<std::ptrdiff_t>(middle),
                     items_.begin() + static_cast<std::ptrdiff_t>(end),
                     [axis](const Item& a, const Item& b) { return a.center[axis] < b.center[axis]; });
    build(begin, middle);
    node.first = build(middle, end);
    node.count = 0;
    nodes_[static_cast<std::size_t>(index)] = node;
    return index;
}

bool RayIndex::cast(const std::vector<ColliderLink*>& links, const std::vector<BodyState*>& bodies, const btVector3& origin, const btVector3& unit, btScalar reach, std::uint32_t mask, bool hitTriggers,
                    RayResult& result) {
    refresh(links);
    RayResult best;
    btScalar nearest = reach;
    triangles_.cast(origin, unit, mask, hitTriggers, best, nearest);
    castStatic(origin, unit, mask, hitTriggers, best, nearest);
    castBodies(bodies, origin, unit, mask, hitTriggers, best, nearest);
    if (!best.link) return false;
    result = best;
    return true;
}

void RayIndex::castStatic(const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers, RayResult& best,
                          btScalar& reach) const {
    if (nodes_.empty()) return;
    const Slab slab(origin, unit);
    struct Pending {
        std::int32_t node;
        btScalar entry;
    };
    std::array<Pending, kStackDepth> stack;
    std::size_t top = 0;
    // A node is tested as it is pushed; by the time it is taken, a nearer hit may rule it out.
    auto push = [&](std::int32_t index) {
        const Node& n = nodes_[static_cast<std::size_t>(index)];
        btScalar entry = 0;
        if (top < stack.size() && wanted(n.solidLayers, n.triggerLayers, mask, hitTriggers) && slab.enter(n.lo, n.hi, reach, entry))
            stack[top++] = {index, entry};
    };
    push(0);
    while (top > 0) {
        const Pending pending = stack[--top];
        if (pending.entry > reach) continue;
        const Node& node = nodes_[static_cast<std::size_t>(pending.node)];
        if (node.count == 0) {
            // The nearer child goes on top, so that its hit can cut the other one short.
            const std::size_t before = top;
            push(pending.node + 1);
            push(node.first);
            if (top == before + 2 && stack[top - 1].entry > stack[top - 2].entry) std::swap(stack[top - 1], stack[top - 2]);
            continue;
        }
        for (std::int32_t i = 0; i < node.count; ++i) {
            const Item& item = items_[static_cast<std::size_t>(node.first + i)];
            const ColliderLink& l = *item.link;
            if ((l.layerBit & mask) == 0 || (l.record.trigger && !hitTriggers)) continue;
            btScalar e = 0;
            if (!slab.enter(item.lo, item.hi, reach, e)) continue;
            testShape(l, *l.object, *l.shape, l.object->getWorldTransform(), origin, unit, best, reach);
        }
    }
}

void RayIndex::castBodies(const std::vector<BodyState*>& bodies, const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers, RayResult& best, btScalar& reach) const {
    const Slab slab(origin, unit);
    for (const BodyState* b : bodies) {
        if (!b->inWorld) continue;
        const btRigidBody& body = *b->body;
        if ((b->record.layerBits & mask) != 0 && !b->solids.empty()) {
            const btTransform& pose = body.getWorldTransform();
            if (!passesBy(pose.getOrigin(), b->boundRadius, origin, unit, reach)) {
                const int children = b->compound->getNumChildShapes();
                for (int i = 0; i < children && i < static_cast<int>(b->solids.size()); ++i) {
                    const ColliderLink& l = *b->solids[static_cast<std::size_t>(i)];
                    if ((l.layerBit & mask) == 0) continue;
                    testShape(l, body, *b->compound->getChildShape(i), pose * b->compound->getChildTransform(i), origin, unit, best, reach);
                }
            }
        }
        if (!hitTriggers) continue;
        for (const ColliderLink* t : b->triggers) {
            if ((t->layerBit & mask) == 0 || !t->object) continue;
            const btTransform& pose = t->object->getWorldTransform();
            if (passesBy(pose(t->boundCenter), t->boundRadius, origin, unit, reach)) continue;
            testShape(*t, *t->object, *t->shape, pose, origin, unit, best, reach);
        }
    }
}

}  // namespace tarmac::physics_detail
