// The kept leaves of a mesh against the mesh's own tree walk: for every query, the triangles
// handed on (part, index and vertices, bit for bit) and their order must be those that
// btBvhTriangleMeshShape::processAllTriangles reports, for boxes anywhere and boxes moving over
// steps, and shapes or trees the cache cannot stand in for must be passed to the shape itself.
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/fast/mesh_leaf_cache.hpp"

namespace tarmac::physics_detail {
namespace {

struct Reported {
    int partId;
    int triangleIndex;
    std::uint32_t bits[9];
    bool operator==(const Reported&) const = default;
};

// Records what it is handed, then scribbles over the triangle as a callback may.
struct Recorder final : btTriangleCallback {
    std::vector<Reported> seen;
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        Reported r{partId, triangleIndex, {}};
        for (int v = 0; v < 3; ++v)
            for (int k = 0; k < 3; ++k) r.bits[3 * v + k] = std::bit_cast<std::uint32_t>(triangle[v][k]);
        seen.push_back(r);
        triangle[0] = btVector3(1e6f, 1e6f, 1e6f);
    }
};

std::vector<Reported> bulletWalk(const btConcaveShape& shape, const btVector3& lo, const btVector3& hi) {
    Recorder r;
    shape.processAllTriangles(&r, lo, hi);
    return r.seen;
}

std::vector<Reported> cached(MeshLeafCache& cache, const btConcaveShape& shape, const btVector3& lo,
                             const btVector3& hi) {
    Recorder r;
    cache.processAllTriangles(shape, r, lo, hi);
    return r.seen;
}

// Two parts: a bumpy ground of 32 x 32 jittered cells (float vertices, 32-bit indices) and a
// wall of tall slivers along it (double vertices, 16-bit indices).
class Mesh {
public:
    Mesh() {
        std::uint32_t seed = 12345;
        const auto jitter = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
        };
        constexpr int kCells = 32;
        for (int i = 0; i <= kCells; ++i)
            for (int j = 0; j <= kCells; ++j) {
                const float x = -20 + 40.0f * i / kCells + 0.4f * jitter();
                const float z = -20 + 40.0f * j / kCells + 0.4f * jitter();
                groundVertices_.insert(groundVertices_.end(),
                                       {x, 0.5f * std::sin(0.7f * x) + 0.3f * std::cos(1.3f * z), z});
            }
        const auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (kCells + 1) + j); };
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j)
                groundIndices_.insert(groundIndices_.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j),
                                                             at(i, j + 1), at(i + 1, j + 1)});
        constexpr int kPosts = 60;
        for (int p = 0; p <= kPosts; ++p) {
            const double z = -20 + 40.0 * p / kPosts;
            wallVertices_.insert(wallVertices_.end(), {6.0, -1.0, z, 6.0 + 0.05 * (p % 3), 2.0, z});
        }
        for (int p = 0; p < kPosts; ++p) {
            const auto b = static_cast<unsigned short>(2 * p);
            wallIndices_.insert(wallIndices_.end(), {b, static_cast<unsigned short>(b + 1),
                                                     static_cast<unsigned short>(b + 2),
                                                     static_cast<unsigned short>(b + 2),
                                                     static_cast<unsigned short>(b + 1),
                                                     static_cast<unsigned short>(b + 3)});
        }

        btIndexedMesh ground;
        ground.m_numTriangles = static_cast<int>(groundIndices_.size() / 3);
        ground.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(groundIndices_.data());
        ground.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        ground.m_numVertices = static_cast<int>(groundVertices_.size() / 3);
        ground.m_vertexBase = reinterpret_cast<const unsigned char*>(groundVertices_.data());
        ground.m_vertexStride = 3 * sizeof(float);
        ground.m_indexType = PHY_INTEGER;
        ground.m_vertexType = PHY_FLOAT;
        array_.addIndexedMesh(ground, PHY_INTEGER);

        btIndexedMesh wall;
        wall.m_numTriangles = static_cast<int>(wallIndices_.size() / 3);
        wall.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(wallIndices_.data());
        wall.m_triangleIndexStride = 3 * sizeof(unsigned short);
        wall.m_numVertices = static_cast<int>(wallVertices_.size() / 3);
        wall.m_vertexBase = reinterpret_cast<const unsigned char*>(wallVertices_.data());
        wall.m_vertexStride = 3 * sizeof(double);
        wall.m_indexType = PHY_SHORT;
        wall.m_vertexType = PHY_DOUBLE;
        array_.addIndexedMesh(wall, PHY_SHORT);
    }

    btTriangleIndexVertexArray& array() { return array_; }
    int triangleCount() const { return static_cast<int>(groundIndices_.size() / 3 + wallIndices_.size() / 3); }

