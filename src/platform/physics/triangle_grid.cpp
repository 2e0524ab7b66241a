// Filing static triangles in ground-plane columns, and the column walk of a ray.
#include "platform/physics/detail/triangle_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/detail/bullet_world.hpp"

namespace tarmac::physics_detail {
namespace {

// Column sizes tried, largest first: the largest where a ray meets few triangles wins.
constexpr btScalar kLargestColumn = btScalar(64);
constexpr btScalar kSmallestColumn = btScalar(0.25);
constexpr double kCrowding = 4.0;
constexpr double kMostColumns = 4.0e6;
// Triangles are filed a hair wider than they are, so that a ray along a column edge finds them.
constexpr btScalar kFileSlack = btScalar(1e-4);
// Barycentric slack: a ray through a shared edge hits at least one of its triangles.
constexpr btScalar kEdgeSlack = btScalar(1e-6);

}  // namespace

void TriangleGrid::clear() {
    owners_.clear();
    triangles_.clear();
    cellStart_.clear();
    refs_.clear();
    columns_ = rows_ = 0;
}

void TriangleGrid::add(const ColliderLink& link, const btVector3& a, const btVector3& b, const btVector3& c) {
    if (owners_.empty() || owners_.back().link != &link) owners_.push_back({&link, link.layerBit, link.record.trigger});
    triangles_.push_back({a, b - a, c - a, static_cast<std::uint32_t>(owners_.size() - 1)});
}

void TriangleGrid::build() {
    cellStart_.clear();
    refs_.clear();
    if (triangles_.empty()) return;
    btScalar loX = std::numeric_limits<btScalar>::max();
    btScalar loZ = loX;
    btScalar hiX = std::numeric_limits<btScalar>::lowest();
    btScalar hiZ = hiX;
    for (const Triangle& t : triangles_) {
        btScalar lo = 0;
        btScalar hi = 0;
        spanOf(t, 0, lo, hi);
        loX = std::min(loX, lo);
        hiX = std::max(hiX, hi);
        spanOf(t, 2, lo, hi);
        loZ = std::min(loZ, lo);
        hiZ = std::max(hiZ, hi);
    }
    loX_ = loX;
    loZ_ = loZ;
    chooseColumnSize(hiX, hiZ);

    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    cellStart_.assign(cells + 1, 0);
    for (const Triangle& t : triangles_) {
        int x0, x1, z0, z1;
        cellRange(t, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x) + 1];
    }
    for (std::size_t i = 1; i <= cells; ++i) cellStart_[i] += cellStart_[i - 1];
    refs_.resize(cellStart_[cells]);
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t i = 0; i < triangles_.size(); ++i) {
        int x0, x1, z0, z1;
        cellRange(triangles_[i], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) refs_[fill[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)]++] = i;
    }
}

void TriangleGrid::setColumnSize(btScalar size) {
    cell_ = size;
    inverseCell_ = 1 / size;
}

void TriangleGrid::spanOf(const Triangle& t, int axis, btScalar& lo, btScalar& hi) {
    const btScalar a = t.v0[axis];
    const btScalar b = a + t.e1[axis];
    const btScalar c = a + t.e2[axis];
    lo = std::min({a, b, c}) - kFileSlack;
    hi = std::max({a, b, c}) + kFileSlack;
}

void TriangleGrid::cellRange(const Triangle& t, int& x0, int& x1, int& z0, int& z1) const {
    btScalar lo = 0;
    btScalar hi = 0;
    spanOf(t, 0, lo, hi);
    x0 = std::clamp(static_cast<int>(std::floor((lo - loX_) * inverseCell_)), 0, columns_ - 1);
    x1 = std::clamp(static_cast<int>(std::floor((hi - loX_) * inverseCell_)), 0, columns_ - 1);
    spanOf(t, 2, lo, hi);
    z0 = std::clamp(static_cast<int>(std::floor((lo - loZ_) * inverseCell_)), 0, rows_ - 1);
    z1 = std::clamp(static_cast<int>(std::floor((hi - loZ_) * inverseCell_)), 0, rows_ - 1);
}

