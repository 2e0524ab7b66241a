#pragma once
// Fast path "ray_index": the ray cast's own search structure, in place of Bullet's rayTest (its
// broadphase's ray walk and its ray test of each object met, an iterative convex cast for the
// primitive shapes). Private to the physics layer.
//
// Static colliders (no body) never move once in the world. Meshes are filed triangle by
// triangle in ground-plane grids, one per layer (fast path "triangle_grid"; without it they are
// tried as Bullet tries them, through the mesh's own tree, among the other shapes); other
// shapes are kept in two lists, solids and triggers apart. All are built on the first cast (or
// step) after the static set changes. A ray looks only at the grids and lists of the layers it
// wants. Bodies are few and move every step: they are passed by their bounding spheres, then
// tested shape by shape. Boxes, spheres and capsules are met in closed form (ray_shapes.hpp).
//
// Checked against: a ray test of every triangle in double precision, the shapes' closed forms,
// the same shapes as static colliders and as a body's members, and Bullet's rayTest on the same
// world (tests/platform/physics/fast/ray_index_test.cpp). Not bit for bit: Bullet's convex cast
// stops within some millimetres of a primitive's surface (centimetres on a far box's edge) and
// its triangle test is another formula, so hit distances differ in their last bits or more,
// and with them every race that follows.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/fast/static_shapes.hpp"
#include "platform/physics/fast/triangle_grid.hpp"

namespace tarmac::physics_detail {

struct BodyState;
struct ColliderLink;

// Where a body is for the ray cast, kept in one flat list so that a ray passes the bodies it
// misses without touching them.
struct BodySphere {
    btVector3 center;  // the centre of mass, which the body's members are measured from
    btScalar radius = 0;
    std::uint32_t layers = 0;  // of its solid members; 0 while it is out of the world
    const BodyState* body = nullptr;
};

struct RayResult {
    const ColliderLink* link = nullptr;
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};  // world frame, not normalised
};

class RayIndex {
public:
    // `grid`: static meshes go in triangle grids, else among the other static shapes.
    explicit RayIndex(bool grid) : useGrid_(grid) {}

    // A body joined the world at the end of its list, or the one at `index` left it and the
    // last took its place: the same moves as the world's own list of bodies.
    void bodyJoined(const BodyState& body);
    void bodyLeft(std::size_t index);
    // The body's pose, members or place in the world changed.
    void bodyPlaced(const BodyState& body);
    // Whether a ray of `mask` has any body to look at: the wheel and wall rays of a race see
    // no car, and skip the pass over the bodies in one test.
    bool bodiesWanted(std::uint32_t mask, bool hitTriggers) const {
        return hitTriggers || (mask & bodyLayers_) != 0;
    }
    // Sorts now if they moved (the step calls it, like refresh).
    void refreshBodies() {
        if (!bodiesSorted_) sortBodies();
    }
    // The static colliders changed: rebuild before the next cast.
    void invalidate() { stale_ = true; }
    // Rebuilds now if the static colliders changed (the step calls it, so casts between steps
    // of a settled world find the index ready).
    void refresh(const std::vector<ColliderLink*>& links) {
        if (stale_) rebuild(links);
    }

    // The nearest wanted collider along origin + t·unit, t in [0, reach]. Allocates nothing
    // unless the static index must be rebuilt.
    bool cast(const std::vector<ColliderLink*>& links, const btVector3& origin, const btVector3& unit, btScalar reach,
              std::uint32_t mask, bool hitTriggers, RayResult& result);

private:
    void rebuild(const std::vector<ColliderLink*>& links);
    // Files a static mesh's triangles in the grid; false for any other shape.
    bool addTriangles(const ColliderLink& link);
    void castBodies(const btVector3& origin, const btVector3& unit, std::uint32_t mask, bool hitTriggers,
                    RayResult& best, btScalar& reach);
    void sortBodies();
    // Keeps the box about body `index`'s solid members, in its own frame; `always` measures it
    // even when its members look unchanged.
    void measureBody(std::size_t index, const BodySphere& sphere, bool always);

    bool useGrid_;
    std::vector<BodySphere> spheres_;  // spheres_[i] is where the world's body i is
    StaticShapes solids_;              // static colliders other than meshes
    StaticShapes triggers_;            // the same, trigger volumes
    std::vector<TriangleGrid> grids_;  // static meshes, a grid per layer, solid and trigger apart
    bool stale_ = true;
    // The bodies by the x of their centres, for a quick search along a ray; the z of the
    // centre rides along so that bodies beside the ray are passed over before their spheres
    // are read.
    struct SortedBody {
        btScalar x;  // of the centre, when sorted
        btScalar z;
        std::uint32_t index;
    };
    std::vector<SortedBody> byX_;
    struct SortedCentre {
        btScalar x;
        btScalar z;
    };
    std::vector<SortedCentre> sortedAt_;  // by body index
    btScalar widestBody_ = 0;
    // By body index: the box about the body's members in its own frame, which a ray that
    // passes its sphere (a ray from a car's own sensors) may still pass.
    struct LocalBox {
        btVector3 lo{0, 0, 0};
        btVector3 hi{0, 0, 0};
        // What it was measured from: members are added and removed through the compound
        // (which counts its revisions), and a new centre of mass moves them all.
        const btCompoundShape* compound = nullptr;
        int revision = -1;
        btVector3 firstMember{0, 0, 0};
    };
    std::vector<LocalBox> bodyBoxes_;
    // The layers of all bodies' solid members: exact after a sort, a superset in between.
    std::uint32_t bodyLayers_ = 0;
    bool bodiesSorted_ = false;
};

}  // namespace tarmac::physics_detail
