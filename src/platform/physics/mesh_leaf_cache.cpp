#include "platform/physics/detail/mesh_leaf_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarmac::physics_detail {
namespace {

// How far the loose box reaches beyond the query on every side, for how many more queries of
// the query's last motion it reaches ahead, and at most how far ahead (a box that jumps gains
// nothing from a long loose box).
constexpr btScalar kSlack = 0.5f;
constexpr btScalar kQueriesAhead = 16;
constexpr btScalar kMostAhead = 2;
constexpr int kQueriesWithoutGathering = 32;

// Read access to the parts of the tree that Bullet keeps protected.
struct TreeView final : btQuantizedBvh {
    static const QuantizedNodeArray& nodes(const btQuantizedBvh& t) { return t.*(&TreeView::m_quantizedContiguousNodes); }
    static int nodeCount(const btQuantizedBvh& t) { return t.*(&TreeView::m_curNodeIndex); }
    static bool quantized(const btQuantizedBvh& t) { return t.*(&TreeView::m_useQuantization); }
    static btTraversalMode mode(const btQuantizedBvh& t) { return t.*(&TreeView::m_traversalMode); }
    static const btVector3& boundsMin(const btQuantizedBvh& t) { return t.*(&TreeView::m_bvhAabbMin); }
    static const btVector3& boundsMax(const btQuantizedBvh& t) { return t.*(&TreeView::m_bvhAabbMax); }
    static const btVector3& quantization(const btQuantizedBvh& t) { return t.*(&TreeView::m_bvhQuantization); }
};

// The shape's tree; Bullet's getter is not const but only reads.
const btQuantizedBvh* treeOf(const btBvhTriangleMeshShape& shape) {
    return const_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh();
}

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Compared as stored, so that a NaN matches itself.
bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

bool overlaps(const unsigned short* min1, const unsigned short* max1, const unsigned short* min2,
              const unsigned short* max2) {
    return testQuantizedAabbAgainstQuantizedAabb(min1, max1, min2, max2) != 0;
}

bool inside(const unsigned short* min, const unsigned short* max, const unsigned short* outerMin,
            const unsigned short* outerMax) {
    return min[0] >= outerMin[0] && min[1] >= outerMin[1] && min[2] >= outerMin[2] && max[0] <= outerMax[0] &&
           max[1] <= outerMax[1] && max[2] <= outerMax[2];
}

// The triangle of a leaf, fetched as btBvhTriangleMeshShape's node callback fetches it.
void fetchTriangle(const btStridingMeshInterface& mesh, int part, int triangleIndex, btVector3* triangle) {
    const unsigned char* vertexBase = nullptr;
    int vertexCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT;
    int stride = 0;
    const unsigned char* indexBase = nullptr;
    int indexStride = 0;
    int faceCount = 0;
    PHY_ScalarType indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, stride, &indexBase, indexStride,
                                          faceCount, indexType, part);
    const unsigned char* face = indexBase + triangleIndex * indexStride;
    const btVector3& scaling = mesh.getScaling();
    for (int j = 2; j >= 0; --j) {
        const int index = indexType == PHY_SHORT     ? reinterpret_cast<const unsigned short*>(face)[j]
                          : indexType == PHY_INTEGER ? static_cast<int>(reinterpret_cast<const unsigned int*>(face)[j])
                                                     : face[j];
        if (vertexType == PHY_FLOAT) {
            const auto* v = reinterpret_cast<const float*>(vertexBase + index * stride);
            triangle[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
        } else {
            const auto* v = reinterpret_cast<const double*>(vertexBase + index * stride);
            triangle[j] = btVector3(btScalar(v[0]) * scaling.getX(), btScalar(v[1]) * scaling.getY(),
                                    btScalar(v[2]) * scaling.getZ());
        }
    }
    mesh.unLockReadOnlyVertexBase(part);
}

}  // namespace