private:
    std::vector<float> groundVertices_;
    std::vector<std::uint32_t> groundIndices_;
    std::vector<double> wallVertices_;
    std::vector<unsigned short> wallIndices_;
    btTriangleIndexVertexArray array_;
};

class MeshLeafCacheTest : public ::testing::Test {
protected:
    Mesh mesh;
    btBvhTriangleMeshShape shape{&mesh.array(), true, true};
};

struct BoxCase {
    std::string name;
    btVector3 lo;
    btVector3 hi;
    bool kept;  // whether the cache is expected to serve it from kept leaves
};

TEST_F(MeshLeafCacheTest, HandsOnWhatTheWalkReportsForBoxesAnywhere) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<BoxCase> cases = {
        {"car on the ground", {-0.5f, -0.3f, -1}, {0.5f, 0.6f, 1}, true},
        {"across cell edges", {1.2f, -1, 3.7f}, {2.6f, 1, 5.1f}, true},
        {"against the wall", {5.5f, 0, -3}, {6.5f, 1, -1}, true},
        {"a point", {3.3f, 0.1f, -7.7f}, {3.3f, 0.1f, -7.7f}, true},
        {"flat and thin", {-10, 0.2f, -10}, {10, 0.2f, -9.9f}, true},
        {"above everything", {-1, 5, -1}, {1, 6, 1}, true},
        {"over a corner of the mesh", {19, -1, 19}, {25, 1, 25}, true},
        {"beyond the mesh (clamped)", {30, 30, 30}, {31, 31, 31}, true},
        {"inside out", {1, 1, 1}, {-1, -1, -1}, true},
        {"the whole mesh (too many leaves)", {-30, -5, -30}, {30, 5, 30}, false},
        {"without bounds", {-inf, -inf, -inf}, {inf, inf, inf}, false},
    };
    MeshLeafCache reused;  // one cache across the whole table: each box jumps far from the last
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Reported> expected = bulletWalk(shape, c.lo, c.hi);
        MeshLeafCache fresh;
        EXPECT_EQ(cached(fresh, shape, c.lo, c.hi), expected);
        EXPECT_EQ(fresh.counts().passedOn, c.kept ? 0 : 1);
        EXPECT_EQ(cached(reused, shape, c.lo, c.hi), expected);
    }
    EXPECT_LE(reused.keptLeaves(), MeshLeafCache::kMostLeaves);
}

TEST_F(MeshLeafCacheTest, ABoxWithNoNumberGoesToTheShape) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MeshLeafCache cache;
    const btVector3 lo(-1, -1, -1);
    const btVector3 hi(1, 1, 1);
    EXPECT_EQ(cached(cache, shape, lo, hi), bulletWalk(shape, lo, hi));
    EXPECT_EQ(cached(cache, shape, btVector3(nan, -1, -1), hi), bulletWalk(shape, btVector3(nan, -1, -1), hi));
    EXPECT_EQ(cache.counts().passedOn, 1);
    EXPECT_EQ(cached(cache, shape, lo, hi), bulletWalk(shape, lo, hi));
}

struct Motion {
    std::string name;
    btVector3 start;
    btVector3 half;
    btVector3 step;       // displacement per step
    float turn;           // how far the heading swings, per step, around y
    float bob;            // up and down amplitude
    int maxGathersPer100;  // at most this many walks of the tree per 100 steps
};

