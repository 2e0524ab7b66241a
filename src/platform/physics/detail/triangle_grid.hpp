#pragma once
// Every triangle of the static mesh colliders in world space, filed in a grid of square
// columns over the ground plane. Private to the physics layer.
//
// Most rays of a race are short and near vertical (wheels, skid marks, the surface under a
// car) or short and level (obstacle and contact rays): a column walk meets one to three
// columns and a handful of triangles, without the tree walks of a search tree per mesh.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace tarmac::physics_detail {

struct ColliderLink;
struct RayResult;

class TriangleGrid {
public:
    void clear();
    // Adds one triangle (world space) of `link`'s mesh.
    void add(const ColliderLink& link, const btVector3& a, const btVector3& b, const btVector3& c);
    // Files the triangles added since the last clear; call once after the last add.
    void build();
    bool empty() const { return triangles_.empty(); }

    // The nearest wanted triangle along origin + t·unit, t in [0, reach]: shortens `reach` and
    // fills `best` when it finds one nearer. Allocates nothing.
    void cast(const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers, RayResult& best,
              btScalar& reach) const;

private:
    struct Owner {
        const ColliderLink* link;
        std::uint32_t layerBit;
        bool trigger;
    };
    struct Triangle {
        btVector3 v0;
        btVector3 e1;  // v1 - v0
        btVector3 e2;  // v2 - v0
        std::uint32_t owner;
    };

    static void spanOf(const Triangle& t, int axis, btScalar& lo, btScalar& hi);
    void cellRange(const Triangle& t, int& x0, int& x1, int& z0, int& z1) const;
    void setColumnSize(btScalar size);
    // Picks the column size for the triangles and sets the grid's dimensions.
    btScalar chooseColumnSize(btScalar hiX, btScalar hiZ);
    void castCell(std::size_t cell, const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers,
                  RayResult& best, btScalar& reach) const;

    std::vector<Owner> owners_;
    std::vector<Triangle> triangles_;
    std::vector<std::uint32_t> cellStart_;  // triangles of cell i: refs_[cellStart_[i] .. cellStart_[i + 1])
    std::vector<std::uint32_t> refs_;
    btScalar loX_ = 0;
    btScalar loZ_ = 0;
    btScalar cell_ = 1;
    btScalar inverseCell_ = 1;
    int columns_ = 0;  // along x
    int rows_ = 0;     // along z
};

}  // namespace tarmac::physics_detail