void MeshLeafCache::clear() {
    std::vector<KeptBox>().swap(boxes_);
    std::vector<KeptTriangle>().swap(triangles_);
    std::vector<QuantizedBox>().swap(open_);
    std::vector<int>().swap(openEnd_);
    forget();
    hasLast_ = false;
    waitBeforeGathering_ = 0;
    source_ = Source{};
}

void MeshLeafCache::forget() {
    filled_ = false;
    looseBoxMin_.setValue(1, 1, 1);
    looseBoxMax_.setValue(-1, -1, -1);
}

// The tree behind `mesh` when it is one the cache can stand in for, else null.
const btQuantizedBvh* MeshLeafCache::usableTree(const btConcaveShape& mesh) {
    if (mesh.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE || typeid(mesh) != typeid(btBvhTriangleMeshShape))
        return nullptr;
    const btQuantizedBvh* tree = treeOf(static_cast<const btBvhTriangleMeshShape&>(mesh));
    if (!tree || !TreeView::quantized(*tree) || TreeView::mode(*tree) != btQuantizedBvh::TRAVERSAL_STACKLESS)
        return nullptr;
    return tree;
}

MeshLeafCache::Source MeshLeafCache::sourceOf(const btConcaveShape& mesh, const btQuantizedBvh& tree) {
    const btStridingMeshInterface* vertices = static_cast<const btBvhTriangleMeshShape&>(mesh).getMeshInterface();
    const int nodeCount = TreeView::nodeCount(tree);
    const QuantizedNodeArray& nodes = TreeView::nodes(tree);
    return Source{&mesh,
                  &tree,
                  vertices,
                  nodes.size() > 0 ? &nodes[0] : nullptr,
                  nodeCount,
                  vertices->getScaling(),
                  TreeView::boundsMin(tree),
                  TreeView::boundsMax(tree),
                  TreeView::quantization(tree)};
}

bool MeshLeafCache::sameSource(const Source& a, const Source& b) {
    return a.shape == b.shape && a.tree == b.tree && a.vertices == b.vertices && a.nodes == b.nodes &&
           a.nodeCount == b.nodeCount && sameBits(a.scaling, b.scaling) && sameBits(a.treeMin, b.treeMin) &&
           sameBits(a.treeMax, b.treeMax) && sameBits(a.quantization, b.quantization);
}

