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
constexpr double kCrowding = 3.0;
constexpr double kMostColumns = 4.0e6;
// A triangle over more columns than this is not filed but tried by every ray, as long as
// there are few of them.
constexpr int kWideColumns = 64;
constexpr std::size_t kMostWide = 16;
// Triangles are filed a hair wider than they are, so that a ray along a column edge finds them.
constexpr btScalar kFileSlack = btScalar(1e-4);
// Barycentric slack: a ray through a shared edge hits at least one of its triangles.
constexpr btScalar kEdgeSlack = btScalar(1e-6);
// How far the heights kept for a cell reach beyond its triangles': well over the rounding of a
// hit point, which the barycentric slack lets stray a little past a triangle's edge.
constexpr btScalar kHeightSlack = btScalar(1e-3);

btVector3 load(const float* v) { return btVector3(v[0], v[1], v[2]); }

void store(float* to, const btVector3& v) {
    to[0] = v.x();
    to[1] = v.y();
    to[2] = v.z();
}

}  // namespace

void TriangleGrid::add(const ColliderLink& link, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 e1 = b - a;
    const btVector3 e2 = c - a;
    if (!(e1.cross(e2).length2() > 0)) return;  // no area: nothing a ray can hit
    if (owners_.empty() || owners_.back() != &link) owners_.push_back(&link);
    Triangle t{};
    store(t.v0, a);
    store(t.e1, e1);
    store(t.e2, e2);
    t.owner = static_cast<std::uint32_t>(owners_.size() - 1);
    triangles_.push_back(t);
}

void TriangleGrid::footprint(const Triangle& t, btScalar& loX, btScalar& hiX, btScalar& loZ, btScalar& hiZ) const {
    const btScalar x[3] = {t.v0[0], t.v0[0] + t.e1[0], t.v0[0] + t.e2[0]};
    const btScalar z[3] = {t.v0[2], t.v0[2] + t.e1[2], t.v0[2] + t.e2[2]};
    loX = std::min({x[0], x[1], x[2]}) - kFileSlack;
    hiX = std::max({x[0], x[1], x[2]}) + kFileSlack;
    loZ = std::min({z[0], z[1], z[2]}) - kFileSlack;
    hiZ = std::max({z[0], z[1], z[2]}) + kFileSlack;
}

TriangleGrid::Span TriangleGrid::span(const Triangle& t) const {
    btScalar loX, hiX, loZ, hiZ;
    footprint(t, loX, hiX, loZ, hiZ);
    auto column = [this](btScalar v, btScalar lo, int count) {
        return std::clamp(static_cast<int>(std::floor((v - lo) * inverseCell_)), 0, count - 1);
    };
    return {column(loX, loX_, columns_), column(hiX, loX_, columns_), column(loZ, loZ_, rows_),
            column(hiZ, loZ_, rows_)};
}

bool TriangleGrid::covers(const Triangle& t, int x, int z) const {
    // The triangle seen from above against the column's square (a hair wider): apart when one
    // of the triangle's edges has the whole square on its far side. Its bounding box has
    // already been checked against the square.
    const btScalar x0 = loX_ + cell_ * static_cast<btScalar>(x) - kFileSlack;
    const btScalar z0 = loZ_ + cell_ * static_cast<btScalar>(z) - kFileSlack;
    const btScalar x1 = x0 + cell_ + 2 * kFileSlack;
    const btScalar z1 = z0 + cell_ + 2 * kFileSlack;
    const btScalar px[3] = {t.v0[0], t.v0[0] + t.e1[0], t.v0[0] + t.e2[0]};
    const btScalar pz[3] = {t.v0[2], t.v0[2] + t.e1[2], t.v0[2] + t.e2[2]};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // The edge's normal in the ground plane; a point-like edge has none to offer.
        const btScalar nx = pz[j] - pz[i];
        const btScalar nz = px[i] - px[j];
        if (nx == 0 && nz == 0) continue;
        btScalar lo = std::numeric_limits<btScalar>::max();
        btScalar hi = std::numeric_limits<btScalar>::lowest();
        for (int k = 0; k < 3; ++k) {
            const btScalar d = nx * px[k] + nz * pz[k];
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        const btScalar corners[4] = {nx * x0 + nz * z0, nx * x1 + nz * z0, nx * x0 + nz * z1, nx * x1 + nz * z1};
        const btScalar cLo = std::min({corners[0], corners[1], corners[2], corners[3]});
        const btScalar cHi = std::max({corners[0], corners[1], corners[2], corners[3]});
        if (cHi < lo || cLo > hi) return false;
    }
    return true;
}

