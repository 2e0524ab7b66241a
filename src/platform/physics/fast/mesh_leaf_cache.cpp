#include "platform/physics/fast/mesh_leaf_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
constexpr btScalar kSlack = 0.3f;
constexpr btScalar kQueriesAhead = 32;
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
bool sameBits(const btVector3& a, const btVector3& b) {
    std::uint64_t x[2];
    std::uint64_t y[2];
    static_assert(sizeof(x) == sizeof(a.m_floats));
    std::memcpy(x, a.m_floats, sizeof(x));
    std::memcpy(y, b.m_floats, sizeof(y));
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

bool overlaps(const unsigned short* min1, const unsigned short* max1, const unsigned short* min2,
              const unsigned short* max2) {
    return testQuantizedAabbAgainstQuantizedAabb(min1, max1, min2, max2) != 0;
}

}  // namespace

// The query's quantized corners laid out as a kept box's counterpart: its minima, 0, then 0xffff
// less its maxima, 0.
MeshLeafCache::Lanes MeshLeafCache::queryLanes(const unsigned short* min, const unsigned short* max) {
    MeshLeafCache::Lanes q{};
    for (int k = 0; k < 3; ++k) {
        q.lanes[k] = min[k];
        q.lanes[4 + k] = static_cast<unsigned short>(0xffff - max[k]);
    }
    return q;
}

namespace {

#if defined(__SSE2__)
// The tree's quantizeWithClamp of both corners, four lanes at a time: the same operations on the
// same numbers (clamp to the bounds, subtract the lower bound, multiply, and for the upper
// corner add one; then truncate and clear or set the lowest bit), so the same integers. Only
// for corners without NaN, whose clamp the scalar and the packed forms agree on.
__m128i quantizedLanes(const btQuantizedBvh& tree, const btVector3& lo, const btVector3& hi) {
    const __m128 boundsMin = _mm_loadu_ps(TreeView::boundsMin(tree).m_floats);
    const __m128 boundsMax = _mm_loadu_ps(TreeView::boundsMax(tree).m_floats);
    const __m128 scale = _mm_loadu_ps(TreeView::quantization(tree).m_floats);
    const __m128 a = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(lo.m_floats), boundsMin), boundsMax);
    const __m128 b = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(hi.m_floats), boundsMin), boundsMax);
    const __m128i minima = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(a, boundsMin), scale));
    const __m128i maxima = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(b, boundsMin), scale), _mm_set1_ps(1)));
    const __m128i xyz = _mm_setr_epi32(0xffff, 0xffff, 0xffff, 0);
    const __m128i low = _mm_and_si128(minima, _mm_setr_epi32(0xfffe, 0xfffe, 0xfffe, 0));
    const __m128i high = _mm_and_si128(_mm_xor_si128(_mm_or_si128(maxima, _mm_set1_epi32(1)), xyz), xyz);
    // To 16 bits without saturating: shift into the signed range, pack, shift back.
    const __m128i bias32 = _mm_set1_epi32(0x8000);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(low, bias32), _mm_sub_epi32(high, bias32));
    return _mm_add_epi16(packed, _mm_set1_epi16(static_cast<short>(0x8000)));
}
#endif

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

void MeshLeafCache::forget() { filled_ = false; }

// The tree behind `mesh` when it is one the cache can stand in for, else null.
const btQuantizedBvh* MeshLeafCache::usableTree(const btConcaveShape& mesh) {
    if (mesh.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE || typeid(mesh) != typeid(btBvhTriangleMeshShape))
        return nullptr;
    const btQuantizedBvh* tree = treeOf(static_cast<const btBvhTriangleMeshShape&>(mesh));
    if (!tree || !TreeView::quantized(*tree) || TreeView::mode(*tree) != btQuantizedBvh::TRAVERSAL_STACKLESS ||
        !finite(TreeView::boundsMin(*tree)) || !finite(TreeView::boundsMax(*tree)) ||
        !finite(TreeView::quantization(*tree)))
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

// Whether every lane of `inner` is at least that of `outer`: for a query's lanes and the loose
// box's, whether the query's quantized box lies inside the loose one's.
bool MeshLeafCache::within(const Lanes& inner, const Lanes& outer) {
#if defined(__SSE2__)
    const __m128i i = _mm_load_si128(reinterpret_cast<const __m128i*>(inner.lanes));
    const __m128i o = _mm_load_si128(reinterpret_cast<const __m128i*>(outer.lanes));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(o, i), _mm_setzero_si128())) == 0xffff;
