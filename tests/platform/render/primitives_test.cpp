/*
 * Verifies the mesh builders by inspecting the geometry they return, with no renderer involved. A
 * table of shapes feeds the parameterised tests, which check counts, bounds, normals, texture
 * coordinates and winding for each shape. Separate tests cover strips built from a list of points,
 * and the mesh operations that append, recalculate normals, validate and paint.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "platform/render/primitives.hpp"

namespace tarmac::render {
namespace {

// One row of the shape table. make is a function, so each test builds a fresh mesh. flat marks a
// shape with no inside, whose normals are compared with straight up instead of with the direction
// from the centre.
struct PrimitiveCase {
    const char* name;
    std::function<Mesh()> make;
    std::size_t vertices;
    std::size_t triangles;
    Vec3 boundsMin, boundsMax;
    bool flat = false;
};
// GoogleTest finds this overload through the argument's namespace and prints the short name
// instead of the raw bytes of the case.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class RenderPrimitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(RenderPrimitive, HasTheExpectedCountsAndBounds) {
    const PrimitiveCase& c = GetParam();
    const Mesh m = c.make();
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.triangleCount(), c.triangles);
    EXPECT_TRUE(m.valid());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.bounds().min[i], c.boundsMin[i], 1e-4) << "axis " << i;
        EXPECT_NEAR(m.bounds().max[i], c.boundsMax[i], 1e-4) << "axis " << i;
    }
}

TEST_P(RenderPrimitive, NormalsAreUnitAndUvsInRange) {
    const Mesh m = GetParam().make();
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.x, 1);
        EXPECT_GE(v.uv.y, 0);
        EXPECT_LE(v.uv.y, 1);
    }
}

// Front faces wind clockwise as seen on screen: in the left-handed world the cross product of
// the first two edges then points out of the front, the way the vertex normals point.
TEST_P(RenderPrimitive, TrianglesFaceTheirNormalsAndNoneIsDegenerate) {
    const Mesh m = GetParam().make();
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& c = m.vertices[m.indices[t + 2]];
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product's length is twice the triangle's area, so near zero means collapsed
        // corners. Such a triangle has no usable direction, so the test stops before the winding
        // check.
        ASSERT_GT(glm::length(n), 1e-7) << "triangle " << t / 3;
        // The sum is left unnormalised because only the sign of the dot product matters.
        const Vec3 avg = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(n, avg), 0) << "triangle " << t / 3 << " winds against its normals";
    }
}

TEST_P(RenderPrimitive, NormalsPointOutOfTheShape) {
    const PrimitiveCase& c = GetParam();
    const Mesh m = c.make();
    for (const Vertex& v : m.vertices) {
        if (c.flat) {
            EXPECT_NEAR(glm::dot(v.normal, Vec3{0, 1, 0}), 1, 1e-5);  // a plane faces up
            continue;
        }
        // A vertex at the centre gives no outward direction to compare with.
        if (glm::length(v.position) < 1e-5f) continue;
        // The shapes are centred on the origin, so an outward normal never points back towards it.
        // For the box corner (1, 2, 3) with normal +x the dot product is 1; a flipped normal would
        // give -1.
        EXPECT_GE(glm::dot(v.normal, v.position), -1e-5f);  // away from the centre
    }
}

// The counts are spelled out as sums. The box has 6 faces of 4 vertices, since corners are not
// shared between faces with different normals. The cone has 8 x 3 side vertices plus a cap of 10.
// The plane has 5 x 2 cells, so 6 x 3 grid points and two triangles per cell. The lambda at the
// end turns each name into part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RenderPrimitive,
    ::testing::Values(
        PrimitiveCase{"box", [] { return makeBox({2, 4, 6}); }, 24, 12, {-1, -2, -3}, {1, 2, 3}},
        // Side ring of (segments + 1) pairs, then two caps of a centre and (segments + 1) rim points.
        PrimitiveCase{"cylinder", [] { return makeCylinder(1, 2, 8); }, 18 + 2 * 10, 16 + 2 * 8, {-1, -1, -1}, {1, 1, 1}},
        PrimitiveCase{"cone", [] { return makeCone(1, 2, 8); }, 24 + 10, 8 + 8, {-1, -1, -1}, {1, 1, 1}},
        // (rings + 1) x (segments + 1) grid; the pole rows lose one triangle per cell.
        PrimitiveCase{"sphere", [] { return makeSphere(2, 8, 4); }, 5 * 9, 8 * 4 * 2 - 2 * 8, {-2, -2, -2}, {2, 2, 2}},
        PrimitiveCase{"plane", [] { return makePlane(10, 4, 5, 2); }, 6 * 3, 5 * 2 * 2, {-5, 0, -2}, {5, 0, 2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderPrimitive, TooFewSegmentsAreRaisedToAUsableShape) {
    const Mesh c = makeCylinder(1, 1, 0);
    // Zero segments are raised to 3: two triangles per segment for the side, and three for each of
    // the two caps, 12 in all.
    EXPECT_EQ(c.triangleCount(), 3u * 2 + 3u * 2);
    const Mesh s = makeSphere(1, 1, 1);
    EXPECT_TRUE(s.valid());
    EXPECT_GT(s.triangleCount(), 0u);
}

// Each point becomes a left and right vertex pair, so point i owns vertices 2i and 2i + 1. Three
// points give 6 vertices, and the two stretches between them give 4 triangles. Half the width goes
// to either side: width 2 puts the first pair at x = -1 and 1, and width 4 puts the last right
// vertex at x = 2.
TEST(RenderStrip, RunsThroughThePointsWithTheirWidth) {
    const std::vector<StripPoint> points{
        {{0, 0, 0}, {0, 1, 0}, 2, {1, 0, 0, 1}},
        {{0, 0, 5}, {0, 1, 0}, 2, {0, 1, 0, 1}},
        {{0, 0, 10}, {0, 1, 0}, 4, {0, 0, 1, 1}},
    };
    const Mesh m = makeStrip(points, 5);
    ASSERT_EQ(m.vertices.size(), 6u);
    ASSERT_EQ(m.triangleCount(), 4u);
    EXPECT_TRUE(m.hasVertexColors);
    // Along +z facing up, the right side is +x.
    EXPECT_NEAR(m.vertices[0].position.x, -1, 1e-5);
    EXPECT_NEAR(m.vertices[1].position.x, 1, 1e-5);
    EXPECT_NEAR(m.vertices[5].position.x, 2, 1e-5);
    EXPECT_NEAR(m.vertices[4].uv.y, 2, 1e-5);  // 10 m at 5 m per repeat
    EXPECT_EQ(m.vertices[2].color, (Color{0, 1, 0, 1}));
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vec3{0, 1, 0}), 0) << "strip triangles face up";
    }
}

// A strip needs a stretch between two points, so zero or one point gives an empty mesh rather than
// an error.
TEST(RenderStrip, NeedsTwoPoints) {
    EXPECT_TRUE(makeStrip({}).vertices.empty());
    const std::vector<StripPoint> one{{}};
    EXPECT_TRUE(makeStrip(one).indices.empty());
}

// The last three points coincide, so there is no direction between them to derive a side from. The
// pairs must still be 1 apart, the default width, which holds only if the previous side is reused.
TEST(RenderStrip, PointsOnTopOfEachOtherKeepTheLastSideInsteadOfCollapsing) {
    const std::vector<StripPoint> points{{{0, 0, 0}}, {{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}};
    const Mesh m = makeStrip(points);
    for (std::size_t i = 0; i < m.vertices.size(); i += 2)
        EXPECT_NEAR(glm::length(m.vertices[i + 1].position - m.vertices[i].position), 1, 1e-5) << i;
}

TEST(RenderMeshBuilding, AppendOffsetsIndicesAndPositions) {
    Mesh m = makeBox();
    const Mesh other = makeBox();
    m.append(other, {10, 0, 0});
    EXPECT_EQ(m.vertices.size(), 48u);
    EXPECT_TRUE(m.valid());
    EXPECT_NEAR(m.bounds().max.x, 10.5f, 1e-5);
    // A box has 36 indices and 24 vertices, so index 36 is the first appended one and must be
    // shifted by 24. Without the shift the second box would redraw the first.
    EXPECT_EQ(m.indices[36], 24u + other.indices[0]);
}

TEST(RenderMeshBuilding, RecalculatedNormalsFollowTheWinding) {
    Mesh m;
    m.vertices = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 1}}, {{1, 0, 0}}};
    // Zeroed first, so the upward normals below can only come from recalculateNormals. The first
    // two edges, +z and then +x with +z, have a cross product along +y.
    for (Vertex& v : m.vertices) v.normal = {0, 0, 0};
    m.addQuad(0, 1, 2, 3);
    m.recalculateNormals();
    for (const Vertex& v : m.vertices) EXPECT_NEAR(glm::dot(v.normal, Vec3{0, 1, 0}), 1, 1e-5);
}

TEST(RenderMeshBuilding, ValidityCatchesBadIndices) {
    Mesh m = makeBox();
    EXPECT_TRUE(m.valid());
    // One extra index makes 37, which is not a multiple of three. Two more make 39, a whole
    // triangle again, so the second failure comes from 999 alone, as the box has 24 vertices.
    m.indices.push_back(0);
    EXPECT_FALSE(m.valid());  // not a whole triangle
    m.indices.push_back(1);
    m.indices.push_back(999);
    EXPECT_FALSE(m.valid());  // names a missing vertex
}

TEST(RenderMeshBuilding, PaintColoursEveryVertex) {
    Mesh m = makeCone();
    EXPECT_FALSE(m.hasVertexColors);
    // Painting must also switch on hasVertexColors, which a fresh cone leaves off.
    paint(m, {1, 0, 0, 1});
    EXPECT_TRUE(m.hasVertexColors);
    for (const Vertex& v : m.vertices) EXPECT_EQ(v.color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace tarmac::render
