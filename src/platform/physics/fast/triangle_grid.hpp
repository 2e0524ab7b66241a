#pragma once
// Fast path "triangle_grid", part of the ray index: the triangles of static mesh colliders of
// one layer (solid or trigger) in world space, filed in a grid of square columns over the
// ground plane, in place of the ray's walk of each mesh's own quantized tree and Bullet's
// triangle test (btBvhTriangleMeshShape::performRaycast with btTriangleRaycastCallback).
// Private to the physics layer.
//
// Most rays of a race are short and near vertical (wheels, skid marks, the surface under a
// car) or short and level (obstacle and contact rays): a column walk meets one to three
// columns and a handful of triangles. One grid per layer lets a ray skip the layers it does
// not want in one test, and lets each layer's triangles choose their own column size. The few
// triangles too big to file (a ground plane under everything) are tried by every ray.
//
// Checked against: every triangle tried in double precision, for rays down, level, skimming
// the surface, along column edges and across whole meshes, turned and scaled; and Bullet's
// rayTest, which meets the same triangles at the same distance to float rounding (its triangle
// test is another formula, so the last bits differ) (tests/platform/physics/fast/ray_index_test.cpp).
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarmac::physics_detail {

struct ColliderLink;
struct RayResult;

class TriangleGrid {
public:
    TriangleGrid(std::uint32_t layerBit, bool trigger) : layerBit_(layerBit), trigger_(trigger) {}

    std::uint32_t layerBit() const { return layerBit_; }
    bool trigger() const { return trigger_; }
    bool wanted(std::uint32_t mask, bool hitTriggers) const {
        return (layerBit_ & mask) != 0 && (hitTriggers || !trigger_);
    }

    // Adds one triangle (world space) of `link`'s mesh.
    void add(const ColliderLink& link, const btVector3& a, const btVector3& b, const btVector3& c);
    // Files the triangles added; call once after the last add.
    void build();

    // The nearest triangle along origin + t·unit, t in [0, reach]: shortens `reach` and fills
    // `best` when it finds one nearer. Allocates nothing.
    void cast(const btVector3& origin, const btVector3& unit, RayResult& best, btScalar& reach) const;

    // The heights the triangles of a cell (or block of cells) span, a little widened: a level
    // ray above the road passes them without a triangle test. Empty ones span nothing.
    struct Heights {
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        bool passedBy(btScalar lowY, btScalar highY) const { return highY < low || lowY > high; }
        void widen(const Heights& by) {
            low = std::min(low, by.low);
            high = std::max(high, by.high);
        }
    };

private:
    struct Triangle {
        float v0[3];
        float e1[3];  // v1 - v0
        float e2[3];  // v2 - v0
        std::uint32_t owner;
    };
    struct Span {
        int x0, x1, z0, z1;
        int columns() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
    };

    void footprint(const Triangle& t, btScalar& loX, btScalar& hiX, btScalar& loZ, btScalar& hiZ) const;
    Span span(const Triangle& t) const;
    // Whether the triangle, seen from above, meets column (x, z).
    bool covers(const Triangle& t, int x, int z) const;
    std::size_t cellIndex(int x, int z) const {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
    }
    void setColumnSize(btScalar size, btScalar hiX, btScalar hiZ);
    // Picks the column size and sets the grid's dimensions.
    void chooseColumnSize(btScalar hiX, btScalar hiZ);
    // The ray's start and direction, kept apart from the btVector3s so that they stay in
    // registers through the triangle tests.
    struct Ray {
        btScalar ox, oy, oz;
        btScalar ux, uy, uz;
    };
    void test(const Triangle& t, const Ray& ray, const btVector3& unit, RayResult& best, btScalar& reach) const;
    // Whether every block under the columns from (x0, z0) to (x1, z1), and a column beyond
    // on every side, lies wholly above or below the heights lowY to highY.
    bool blocksPassed(int x0, int z0, int x1, int z1, btScalar lowY, btScalar highY) const;
    // A ray from outside the grid: clipped to it, then walked.
    void castFromOutside(const btVector3& origin, const btVector3& unit, btScalar lowY, btScalar highY,
                         RayResult& best, btScalar& reach) const;
    // The walk from column (x, z) over the columns the ray crosses, up to tExit along it.
    void walk(const btVector3& origin, const btVector3& unit, btScalar lowY, btScalar highY, int x, int z,
              btScalar tExit, RayResult& best, btScalar& reach) const;
    std::uint32_t layerBit_;
    bool trigger_;
    std::vector<const ColliderLink*> owners_;
    std::vector<Triangle> triangles_;
    struct Wide {
        std::uint32_t triangle;
        btScalar lowY;
        btScalar highY;
    };
    std::vector<Wide> wide_;  // too big to file: tried by every ray that reaches their heights
    Heights wideHeights_;     // of them all
    // A cell: its heights, and its triangles refs_[first .. first + count).
    struct Cell {
        Heights heights;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> refs_;
    // The heights of square blocks of cells (see kBlockShift): a level ray over many columns is
    // done at once when all blocks about it are passed by.
    std::vector<Heights> blocks_;
    int blockColumns_ = 0;
    Heights cellHeights_;  // of all cells: a ray that passes them is done at once
    btScalar loX_ = 0;
    btScalar loZ_ = 0;
    btScalar cell_ = 1;
    btScalar inverseCell_ = 1;
    int columns_ = 0;  // along x
    int rows_ = 0;     // along z
    btScalar columnsEnd_ = 0;  // columns_ and rows_ as btScalar: the far edges in columns
    btScalar rowsEnd_ = 0;
};

}  // namespace tarmac::physics_detail
