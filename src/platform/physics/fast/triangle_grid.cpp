// Fast path "triangle_grid" (see triangle_grid.hpp): filing static triangles in ground-plane
// columns, and the column walk of a ray.
#include "platform/physics/fast/triangle_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/fast/ray_index.hpp"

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
// Blocks are 4 × 4 cells: small enough that a short level ray beside a wall still passes most
// of the blocks about it.
constexpr int kBlockShift = 2;
// A ray over more columns than this walks them without looking at the blocks first: the
// margin the blocks are looked at with covers the rounding of a shorter walk.
constexpr btScalar kMostBlockedColumns = btScalar(256);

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
    columnsEnd_ = static_cast<btScalar>(columns_);
    rowsEnd_ = static_cast<btScalar>(rows_);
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
    cells_.clear();
    refs_.clear();
    blocks_.clear();
    wide_.clear();
    wideHeights_ = Heights{};
    cellHeights_ = Heights{};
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
            wideHeights_.widen({wide_.back().lowY, wide_.back().highY});
            continue;
        }
        for (int z = s.z0; z <= s.z1; ++z)
            for (int x = s.x0; x <= s.x1; ++x)
                if (s.columns() == 1 || covers(t, x, z))
                    filed.emplace_back(static_cast<std::uint32_t>(cellIndex(x, z)), i);
    }
    cells_.assign(cells, Cell{Heights{}, 0, 0});
    for (const auto& [cell, triangle] : filed) ++cells_[cell].count;
    std::uint32_t first = 0;
    for (Cell& c : cells_) {
        c.first = first;
        first += c.count;
    }
    refs_.resize(filed.size());
    std::vector<std::uint32_t> fill(cells);
    for (std::size_t i = 0; i < cells; ++i) fill[i] = cells_[i].first;
    for (const auto& [cell, triangle] : filed) refs_[fill[cell]++] = triangle;
    for (const auto& [cell, triangle] : filed) {
        const Triangle& t = triangles_[triangle];
        const btScalar y[3] = {t.v0[1], t.v0[1] + t.e1[1], t.v0[1] + t.e2[1]};
        cells_[cell].heights.widen({std::min({y[0], y[1], y[2]}) - kHeightSlack, std::max({y[0], y[1], y[2]}) + kHeightSlack});
    }
    blockColumns_ = ((columns_ - 1) >> kBlockShift) + 1;
    const int blockRows = ((rows_ - 1) >> kBlockShift) + 1;
    blocks_.assign(static_cast<std::size_t>(blockColumns_) * static_cast<std::size_t>(blockRows), Heights{});
    for (int z = 0; z < rows_; ++z)
        for (int x = 0; x < columns_; ++x)
            blocks_[static_cast<std::size_t>(z >> kBlockShift) * static_cast<std::size_t>(blockColumns_) +
                    static_cast<std::size_t>(x >> kBlockShift)]
                .widen(cells_[cellIndex(x, z)].heights);
    for (const Heights& b : blocks_) cellHeights_.widen(b);
}

