// Building the static shapes' tree and walking a ray through it.
#include "platform/physics/fast/shape_tree.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/fast/ray_shapes.hpp"

namespace tarmac::physics_detail {
namespace {

constexpr std::size_t kLeafSize = 2;
constexpr std::size_t kStackDepth = 64;
// Up to this many shapes are tried one after the other, without a tree.
constexpr std::size_t kFewShapes = 8;

}  // namespace

void ShapeTree::clear() {
    nodes_.clear();
    items_.clear();
    layers_ = 0;
}

void ShapeTree::add(const ColliderLink& link, const btVector3& lo, const btVector3& hi) {
    items_.push_back({&link, lo, hi, (lo + hi) * btScalar(0.5)});
}

void ShapeTree::build() {
    nodes_.clear();
    layers_ = 0;
    if (items_.empty()) return;
    lo_ = items_.front().lo;
    hi_ = items_.front().hi;
    for (const Item& item : items_) {
        layers_ |= item.link->layerBit;
        lo_.setMin(item.lo);
        hi_.setMax(item.hi);
    }
    if (items_.size() <= kFewShapes) return;
    nodes_.reserve(2 * items_.size());
    build(0, items_.size());
}

std::int32_t ShapeTree::build(std::size_t begin, std::size_t end) {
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
        node.layers |= item.link->layerBit;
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
    std::nth_element(items_.begin() + static_cast<std::ptrdiff_t>(begin),
                     items_.begin() + static_cast<std::ptrdiff_t>(middle),
                     items_.begin() + static_cast<std::ptrdiff_t>(end),
                     [axis](const Item& a, const Item& b) { return a.center[axis] < b.center[axis]; });
    build(begin, middle);
    node.first = build(middle, end);
    node.count = 0;
    nodes_[static_cast<std::size_t>(index)] = node;
    return index;
}

void ShapeTree::tryItem(const Item& item, const Slab& slab, const btVector3& origin, const btVector3& unit,
                        std::uint32_t mask, RayResult& best, btScalar& reach) const {
    const ColliderLink& l = *item.link;
    if ((l.layerBit & mask) == 0) return;
    btScalar entry = 0;
    if (!slab.enter(item.lo, item.hi, reach, entry)) return;
    testShape(l, *l.object, *l.shape, l.object->getWorldTransform(), origin, unit, best, reach);
}

void ShapeTree::cast(const btVector3& origin, const btVector3& unit, std::uint32_t mask, RayResult& best,
                     btScalar& reach) const {
    if ((layers_ & mask) == 0) return;
    // The ray's own box: most shapes are nowhere near it.
    const btVector3 end = origin + unit * reach;
    btVector3 lo = origin;
    btVector3 hi = origin;
    lo.setMin(end);
    hi.setMax(end);
    auto near = [&](const btVector3& a, const btVector3& b) {
        return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() && a.z() <= hi.z() &&
               b.z() >= lo.z();
    };
    if (nodes_.empty()) {
        // The shapes lie apart about the track: most rays are nowhere near any of them.
        if (!near(lo_, hi_)) return;
        // The slab's divisions are paid only once some shape is near.
        std::optional<Slab> slab;
        for (const Item& item : items_) {
            if (!near(item.lo, item.hi)) continue;
            if (!slab) slab.emplace(origin, unit);
            tryItem(item, *slab, origin, unit, mask, best, reach);
        }
        return;
    }
    if (!near(nodes_[0].lo, nodes_[0].hi)) return;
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
        if (top < stack.size() && (n.layers & mask) != 0 && slab.enter(n.lo, n.hi, reach, entry))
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
            if (top == before + 2 && stack[top - 1].entry > stack[top - 2].entry)
                std::swap(stack[top - 1], stack[top - 2]);
            continue;
        }
        for (std::int32_t i = 0; i < node.count; ++i)
            tryItem(items_[static_cast<std::size_t>(node.first + i)], slab, origin, unit, mask, best, reach);
    }
}

}  // namespace tarmac::physics_detail