#else
    for (int k = 0; k < 8; ++k)
        if (inner.lanes[k] < outer.lanes[k]) return false;
    return true;
#endif
}

// The query's lanes on the kept tree, unless a corner has no number in it.
bool MeshLeafCache::quantizeOnKeptTree(const btVector3& boxMin, const btVector3& boxMax, Lanes& query) const {
#if defined(__SSE2__)
    const __m128 ordered = _mm_cmpord_ps(_mm_loadu_ps(boxMin.m_floats), _mm_loadu_ps(boxMax.m_floats));
    if ((_mm_movemask_ps(ordered) & 7) != 7) return false;
    _mm_store_si128(reinterpret_cast<__m128i*>(query.lanes), quantizedLanes(*source_.tree, boxMin, boxMax));
#else
    if (!finite(boxMin) || !finite(boxMax)) return false;
    unsigned short min[3];
    unsigned short max[3];
    source_.tree->quantizeWithClamp(min, boxMin, 0);
    source_.tree->quantizeWithClamp(max, boxMax, 1);
    query = queryLanes(min, max);
#endif
    return true;
}

void MeshLeafCache::processAllTriangles(const btConcaveShape& mesh, btTriangleCallback& callback,
                                        const btVector3& boxMin, const btVector3& boxMax) {
    ++counts_.queries;
    // The query as the tree's walk quantizes it: inside the loose box on the same tree, the kept
    // leaves serve.
    Lanes query;
    if (stillFrom(mesh) && quantizeOnKeptTree(boxMin, boxMax, query) && within(query, looseLanes_)) {
        lastMin_ = boxMin;
        hasLast_ = true;
        handOn(query, callback);
        return;
    }

    const btQuantizedBvh* tree = usableTree(mesh);
    if (!tree || !finite(boxMin) || !finite(boxMax)) {
        forget();
        hasLast_ = false;
        ++counts_.passedOn;
        mesh.processAllTriangles(&callback, boxMin, boxMax);
        return;
    }
    unsigned short queryMin[3];
    unsigned short queryMax[3];
    tree->quantizeWithClamp(queryMin, boxMin, 0);
    tree->quantizeWithClamp(queryMax, boxMax, 1);
    query = queryLanes(queryMin, queryMax);
    const Source source = sourceOf(mesh, *tree);
    if (!sameSource(source, source_)) {
        forget();
        hasLast_ = false;
    }
    bool ready = filled_ && within(query, looseLanes_);
    if (!ready) ready = refill(*tree, source, boxMin, boxMax, queryMin, queryMax);
    lastMin_ = boxMin;
    hasLast_ = true;
    if (!ready) {
        ++counts_.passedOn;
        mesh.processAllTriangles(&callback, boxMin, boxMax);
        return;
    }
    handOn(query, callback);
}

// The kept leaves that the quantized query meets, in the tree's order.
void MeshLeafCache::handOn(const Lanes& query, btTriangleCallback& callback) const {
    const std::size_t count = boxes_.size();
#if defined(__SSE2__)
    // The query's minima against the leaves' maxima, and the leaves' minima against its maxima
    // (both turned round from 0xffff): no lane may be left over after a saturating subtraction.
    const __m128i q = _mm_load_si128(reinterpret_cast<const __m128i*>(query.lanes));
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t k = 0; k < count; ++k) {
        const __m128i box = _mm_load_si128(reinterpret_cast<const __m128i*>(boxes_[k].lanes));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(q, box), zero)) != 0xffff) continue;
#else
    const unsigned short queryMin[3] = {query.lanes[0], query.lanes[1], query.lanes[2]};
    const unsigned short queryMax[3] = {static_cast<unsigned short>(0xffff - query.lanes[4]),
                                        static_cast<unsigned short>(0xffff - query.lanes[5]),
                                        static_cast<unsigned short>(0xffff - query.lanes[6])};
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
    // As a query's lanes: the loose box's minima, then 0xffff less its maxima.
    looseLanes_ = queryLanes(loose_.min, loose_.max);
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