btScalar TriangleGrid::chooseColumnSize(btScalar hiX, btScalar hiZ) {
    // Crowding: how many triangles share a column with the average filed triangle, which is
    // about what a ray down onto the geometry meets.
    std::vector<std::uint32_t> counts;
    const double area = std::max(1e-6, static_cast<double>(hiX - loX_) * static_cast<double>(hiZ - loZ_));
    const btScalar smallest = std::max(kSmallestColumn, static_cast<btScalar>(std::sqrt(area / kMostColumns)));
    btScalar size = kLargestColumn;
    for (; size > smallest; size *= btScalar(0.5)) {
        setColumnSize(size);
        columns_ = std::max(1, static_cast<int>(std::ceil((hiX - loX_) * inverseCell_)));
        rows_ = std::max(1, static_cast<int>(std::ceil((hiZ - loZ_) * inverseCell_)));
        counts.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
        double filed = 0;
        for (const Triangle& t : triangles_) {
            int x0, x1, z0, z1;
            cellRange(t, x0, x1, z0, z1);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) ++counts[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)];
            filed += static_cast<double>((x1 - x0 + 1) * (z1 - z0 + 1));
        }
        double shared = 0;
        for (std::uint32_t c : counts) shared += static_cast<double>(c) * static_cast<double>(c);
        if (shared <= kCrowding * filed) break;
    }
    size = std::max(size, smallest);
    setColumnSize(size);
    columns_ = std::max(1, static_cast<int>(std::ceil((hiX - loX_) * inverseCell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil((hiZ - loZ_) * inverseCell_)));
    return size;
}

void TriangleGrid::castCell(std::size_t cell, const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers,
                            RayResult& best, btScalar& reach) const {
    for (std::uint32_t r = cellStart_[cell]; r < cellStart_[cell + 1]; ++r) {
        const Triangle& t = triangles_[refs_[r]];
        const Owner& owner = owners_[t.owner];
        if ((owner.layerBit & mask) == 0 || (owner.trigger && !hitTriggers)) continue;
        // Möller and Trumbore: both faces count, as a mesh is a surface.
        const btVector3 p = unit.cross(t.e2);
        const btScalar det = t.e1.dot(p);
        if (std::abs(det) < btScalar(1e-12)) continue;  // the ray runs along the triangle's plane
        const btScalar inverse = 1 / det;
        const btVector3 s = origin - t.v0;
        const btScalar u = s.dot(p) * inverse;
        if (u < -kEdgeSlack || u > 1 + kEdgeSlack) continue;
        const btVector3 q = s.cross(t.e1);
        const btScalar v = unit.dot(q) * inverse;
        if (v < -kEdgeSlack || u + v > 1 + kEdgeSlack) continue;
        const btScalar distance = t.e2.dot(q) * inverse;
        if (!(distance > 0) || distance > reach) continue;  // a ray starting on the surface does not hit it
        reach = distance;
        best.link = owner.link;
        best.distance = distance;
        const btVector3 normal = t.e1.cross(t.e2);
        best.normal = normal.dot(unit) > 0 ? -normal : normal;
    }
}

void TriangleGrid::cast(const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers, RayResult& best,
                        btScalar& reach) const {
    if (triangles_.empty()) return;
    // The stretch of the ray over the grid.
    btScalar tEnter = 0;
    btScalar tExit = reach;
    const btScalar lo[2] = {loX_, loZ_};
    const btScalar hi[2] = {loX_ + cell_ * static_cast<btScalar>(columns_), loZ_ + cell_ * static_cast<btScalar>(rows_)};
    const btScalar o[2] = {origin.x(), origin.z()};
    const btScalar d[2] = {unit.x(), unit.z()};
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return;
            continue;
        }
        btScalar t1 = (lo[i] - o[i]) / d[i];
        btScalar t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return;
    }
    // The first column, then a step at a time to the column the ray crosses into next.
    int cell[2];
    int step[2];
    btScalar tNext[2];
    btScalar tDelta[2];
    const int count[2] = {columns_, rows_};
    for (int i = 0; i < 2; ++i) {
        const btScalar p = o[i] + d[i] * tEnter;
        cell[i] = std::clamp(static_cast<int>(std::floor((p - lo[i]) * inverseCell_)), 0, count[i] - 1);
        if (d[i] > 0) {
            step[i] = 1;
            tNext[i] = (lo[i] + cell_ * static_cast<btScalar>(cell[i] + 1) - o[i]) / d[i];
            tDelta[i] = cell_ / d[i];
        } else if (d[i] < 0) {
            step[i] = -1;
            tNext[i] = (lo[i] + cell_ * static_cast<btScalar>(cell[i]) - o[i]) / d[i];
            tDelta[i] = -cell_ / d[i];
        } else {
            step[i] = 0;
            tNext[i] = std::numeric_limits<btScalar>::infinity();
            tDelta[i] = 0;
        }
    }
    for (;;) {
        castCell(static_cast<std::size_t>(cell[1]) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(cell[0]), origin,
                 unit, mask, hitTriggers, best, reach);
        const int axis = tNext[0] < tNext[1] ? 0 : 1;
        const btScalar leave = tNext[axis];
        // A hit inside this column is nearer than anything in the columns beyond.
        if (leave >= std::min(reach, tExit)) return;
        cell[axis] += step[axis];
        if (cell[axis] < 0 || cell[axis] >= count[axis]) return;
        tNext[axis] += tDelta[axis];
    }
}

}  // namespace tarmac::physics_detail