inline void TriangleGrid::test(const Triangle& t, const Ray& ray, const btVector3& unit, RayResult& best,
                        btScalar& reach) const {
    // Möller and Trumbore: both faces count, as a mesh is a surface. Worked on the stored
    // floats in the order of btVector3's cross and dot products, and so to the same bits.
    const float* e1 = t.e1;
    const float* e2 = t.e2;
    const btScalar ux = ray.ux;
    const btScalar uy = ray.uy;
    const btScalar uz = ray.uz;
    const btScalar px = uy * e2[2] - uz * e2[1];  // unit × e2
    const btScalar py = uz * e2[0] - ux * e2[2];
    const btScalar pz = ux * e2[1] - uy * e2[0];
    const btScalar det = e1[0] * px + e1[1] * py + e1[2] * pz;
    if (std::abs(det) < btScalar(1e-12)) return;  // the ray runs along the triangle's plane
    const btScalar inverse = 1 / det;
    const btScalar sx = ray.ox - t.v0[0];  // origin - v0
    const btScalar sy = ray.oy - t.v0[1];
    const btScalar sz = ray.oz - t.v0[2];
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

bool TriangleGrid::blocksPassed(int x0, int z0, int x1, int z1, btScalar lowY, btScalar highY) const {
    // A column either side of the ray's own: the walk's steps may round into it.
    const int bx0 = std::max(0, std::min(x0, x1) - 1) >> kBlockShift;
    const int bx1 = std::min(columns_ - 1, std::max(x0, x1) + 1) >> kBlockShift;
    const int bz0 = std::max(0, std::min(z0, z1) - 1) >> kBlockShift;
    const int bz1 = std::min(rows_ - 1, std::max(z0, z1) + 1) >> kBlockShift;
    const Heights* row = blocks_.data() + static_cast<std::size_t>(bz0) * static_cast<std::size_t>(blockColumns_);
    for (int z = bz0; z <= bz1; ++z, row += blockColumns_)
        for (int x = bx0; x <= bx1; ++x)
            if (!row[x].passedBy(lowY, highY)) return false;
    return true;
}

void TriangleGrid::cast(const btVector3& origin, const btVector3& unit, RayResult& best, btScalar& reach) const {
    // An empty grid has no wide triangles and no cells either.
    const Ray ray{origin.x(), origin.y(), origin.z(), unit.x(), unit.y(), unit.z()};
    // The heights the ray spans: a triangle that lies wholly above or below them is passed.
    const btScalar endY = ray.oy + ray.uy * reach;
    const btScalar lowY = std::min(ray.oy, endY);
    const btScalar highY = std::max(ray.oy, endY);
    // Wide triangles lie mostly level (a field, a plain): such a ray passes most of them.
    if (!wideHeights_.passedBy(lowY, highY))
        for (const Wide& w : wide_)
            if (highY >= w.lowY && lowY <= w.highY) test(triangles_[w.triangle], ray, unit, best, reach);
    if (cellHeights_.passedBy(lowY, highY)) return;  // and so when there are no cells
    // The ray's ends in columns. Most rays start and end over the grid, and most of those in
    // one column, the only one they can meet: they need no clipping to the grid's edges.
    const btScalar x0 = (ray.ox - loX_) * inverseCell_;
    const btScalar z0 = (ray.oz - loZ_) * inverseCell_;
    const btScalar x1 = (ray.ox + ray.ux * reach - loX_) * inverseCell_;
    const btScalar z1 = (ray.oz + ray.uz * reach - loZ_) * inverseCell_;
    if (!(std::min(x0, x1) >= 0 && std::max(x0, x1) < columnsEnd_ && std::min(z0, z1) >= 0 &&
          std::max(z0, z1) < rowsEnd_)) {
        castFromOutside(origin, unit, lowY, highY, best, reach);
        return;
    }
    const int x = static_cast<int>(x0);
    const int z = static_cast<int>(z0);
    const int xEnd = static_cast<int>(x1);
    const int zEnd = static_cast<int>(z1);
    if (xEnd == x && zEnd == z) {
        const Cell& cell = cells_[cellIndex(x, z)];
        if (cell.heights.passedBy(lowY, highY)) return;
        const std::uint32_t* r = refs_.data() + cell.first;
        for (const std::uint32_t* end = r + cell.count; r != end; ++r) test(triangles_[*r], ray, unit, best, reach);
        return;
    }
    // A level ray over empty ground or above the road meets nothing in any of the columns it
    // crosses.
    if (std::abs(x1 - x0) < kMostBlockedColumns && std::abs(z1 - z0) < kMostBlockedColumns &&
        blocksPassed(x, z, xEnd, zEnd, lowY, highY))
        return;
    walk(origin, unit, lowY, highY, x, z, reach, best, reach);
}

void TriangleGrid::castFromOutside(const btVector3& origin, const btVector3& unit, btScalar lowY, btScalar highY,
                                   RayResult& best, btScalar& reach) const {
    const Ray ray{origin.x(), origin.y(), origin.z(), unit.x(), unit.y(), unit.z()};
    const btScalar o[2] = {ray.ox, ray.oz};
    const btScalar d[2] = {ray.ux, ray.uz};
    const btScalar lo[2] = {loX_, loZ_};
    const btScalar hi[2] = {loX_ + cell_ * static_cast<btScalar>(columns_), loZ_ + cell_ * static_cast<btScalar>(rows_)};
    const int count[2] = {columns_, rows_};
    auto columnAt = [&](int i, btScalar t) {
        // Truncation rounds towards zero, unlike floor, only below zero, where the clamp wins anyway.
        return std::clamp(static_cast<int>((o[i] + d[i] * t - lo[i]) * inverseCell_), 0, count[i] - 1);
    };
    // The stretch of the ray over the grid.
    btScalar tEnter = 0;
    btScalar tExit = reach;
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return;
            continue;
        }
        const btScalar inverse = 1 / d[i];
        btScalar t1 = (lo[i] - o[i]) * inverse;
        btScalar t2 = (hi[i] - o[i]) * inverse;
        if (t1 > t2) std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return;
    }
    const int x = columnAt(0, tEnter);
    const int z = columnAt(1, tEnter);
    // A ray from outside may still end in the column it enters by.
    if (columnAt(0, tExit) == x && columnAt(1, tExit) == z) {
        const Cell& cell = cells_[cellIndex(x, z)];
        if (cell.heights.passedBy(lowY, highY)) return;
        const std::uint32_t* r = refs_.data() + cell.first;
        for (const std::uint32_t* end = r + cell.count; r != end; ++r) test(triangles_[*r], ray, unit, best, reach);
        return;
    }
    walk(origin, unit, lowY, highY, x, z, tExit, best, reach);
}