// A box driven over the mesh step by step: a car at cruising speed along a curve, one crawling
// and bobbing, one sliding along the wall, one jumping metres a step. The walk must be needed
// seldom, except for the jumping box.
TEST_F(MeshLeafCacheTest, HandsOnWhatTheWalkReportsForMovingBoxes) {
    const std::vector<Motion> motions = {
        {"cruising along a curve", {-15, 0, -15}, {0.5f, 0.3f, 0.6f}, {0.09f, 0, 0.05f}, 0.01f, 0.05f, 8},
        {"crawling and bobbing", {2, 0.2f, 2}, {0.25f, 0.1f, 0.5f}, {0.005f, 0, -0.01f}, 0.03f, 0.3f, 10},
        {"along the wall", {5.8f, 0.2f, -18}, {0.3f, 0.3f, 0.5f}, {0, 0, 0.08f}, 0, 0.02f, 8},
        {"far too fast", {-18, 0, -18}, {0.5f, 0.3f, 0.5f}, {1.7f, 0, 1.1f}, 0.2f, 0.1f, 50},
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.name);
        MeshLeafCache cache;
        btVector3 centre = m.start;
        float heading = 0;
        constexpr int kSteps = 400;
        for (int s = 0; s < kSteps; ++s) {
            heading += m.turn;
            const btVector3 step = m.step.rotate(btVector3(0, 1, 0), heading);
            centre += step;
            const btVector3 at = centre + btVector3(0, m.bob * std::sin(0.2f * s), 0);
            const btVector3 lo = at - m.half;
            const btVector3 hi = at + m.half;
            const std::vector<Reported> expected = bulletWalk(shape, lo, hi);
            ASSERT_EQ(cached(cache, shape, lo, hi), expected) << "step " << s;
        }
        EXPECT_EQ(cache.counts().queries, kSteps);
        EXPECT_EQ(cache.counts().passedOn, 0);
        EXPECT_LE(cache.counts().gathers, m.maxGathersPer100 * kSteps / 100);
    }
}

// Boxes jittering inside one loose box, their faces on the coordinates of the vertices near by or
// up to two quantizing steps beside them, where quantizing a corner one way or the other decides
// whether a leaf is met: the kept leaves must serve them all, and exactly.
TEST_F(MeshLeafCacheTest, HandsOnWhatTheWalkReportsForBoxesBesideVertexCoordinates) {
    std::vector<float> coordinates[3];
    Recorder near;
    shape.processAllTriangles(&near, btVector3(-1.5f, -2, -1.5f), btVector3(1.5f, 2, 1.5f));
    for (const Reported& r : near.seen)
        for (int v = 0; v < 3; ++v)
            for (int k = 0; k < 3; ++k) coordinates[k].push_back(std::bit_cast<float>(r.bits[3 * v + k]));
    ASSERT_GT(coordinates[0].size(), 30u);
    // About one quantizing step of the tree: its bounds (the mesh's, a metre wider each way)
    // over 65533.
    btVector3 meshMin;
    btVector3 meshMax;
    shape.getAabb(btTransform::getIdentity(), meshMin, meshMax);
    const btVector3 unit = (meshMax - meshMin + btVector3(2, 2, 2)) / 65533;

    std::uint32_t seed = 99;
    const auto pick = [&seed](std::size_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>(seed >> 8) % n;
    };
    const auto beside = [&](int k) {
        const float at = coordinates[k][pick(coordinates[k].size())];
        const int steps = static_cast<int>(pick(41)) - 20;  // -2 to 2 steps, in tenths
        return steps == 0 ? std::nextafter(at, pick(2) == 0 ? -1e9f : 1e9f) : at + 0.1f * steps * unit[k];
    };
    MeshLeafCache cache;
    const btVector3 centre(0.1f, 0.2f, -0.1f);
    cached(cache, shape, centre - btVector3(0.6f, 0.6f, 0.6f), centre + btVector3(0.6f, 0.6f, 0.6f));
    constexpr int kQueries = 3000;
    for (int q = 0; q < kQueries; ++q) {
        btVector3 lo;
        btVector3 hi;
        for (int k = 0; k < 3; ++k) {
            // Kept within reach of the centre so that most queries stay inside the loose box.
            const float a = std::clamp(beside(k), centre[k] - 0.7f, centre[k] + 0.7f);
            const float b = std::clamp(beside(k), centre[k] - 0.7f, centre[k] + 0.7f);
            lo[k] = std::min(a, b);
            hi[k] = std::max(a, b);
        }
        ASSERT_EQ(cached(cache, shape, lo, hi), bulletWalk(shape, lo, hi)) << "query " << q;
    }
    EXPECT_EQ(cache.counts().passedOn, 0);
    EXPECT_LT(cache.counts().gathers, kQueries / 10);
}