// Whether the kept leaves still come from the tree `mesh` has now.
bool MeshLeafCache::stillFrom(const btConcaveShape& mesh) const {
    if (!filled_ || &mesh != source_.shape || mesh.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    const auto& shape = static_cast<const btBvhTriangleMeshShape&>(mesh);
    const btQuantizedBvh* tree = treeOf(shape);
    if (tree != source_.tree || shape.getMeshInterface() != source_.vertices) return false;
    const QuantizedNodeArray& nodes = TreeView::nodes(*tree);
    return TreeView::quantized(*tree) && TreeView::mode(*tree) == btQuantizedBvh::TRAVERSAL_STACKLESS &&
           TreeView::nodeCount(*tree) == source_.nodeCount && nodes.size() > 0 && &nodes[0] == source_.nodes &&
           sameBits(source_.vertices->getScaling(), source_.scaling) &&
           sameBits(TreeView::boundsMin(*tree), source_.treeMin) &&
           sameBits(TreeView::boundsMax(*tree), source_.treeMax) &&
           sameBits(TreeView::quantization(*tree), source_.quantization);
}

void MeshLeafCache::processAllTriangles(const btConcaveShape& mesh, btTriangleCallback& callback,
                                        const btVector3& boxMin, const btVector3& boxMax) {
    ++counts_.queries;
    // The query as the tree's walk quantizes it.
    unsigned short queryMin[3];
    unsigned short queryMax[3];

    // Within the loose box (a test that also fails for a box with no number in it) and on the
    // same tree, the kept leaves serve.
    if (boxMin.x() >= looseBoxMin_.x() && boxMin.y() >= looseBoxMin_.y() && boxMin.z() >= looseBoxMin_.z() &&
        boxMax.x() <= looseBoxMax_.x() && boxMax.y() <= looseBoxMax_.y() && boxMax.z() <= looseBoxMax_.z() &&
        stillFrom(mesh)) {
        source_.tree->quantizeWithClamp(queryMin, boxMin, 0);
        source_.tree->quantizeWithClamp(queryMax, boxMax, 1);
        if (inside(queryMin, queryMax, loose_.min, loose_.max)) {
            lastMin_ = boxMin;
            hasLast_ = true;
            handOn(queryMin, queryMax, callback);
            return;
        }
    }

    const btQuantizedBvh* tree = usableTree(mesh);
    if (!tree || !finite(boxMin) || !finite(boxMax)) {
        forget();
        hasLast_ = false;
        ++counts_.passedOn;
        mesh.processAllTriangles(&callback, boxMin, boxMax);
        return;
    }
    tree->quantizeWithClamp(queryMin, boxMin, 0);
    tree->quantizeWithClamp(queryMax, boxMax, 1);
    const Source source = sourceOf(mesh, *tree);
    if (!sameSource(source, source_)) {
        forget();
        hasLast_ = false;
    }
    bool ready = filled_ && inside(queryMin, queryMax, loose_.min, loose_.max);
    if (!ready) ready = refill(*tree, source, boxMin, boxMax, queryMin, queryMax);
    lastMin_ = boxMin;
    hasLast_ = true;
    if (!ready) {
        ++counts_.passedOn;
        mesh.processAllTriangles(&callback, boxMin, boxMax);
        return;
    }
    handOn(queryMin, queryMax, callback);
}

// The kept leaves that the quantized query meets, in the tree's order.
void MeshLeafCache::handOn(const unsigned short* queryMin, const unsigned short* queryMax,
                           btTriangleCallback& callback) const {
    const std::size_t count = boxes_.size();
#if defined(__SSE2__)
    // The query's minima against the leaves' maxima, and the leaves' minima against its maxima
    // (both turned round from 0xffff): no lane may be left over after a saturating subtraction.
    const __m128i query = _mm_setr_epi16(
        static_cast<short>(queryMin[0]), static_cast<short>(queryMin[1]), static_cast<short>(queryMin[2]), 0,
        static_cast<short>(0xffff - queryMax[0]), static_cast<short>(0xffff - queryMax[1]),
        static_cast<short>(0xffff - queryMax[2]), 0);
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t k = 0; k < count; ++k) {
        const __m128i box = _mm_load_si128(reinterpret_cast<const __m128i*>(boxes_[k].lanes));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(query, box), zero)) != 0xffff) continue;
#else
    for (std::size_t k = 0; k < count; ++k) {
        const unsigned short* lanes = boxes_[k].lanes;
        const unsigned short boxMin[3] = {static_cast<unsigned short>(0xffff - lanes[4]),
                                          static_cast<unsigned short>(0xffff - lanes[5]),
                                          static_cast<unsigned short>(0xffff - lanes[6])};
        if (!overlaps(queryMin, queryMax, boxMin, lanes)) continue;
#endif
        const KeptTriangle& leaf = triangles_[k];
        // The callback may write to the triangle; the kept one stays as fetched.
        btVector3 triangle[3] = {leaf.vertices[0], leaf.vertices[1], leaf.vertices[2]};
        callback.processTriangle(triangle, leaf.partId, leaf.triangleIndex);
    }
}