void TriangleGrid::walk(const btVector3& origin, const btVector3& unit, btScalar lowY, btScalar highY, int x, int z,
                        btScalar tExit, RayResult& best, btScalar& reach) const {
    const Ray ray{origin.x(), origin.y(), origin.z(), unit.x(), unit.y(), unit.z()};
    // A step at a time to the column the ray crosses into next, for as many columns as are
    // left before the grid's edge.
    const btScalar o[2] = {ray.ox, ray.oz};
    const btScalar d[2] = {ray.ux, ray.uz};
    const btScalar lo[2] = {loX_, loZ_};
    const int at[2] = {x, z};
    const int count[2] = {columns_, rows_};
    const std::ptrdiff_t unitStride[2] = {1, columns_};
    int left[2];
    std::ptrdiff_t stride[2];
    btScalar next[2];
    btScalar delta[2];
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0) {
            left[i] = 0;
            stride[i] = 0;
            next[i] = std::numeric_limits<btScalar>::infinity();
            delta[i] = 0;
            continue;
        }
        const btScalar inverse = 1 / d[i];
        const bool forward = d[i] > 0;
        left[i] = forward ? count[i] - 1 - at[i] : at[i];
        stride[i] = forward ? unitStride[i] : -unitStride[i];
        const btScalar boundary = lo[i] + cell_ * static_cast<btScalar>(at[i] + (forward ? 1 : 0));
        next[i] = (boundary - o[i]) * inverse;
        delta[i] = cell_ * std::abs(inverse);
    }
    std::size_t c = cellIndex(x, z);
    btScalar nextX = next[0];
    btScalar nextZ = next[1];
    int leftX = left[0];
    int leftZ = left[1];
    for (;;) {
        const Cell& cell = cells_[c];
        if (!cell.heights.passedBy(lowY, highY)) {
            const std::uint32_t* r = refs_.data() + cell.first;
            for (const std::uint32_t* end = r + cell.count; r != end; ++r) test(triangles_[*r], ray, unit, best, reach);
        }
        // A hit inside this column is nearer than anything in the columns beyond.
        const btScalar limit = std::min(reach, tExit);
        if (nextX < nextZ) {
            if (nextX >= limit || leftX-- == 0) return;
            c = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(c) + stride[0]);
            nextX += delta[0];
        } else {
            if (nextZ >= limit || leftZ-- == 0) return;
            c = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(c) + stride[1]);
            nextZ += delta[1];
        }
    }
}

}  // namespace tarmac::physics_detail