void TriangleGrid::setColumnSize(btScalar size, btScalar hiX, btScalar hiZ) {
    cell_ = size;
    inverseCell_ = 1 / size;
    columns_ = std::max(1, static_cast<int>(std::ceil((hiX - loX_) * inverseCell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil((hiZ - loZ_) * inverseCell_)));
}

void TriangleGrid::chooseColumnSize(btScalar hiX, btScalar hiZ) {
    // Crowding: how many filed triangles share a column with the average filed triangle, about
    // what a ray down onto the geometry meets. Smaller columns crowd less, but leave more
    // triangles too wide to file.
    std::vector<std::uint32_t> counts;
    const double area = std::max(1e-6, static_cast<double>(hiX - loX_) * static_cast<double>(hiZ - loZ_));
    const btScalar smallest = std::max(kSmallestColumn, static_cast<btScalar>(std::sqrt(area / kMostColumns)));
    btScalar chosen = kLargestColumn;
    for (btScalar size = kLargestColumn; size >= smallest; size *= btScalar(0.5)) {
        setColumnSize(size, hiX, hiZ);
        counts.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
        std::size_t wide = 0;
        double filed = 0;
        for (const Triangle& t : triangles_) {
            const Span s = span(t);
            if (s.columns() > kWideColumns) {
                ++wide;
                continue;
            }
            // Counted by bounding boxes: quick, and a little pessimistic for slanted triangles.
            for (int z = s.z0; z <= s.z1; ++z)
                for (int x = s.x0; x <= s.x1; ++x) ++counts[cellIndex(x, z)];
            filed += s.columns();
        }
        if (wide > kMostWide) break;  // the last size that left few wide ones stands
        chosen = size;
        double shared = 0;
        for (std::uint32_t c : counts) shared += static_cast<double>(c) * static_cast<double>(c);
        if (shared <= kCrowding * filed) break;
    }
    setColumnSize(chosen, hiX, hiZ);
}

void TriangleGrid::build() {
    cellStart_.clear();
    refs_.clear();
    heights_.clear();
    wide_.clear();
    if (triangles_.empty()) return;
    btScalar loX = std::numeric_limits<btScalar>::max();
    btScalar loZ = loX;
    btScalar hiX = std::numeric_limits<btScalar>::lowest();
    btScalar hiZ = hiX;
    for (const Triangle& t : triangles_) {
        btScalar a, b, c, d;
        footprint(t, a, b, c, d);
        loX = std::min(loX, a);
        hiX = std::max(hiX, b);
        loZ = std::min(loZ, c);
        hiZ = std::max(hiZ, d);
    }
    loX_ = loX;
    loZ_ = loZ;
    chooseColumnSize(hiX, hiZ);

    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    // Every (column, triangle) meeting once, then sorted into the columns by counting.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> filed;
    for (std::uint32_t i = 0; i < triangles_.size(); ++i) {
        const Triangle& t = triangles_[i];
        const Span s = span(t);
        if (s.columns() > kWideColumns) {
            const btScalar y[3] = {t.v0[1], t.v0[1] + t.e1[1], t.v0[1] + t.e2[1]};
            wide_.push_back({i, std::min({y[0], y[1], y[2]}), std::max({y[0], y[1], y[2]})});
            continue;
        }
        for (int z = s.z0; z <= s.z1; ++z)
            for (int x = s.x0; x <= s.x1; ++x)
                if (s.columns() == 1 || covers(t, x, z))
                    filed.emplace_back(static_cast<std::uint32_t>(cellIndex(x, z)), i);
    }
    cellStart_.assign(cells + 1, 0);
    for (const auto& [cell, triangle] : filed) ++cellStart_[cell + 1];
    for (std::size_t i = 1; i <= cells; ++i) cellStart_[i] += cellStart_[i - 1];
    refs_.resize(filed.size());
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (const auto& [cell, triangle] : filed) refs_[fill[cell]++] = triangle;
    heights_.assign(cells, {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()});
    for (const auto& [cell, triangle] : filed) {
        const Triangle& t = triangles_[triangle];
        const btScalar y[3] = {t.v0[1], t.v0[1] + t.e1[1], t.v0[1] + t.e2[1]};
        Heights& h = heights_[cell];
        h.low = std::min(h.low, std::min({y[0], y[1], y[2]}) - kHeightSlack);
        h.high = std::max(h.high, std::max({y[0], y[1], y[2]}) + kHeightSlack);
    }
}

void TriangleGrid::test(const Triangle& t, const btVector3& origin, const btVector3& unit, RayResult& best,
                        btScalar& reach) const {
    // Möller and Trumbore: both faces count, as a mesh is a surface. Worked on the stored
    // floats in the order of btVector3's cross and dot products, and so to the same bits.
    const float* e1 = t.e1;
    const float* e2 = t.e2;
    const btScalar ux = unit.x();
    const btScalar uy = unit.y();
    const btScalar uz = unit.z();
    const btScalar px = uy * e2[2] - uz * e2[1];  // unit × e2
    const btScalar py = uz * e2[0] - ux * e2[2];
    const btScalar pz = ux * e2[1] - uy * e2[0];
    const btScalar det = e1[0] * px + e1[1] * py + e1[2] * pz;
    if (std::abs(det) < btScalar(1e-12)) return;  // the ray runs along the triangle's plane
    const btScalar inverse = 1 / det;
    const btScalar sx = origin.x() - t.v0[0];  // origin - v0
    const btScalar sy = origin.y() - t.v0[1];
    const btScalar sz = origin.z() - t.v0[2];
    const btScalar u = (sx * px + sy * py + sz * pz) * inverse;
    if (u < -kEdgeSlack || u > 1 + kEdgeSlack) return;
    const btScalar qx = sy * e1[2] - sz * e1[1];  // s × e1
    const btScalar qy = sz * e1[0] - sx * e1[2];
    const btScalar qz = sx * e1[1] - sy * e1[0];
    const btScalar v = (ux * qx + uy * qy + uz * qz) * inverse;
    if (v < -kEdgeSlack || u + v > 1 + kEdgeSlack) return;
    const btScalar distance = (e2[0] * qx + e2[1] * qy + e2[2] * qz) * inverse;
    if (!(distance > 0) || distance > reach) return;  // a ray starting on the surface does not hit it
    reach = distance;
    best.link = owners_[t.owner];
    best.distance = distance;
    const btVector3 normal = load(e1).cross(load(e2));
    best.normal = normal.dot(unit) > 0 ? -normal : normal;
}

void TriangleGrid::cast(const btVector3& origin, const btVector3& unit, RayResult& best, btScalar& reach) const {
    if (triangles_.empty()) return;
    // The heights the ray spans: a triangle that lies wholly above or below them is passed.
    const btScalar endY = origin.y() + unit.y() * reach;
    const btScalar lowY = std::min(origin.y(), endY);
    const btScalar highY = std::max(origin.y(), endY);
    // Wide triangles lie mostly level (a field, a plain): such a ray passes most of them.
    for (const Wide& w : wide_)
        if (highY >= w.lowY && lowY <= w.highY) test(triangles_[w.triangle], origin, unit, best, reach);
    if (refs_.empty()) return;
    const btScalar o[2] = {origin.x(), origin.z()};
    const btScalar d[2] = {unit.x(), unit.z()};
    const btScalar lo[2] = {loX_, loZ_};
    const int count[2] = {columns_, rows_};
    int cell[2];
    auto testCell = [&]() {
        const std::size_t c = cellIndex(cell[0], cell[1]);
        if (highY < heights_[c].low || lowY > heights_[c].high) return;
        for (std::uint32_t r = cellStart_[c]; r < cellStart_[c + 1]; ++r)
            test(triangles_[refs_[r]], origin, unit, best, reach);
    };
    auto columnAt = [&](int i, btScalar t) {
        // Truncation rounds towards zero, unlike floor, only below zero, where the clamp wins anyway.
        return std::clamp(static_cast<int>((o[i] + d[i] * t - lo[i]) * inverseCell_), 0, count[i] - 1);
    };
    // The ray's ends in columns. Most rays start and end over the grid, and most of those in
    // one column, the only one they can meet: they need no clipping to the grid's edges.
    const btScalar x0 = (o[0] - lo[0]) * inverseCell_;
    const btScalar z0 = (o[1] - lo[1]) * inverseCell_;
    const btScalar x1 = (o[0] + d[0] * reach - lo[0]) * inverseCell_;
    const btScalar z1 = (o[1] + d[1] * reach - lo[1]) * inverseCell_;
    const auto columns = static_cast<btScalar>(columns_);
    const auto rows = static_cast<btScalar>(rows_);
    btScalar tExit = reach;
    btScalar inverse[2] = {0, 0};
    if (std::min(x0, x1) >= 0 && std::max(x0, x1) < columns && std::min(z0, z1) >= 0 && std::max(z0, z1) < rows) {
        cell[0] = static_cast<int>(x0);
        cell[1] = static_cast<int>(z0);
        if (static_cast<int>(x1) == cell[0] && static_cast<int>(z1) == cell[1]) {
            testCell();
            return;
        }
        for (int i = 0; i < 2; ++i)
            if (d[i] != 0) inverse[i] = 1 / d[i];
    } else {
        // The stretch of the ray over the grid.
        btScalar tEnter = 0;
        const btScalar hi[2] = {loX_ + cell_ * static_cast<btScalar>(columns_),
                                loZ_ + cell_ * static_cast<btScalar>(rows_)};
        for (int i = 0; i < 2; ++i) {
            if (d[i] == 0) {
                if (o[i] < lo[i] || o[i] > hi[i]) return;
                continue;
            }
            inverse[i] = 1 / d[i];
            btScalar t1 = (lo[i] - o[i]) * inverse[i];
            btScalar t2 = (hi[i] - o[i]) * inverse[i];
            if (t1 > t2) std::swap(t1, t2);
            tEnter = std::max(tEnter, t1);
            tExit = std::min(tExit, t2);
            if (tEnter > tExit) return;
        }
        cell[0] = columnAt(0, tEnter);
        cell[1] = columnAt(1, tEnter);
        // A ray from outside may still end in the column it enters by.
        if (columnAt(0, tExit) == cell[0] && columnAt(1, tExit) == cell[1]) {
            testCell();
            return;
        }
    }
    // Otherwise a step at a time to the column the ray crosses into next.
    int step[2];
    btScalar tNext[2];
    btScalar tDelta[2];
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0) {
            step[i] = 0;
            tNext[i] = std::numeric_limits<btScalar>::infinity();
            tDelta[i] = 0;
            continue;
        }
        step[i] = d[i] > 0 ? 1 : -1;
        const btScalar boundary = lo[i] + cell_ * static_cast<btScalar>(cell[i] + (d[i] > 0 ? 1 : 0));
        tNext[i] = (boundary - o[i]) * inverse[i];
        tDelta[i] = cell_ * std::abs(inverse[i]);
    }
    for (;;) {
        testCell();
        const int axis = tNext[0] < tNext[1] ? 0 : 1;
        // A hit inside this column is nearer than anything in the columns beyond.
        if (tNext[axis] >= std::min(reach, tExit)) return;
        cell[axis] += step[axis];
        if (cell[axis] < 0 || cell[axis] >= count[axis]) return;
        tNext[axis] += tDelta[axis];
    }
}

}  // namespace tarmac::physics_detail