TEST_F(MeshLeafCacheTest, FollowsATreeBuiltAnew) {
    MeshLeafCache cache;
    const btVector3 lo(-2, -1, -2);
    const btVector3 hi(2, 1, 2);
    ASSERT_EQ(cached(cache, shape, lo, hi), bulletWalk(shape, lo, hi));
    // New scaling: the shape builds a new tree over the scaled vertices.
    shape.setLocalScaling(btVector3(1.5f, 1, 0.75f));
    EXPECT_EQ(cached(cache, shape, lo, hi), bulletWalk(shape, lo, hi));
    EXPECT_EQ(cache.counts().gathers, 2);
    // The same tree over again keeps serving.
    shape.setLocalScaling(btVector3(1, 1, 1));
    EXPECT_EQ(cached(cache, shape, lo, hi), bulletWalk(shape, lo, hi));
    EXPECT_EQ(cached(cache, shape, lo * 0.9f, hi * 0.9f), bulletWalk(shape, lo * 0.9f, hi * 0.9f));
    EXPECT_EQ(cache.counts().gathers, 3);
}

TEST_F(MeshLeafCacheTest, AnotherShapeOfTheSameMeshStartsAgain) {
    btBvhTriangleMeshShape other(&mesh.array(), true, true);
    MeshLeafCache cache;
    const btVector3 lo(-2, -1, -2);
    const btVector3 hi(2, 1, 2);
    EXPECT_EQ(cached(cache, shape, lo, hi), bulletWalk(shape, lo, hi));
    EXPECT_EQ(cached(cache, other, lo, hi), bulletWalk(other, lo, hi));
    EXPECT_EQ(cache.counts().gathers, 2);
    cache.clear();
    EXPECT_EQ(cache.keptLeaves(), 0u);
    EXPECT_EQ(cached(cache, shape, lo, hi), bulletWalk(shape, lo, hi));
    EXPECT_EQ(cache.counts().gathers, 3);
}

// Shapes the cache does not know how to stand in for: every query goes to the shape.
TEST_F(MeshLeafCacheTest, PassesOnWhatItCannotStandInFor) {
    btBvhTriangleMeshShape unquantized(&mesh.array(), false, true);
    btBvhTriangleMeshShape recursive(&mesh.array(), true, true);
    recursive.getOptimizedBvh()->setTraversalMode(btQuantizedBvh::TRAVERSAL_RECURSIVE);
    btScaledBvhTriangleMeshShape scaled(&shape, btVector3(2, 1, 2));
    const std::vector<std::pair<std::string, const btConcaveShape*>> shapes = {
        {"unquantized tree", &unquantized},
        {"recursive walk", &recursive},
        {"scaled shape", &scaled},
    };
    for (const auto& [name, s] : shapes) {
        SCOPED_TRACE(name);
        MeshLeafCache cache;
        for (int step = 0; step < 5; ++step) {
            const btVector3 lo(-1 + 0.1f * step, -1, -1);
            const btVector3 hi(1 + 0.1f * step, 1, 1);
            EXPECT_EQ(cached(cache, *s, lo, hi), bulletWalk(*s, lo, hi));
        }
        EXPECT_EQ(cache.counts().passedOn, 5);
        EXPECT_EQ(cache.counts().gathers, 0);
    }
}

TEST_F(MeshLeafCacheTest, MeshHasManyTrianglesAndTheWalkFindsSome) {
    // Guards the fixture: the comparisons above are only worth something on a real tree.
    EXPECT_GT(mesh.triangleCount(), 2000);
    EXPECT_GT(bulletWalk(shape, btVector3(-3, -1, -3), btVector3(3, 1, 3)).size(), 20u);
    EXPECT_FALSE(bulletWalk(shape, btVector3(5.5f, 0, -3), btVector3(6.5f, 1, -1)).empty());
}

}  // namespace
}  // namespace tarmac::physics_detail
