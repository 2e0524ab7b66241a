// Part of fast path "ray_index" (see static_shapes.hpp): a ray against the static shapes.
#include "platform/physics/fast/static_shapes.hpp"

#include <optional>

#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/fast/ray_index.hpp"
#include "platform/physics/fast/ray_shapes.hpp"

namespace tarmac::physics_detail {

void StaticShapes::clear() {
    items_.clear();
    layers_ = 0;
}

void StaticShapes::add(const ColliderLink& link, const btVector3& lo, const btVector3& hi) {
    if (items_.empty()) {
        lo_ = lo;
        hi_ = hi;
    } else {
        lo_.setMin(lo);
        hi_.setMax(hi);
    }
    items_.push_back({&link, lo, hi});
    layers_ |= link.layerBit;
}

void StaticShapes::cast(const btVector3& origin, const btVector3& unit, std::uint32_t mask, RayResult& best,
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
    if (!near(lo_, hi_)) return;
    // The slab's divisions are paid only once some shape is near.
    std::optional<Slab> slab;
    for (const Item& item : items_) {
        if (!near(item.lo, item.hi)) continue;
        const ColliderLink& l = *item.link;
        if ((l.layerBit & mask) == 0) continue;
        if (!slab) slab.emplace(origin, unit);
        btScalar entry = 0;
        if (!slab->enter(item.lo, item.hi, reach, entry)) continue;
        testShape(l, *l.object, *l.shape, l.object->getWorldTransform(), origin, unit, best, reach);
    }
}

}  // namespace tarmac::physics_detail