// A new loose box around the query, reaching ahead along its last motion, and its leaves.
bool MeshLeafCache::refill(const btQuantizedBvh& tree, const Source& source, const btVector3& boxMin,
                           const btVector3& boxMax, const unsigned short* queryMin, const unsigned short* queryMax) {
    forget();
    if (waitBeforeGathering_ > 0) {
        --waitBeforeGathering_;
        return false;
    }
    const btVector3 slack(kSlack, kSlack, kSlack);
    btVector3 ahead = hasLast_ ? (boxMin - lastMin_) * kQueriesAhead : btVector3(0, 0, 0);
    ahead.setMax(btVector3(-kMostAhead, -kMostAhead, -kMostAhead));
    ahead.setMin(btVector3(kMostAhead, kMostAhead, kMostAhead));
    btVector3 looseMin = boxMin - slack;
    btVector3 looseMax = boxMax + slack;
    looseMin.setMin(boxMin + ahead - slack);
    looseMax.setMax(boxMax + ahead + slack);
    tree.quantizeWithClamp(loose_.min, looseMin, 0);
    tree.quantizeWithClamp(loose_.max, looseMax, 1);
    // The query's own quantized box, should rounding have put it outside.
    for (int k = 0; k < 3; ++k) {
        loose_.min[k] = std::min(loose_.min[k], queryMin[k]);
        loose_.max[k] = std::max(loose_.max[k], queryMax[k]);
    }
    ++counts_.gathers;
    if (!gather(tree, *source.vertices)) {
        std::vector<KeptBox>().swap(boxes_);
        std::vector<KeptTriangle>().swap(triangles_);
        waitBeforeGathering_ = kQueriesWithoutGathering;
        return false;
    }
    source_ = source;
    filled_ = true;
    looseBoxMin_ = looseMin;
    looseBoxMax_ = looseMax;
    return true;
}

// The tree's own stackless walk with the loose box, keeping each leaf it reports with the
// common part of the boxes on its way down.
bool MeshLeafCache::gather(const btQuantizedBvh& tree, const btStridingMeshInterface& vertices) {
    boxes_.clear();
    triangles_.clear();
    open_.clear();
    openEnd_.clear();
    const QuantizedNodeArray& nodes = TreeView::nodes(tree);
    const int end = TreeView::nodeCount(tree);
    if (end > nodes.size()) return false;
    const QuantizedBox everything{{0, 0, 0}, {0xffff, 0xffff, 0xffff}};
    int i = 0;
    while (i < end) {
        while (!openEnd_.empty() && i >= openEnd_.back()) {
            openEnd_.pop_back();
            open_.pop_back();
        }
        const btQuantizedBvhNode& node = nodes[i];
        const bool meets = overlaps(loose_.min, loose_.max, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
        if (!meets && !node.isLeafNode()) {
            const int escape = node.getEscapeIndex();
            if (escape <= 0) return false;
            i += escape;
            continue;
        }
        if (meets) {
            const QuantizedBox& above = open_.empty() ? everything : open_.back();
            QuantizedBox common;
            for (int k = 0; k < 3; ++k) {
                common.min[k] = std::max(above.min[k], node.m_quantizedAabbMin[k]);
                common.max[k] = std::min(above.max[k], node.m_quantizedAabbMax[k]);
            }
            if (node.isLeafNode()) {
                if (boxes_.size() == kMostLeaves) return false;
                KeptTriangle& leaf = triangles_.emplace_back();
                leaf.partId = node.getPartId();
                leaf.triangleIndex = node.getTriangleIndex();
                fetchTriangle(vertices, leaf.partId, leaf.triangleIndex, leaf.vertices);
                KeptBox& box = boxes_.emplace_back();
                for (int k = 0; k < 3; ++k) {
                    box.lanes[k] = common.max[k];
                    box.lanes[4 + k] = static_cast<unsigned short>(0xffff - common.min[k]);
                }
                box.lanes[3] = 0xffff;
                box.lanes[7] = 0xffff;
            } else {
                const int escape = node.getEscapeIndex();
                if (escape <= 0) return false;
                open_.push_back(common);
                openEnd_.push_back(i + escape);
            }
        }
        ++i;
    }
    return true;
}

}  // namespace tarmac::physics_detail
