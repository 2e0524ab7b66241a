#pragma once
// The triangles of a mesh near a box that moves a little each step, kept between steps so that
// the mesh's tree is not walked every step. Private to the physics layer.
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarmac::physics_detail {

// Stands in for mesh.processAllTriangles(&callback, boxMin, boxMax) on a btBvhTriangleMeshShape
// with a quantized tree walked without a stack (Bullet's default): the callback gets the same
// triangles, with the same part, index and vertices, in the same order.
//
// The leaves that a loose box around the query meets are gathered once, in the tree's order,
// each with its triangle fetched as the shape fetches it and with the common part of its own
// quantized box and its ancestors' boxes. The tree's walk reports a leaf exactly when the
// quantized query meets all of those boxes, that is, meets their common part; and a query whose
// quantized box lies inside the loose box's can only meet leaves that the loose box met. So while
// the query stays inside, the kept leaves whose common part it meets are the walk's leaves.
// Otherwise the leaves are gathered again around the query and where it is heading.
//
// Other shapes, other trees and a tree built anew (another tree, other bounds, another node
// array, vertex source or scaling) go to processAllTriangles, or start a new gathering.
// Vertices changed in place under the same tree (a partial refit) are not noticed.
class MeshLeafCache {
public:
    void processAllTriangles(const btConcaveShape& mesh, btTriangleCallback& callback, const btVector3& boxMin,
                             const btVector3& boxMax);

    // Frees what is kept; the next query gathers again.
    void clear();

    struct Counts {
        std::int64_t queries = 0;
        std::int64_t gathers = 0;   // walks of the tree that filled the cache
        std::int64_t passedOn = 0;  // queries handed to the shape itself
    };
    const Counts& counts() const { return counts_; }
    std::size_t keptLeaves() const { return boxes_.size(); }

    // The most leaves kept: a loose box meeting more is not kept, and the shape's own walk
    // serves for a while.
    static constexpr std::size_t kMostLeaves = 512;

    // A quantized box as eight 16-bit lanes (see KeptBox and queryLanes).
    struct alignas(16) Lanes {
        unsigned short lanes[8];
    };

private:
    struct QuantizedBox {
        unsigned short min[3];
        unsigned short max[3];
    };
    // A kept leaf's common box laid out for one saturating subtraction against the query's
    // lanes: its maxima, then 0xffff less its minima, each group ended by 0xffff.
    using KeptBox = Lanes;
    struct KeptTriangle {
        btVector3 vertices[3];
        int partId;
        int triangleIndex;
    };
    // What the kept leaves were taken from; a difference means they are stale.
    struct Source {
        const btConcaveShape* shape = nullptr;
        const btQuantizedBvh* tree = nullptr;
        const btStridingMeshInterface* vertices = nullptr;
        const void* nodes = nullptr;
        int nodeCount = 0;
        btVector3 scaling{0, 0, 0};
        btVector3 treeMin{0, 0, 0};
        btVector3 treeMax{0, 0, 0};
        btVector3 quantization{0, 0, 0};
    };

    static const btQuantizedBvh* usableTree(const btConcaveShape& mesh);
    static Source sourceOf(const btConcaveShape& mesh, const btQuantizedBvh& tree);
    static bool sameSource(const Source& a, const Source& b);
    bool stillFrom(const btConcaveShape& mesh) const;
    static Lanes queryLanes(const unsigned short* min, const unsigned short* max);
    static bool within(const Lanes& inner, const Lanes& outer);
    bool quantizeOnKeptTree(const btVector3& boxMin, const btVector3& boxMax, Lanes& query) const;
    void handOn(const Lanes& query, btTriangleCallback& callback) const;
    void forget();
    bool refill(const btQuantizedBvh& tree, const Source& source, const btVector3& boxMin, const btVector3& boxMax,
                const unsigned short* queryMin, const unsigned short* queryMax);
    bool gather(const btQuantizedBvh& tree, const btStridingMeshInterface& vertices);

    Counts counts_;
    Source source_;
    bool filled_ = false;
    // The loose box, quantized, as gathered with and as a query's lanes.
    QuantizedBox loose_{{0, 0, 0}, {0, 0, 0}};
    Lanes looseLanes_{};
    btVector3 lastMin_{0, 0, 0};  // the last query's lower corner, for its motion
    bool hasLast_ = false;
    int waitBeforeGathering_ = 0;  // queries left to hand on after the loose box met too many leaves
    std::vector<KeptBox> boxes_;
    std::vector<KeptTriangle> triangles_;
    std::vector<QuantizedBox> open_;  // the gathering walk's ancestors' common boxes
    std::vector<int> openEnd_;        // where each ancestor's subtree ends
};

}  // namespace tarmac::physics_detail
