/*
 * Generates ready-made shapes as indexed meshes. Each maker computes positions, normals and
 * texture coordinates together, adds triangles in clockwise order as seen from the front, and
 * refreshes the bounds before returning. Boxes are put together from addFace, and cylinders and
 * cones share addCap for their flat ends. Vertices are repeated wherever a normal or a texture
 * coordinate has to jump, as at box edges, cap rims and the seam of a cylinder or sphere. Strips
 * can also be appended to an existing mesh, in which case the bounds are left to the caller.
 */
#include "platform/render/primitives.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace tarmac::render {

namespace {

// A quad facing `n`, centred on `center`, with half extents along `up` and along the right as
// seen from the front (cross(n, up)); corners listed clockwise from the bottom left.
void addFace(Mesh& mesh, Vec3 center, Vec3 n, Vec3 up, float halfWidth, float halfHeight) {
    // Both inputs must be unit length and perpendicular, or the face is skewed or scaled. For the
    // front of a box, n = (0, 0, -1) and up = (0, 1, 0) give right = (1, 0, 0).
    const Vec3 right = glm::cross(n, up);
    const Vec3 r = right * halfWidth, u = up * halfHeight;
    const std::uint32_t base = mesh.nextIndex();
    mesh.vertices.push_back({center - r - u, n, {0, 0}});
    mesh.vertices.push_back({center - r + u, n, {0, 1}});
    mesh.vertices.push_back({center + r + u, n, {1, 1}});
    mesh.vertices.push_back({center + r - u, n, {1, 0}});
    mesh.addQuad(base, base + 1, base + 2, base + 3);
}

// A ring of rim vertices at height y for a cap facing `n` (up or down), and its fan.
void addCap(Mesh& mesh, float radius, float y, int segments, bool facingUp) {
    const Vec3 n{0, facingUp ? 1.0f : -1.0f, 0};
    const std::uint32_t center = mesh.nextIndex();
    mesh.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    // The last rim vertex repeats the first, so the fan can use a + 1 without wrapping around: 24
    // segments make 26 vertices with the centre, and 24 triangles.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        mesh.vertices.push_back({{radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = center + 1 + static_cast<std::uint32_t>(i);
        // Angles grow counter-clockwise seen from above, so the upward cap takes them reversed.
        if (facingUp) mesh.addTriangle(center, a + 1, a);
        else mesh.addTriangle(center, a, a + 1);
    }
}

}  // namespace

Mesh makeBox(Vec3 size) {
    Mesh mesh;
    mesh.name = "Box";
    const Vec3 h = size * 0.5f;
    addFace(mesh, {0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.x, h.y);  // front (faces the default view)
    addFace(mesh, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    addFace(mesh, {-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.z, h.y);
    addFace(mesh, {h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.z, h.y);
    // Top and bottom take their up direction along z, because y is parallel to their normal and
    // would give a zero right vector. That is why their half height is h.z.
    addFace(mesh, {0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.x, h.z);
    addFace(mesh, {0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, h.x, h.z);
    mesh.recalculateBounds();
    return mesh;
}

Mesh makeCylinder(float radius, float height, int segments) {
    // Fewer than three sides would enclose no volume.
    segments = std::max(segments, 3);
    Mesh mesh;
    mesh.name = "Cylinder";
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Side: the seam vertex is doubled so that u runs 0..1 around.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = glm::two_pi<float>() * t;
        const Vec3 n{std::cos(a), 0, std::sin(a)};
        // Vertices go in pairs, bottom then top, so step i owns indices 2i and 2i + 1; the quads
        // below depend on this order.
        mesh.vertices.push_back({n * radius + Vec3{0, y0, 0}, n, {t, 0}});
        mesh.vertices.push_back({n * radius + Vec3{0, y1, 0}, n, {t, 1}});
    }
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<std::uint32_t>(2 * i);
        // Bottom, top, next top, next bottom: clockwise from outside. For i = 1 the indices are 2,
        // 3, 5, 4.
        mesh.addQuad(b, b + 1, b + 3, b + 2);
    }
    // The caps bring their own rim vertices, since their normals point along y while those of the
    // side point outwards; sharing them would round off the edge.
    addCap(mesh, radius, y1, segments, true);
    addCap(mesh, radius, y0, segments, false);
    mesh.recalculateBounds();
    return mesh;
}

Mesh makeCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh mesh;
    mesh.name = "Cone";
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    auto sideNormal = [&](float a) {
        // Perpendicular to the slanted side, which rises by height while it moves inwards by
        // radius. With radius 3 and height 4, the normal at angle 0 is (4, 3, 0) / 5 = (0.8, 0.6,
        // 0).
        return glm::normalize(Vec3{height * std::cos(a), radius, height * std::sin(a)});
    };
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const float a0 = glm::two_pi<float>() * t0, a1 = glm::two_pi<float>() * t1;
        const std::uint32_t base = mesh.nextIndex();
        mesh.vertices.push_back({{radius * std::cos(a0), y0, radius * std::sin(a0)}, sideNormal(a0), {t0, 0}});
        // The tip is split per segment so that each face keeps its own smooth normal.
        mesh.vertices.push_back({{0, y1, 0}, sideNormal((a0 + a1) * 0.5f), {(t0 + t1) * 0.5f, 1}});
        // Neighbouring segments each store this rim point, but with the same normal, so the
        // shading runs on smoothly across the joint.
        mesh.vertices.push_back({{radius * std::cos(a1), y0, radius * std::sin(a1)}, sideNormal(a1), {t1, 0}});
        mesh.addTriangle(base, base + 1, base + 2);
    }
    addCap(mesh, radius, y0, segments, false);
    mesh.recalculateBounds();
    return mesh;
}

Mesh makeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring both triangle tests below would fail and the sphere would have no faces.
    rings = std::max(rings, 2);
    Mesh mesh;
    mesh.name = "Sphere";
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        // Rows run from the bottom pole at -90 degrees to the top pole at +90 degrees, so v grows
        // upwards.
        const float lat = glm::pi<float>() * (v - 0.5f);
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float lon = glm::two_pi<float>() * u;
            const Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            // On a unit sphere the position is also the normal, so one vector serves both. Each
            // pole is stored segments + 1 times, with its own u per column.
            mesh.vertices.push_back({n * radius, n, {u, v}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            // Each row holds segments + 1 vertices because the seam is doubled. With 24 segments,
            // j = 1 and i = 2 give a = 27, b = 52, c = 53 and d = 28.
            const std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            const std::uint32_t b = a + row, c = b + 1, d = a + 1;
            // The triangles that would collapse into a pole are left out.
            if (j < rings - 1) mesh.addTriangle(a, b, c);
            // In the bottom row a and d are both the pole, and in the top row b and c are. The
            // default 24 by 16 sphere therefore has 720 triangles, not 768.
            if (j > 0) mesh.addTriangle(a, c, d);
        }
    }
    mesh.recalculateBounds();
    return mesh;
}

Mesh makePlane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    Mesh mesh;
    mesh.name = "Plane";
    // Vertices are stored column by column, z running fastest, which is what the index step of
    // cellsZ + 1 below relies on.
    for (int i = 0; i <= cellsX; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(cellsX);
        for (int j = 0; j <= cellsZ; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(cellsZ);
            mesh.vertices.push_back({{(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}});
        }
    }
    const auto column = static_cast<std::uint32_t>(cellsZ + 1);
    for (int i = 0; i < cellsX; ++i) {
        for (int j = 0; j < cellsZ; ++j) {
            const std::uint32_t a = static_cast<std::uint32_t>(i) * column + static_cast<std::uint32_t>(j);
            // Goes along z first and then x, which is clockwise from above and makes the plane
            // face up. With cellsZ = 1, the second cell uses 2, 3, 5, 4.
            mesh.addQuad(a, a + 1, a + 1 + column, a + column);
        }
    }
    mesh.recalculateBounds();
    return mesh;
}

// Does not refresh the bounds, so a caller that needs them must call recalculateBounds afterwards,
// as makeStrip does. With fewer than two points the mesh stays untouched, including its colour
// flag.
void appendStrip(Mesh& mesh, std::span<const StripPoint> points, float uvLength) {
    if (points.size() < 2) return;
    // A length of zero or less falls back to one texture repeat per unit of distance.
    const float vScale = uvLength > 0 ? 1.0f / uvLength : 1.0f;
    const std::uint32_t base = mesh.nextIndex();
    float distance = 0;
    // Used when the very first point already has no usable direction.
    Vec3 lastSide{1, 0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const StripPoint& p = points[i];
        if (i > 0) distance += glm::length(p.position - points[i - 1].position);
        // The direction spans both neighbours, so a corner is widened along the average of its two
        // legs. At either end the missing neighbour is replaced by the point itself.
        const Vec3 ahead = points[std::min(i + 1, points.size() - 1)].position;
        const Vec3 behind = points[i > 0 ? i - 1 : 0].position;
        // Right of the path as seen from the side the strip faces; kept from the previous
        // point where the path doubles back on itself or runs along the normal.
        Vec3 side = glm::cross(p.normal, ahead - behind);
        const float len = glm::length(side);
        side = len > 1e-6f ? side / len : lastSide;
        lastSide = side;
        const Vec3 half = side * (p.width * 0.5f);
        // Distance is summed along the path, so the texture does not stretch where points are
        // spaced unevenly: with uvLength 4, a point 10 units along gets v = 2.5.
        const float v = distance * vScale;
        mesh.vertices.push_back({p.position - half, p.normal, {0, v}, p.color});
        mesh.vertices.push_back({p.position + half, p.normal, {1, v}, p.color});
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const std::uint32_t l0 = base + static_cast<std::uint32_t>(2 * i);
        // Left, next left, next right, right: clockwise from the side the normal points to. Each
        // point owns two vertices, left at the even offset from base.
        mesh.addQuad(l0, l0 + 2, l0 + 3, l0 + 1);
    }
    // Applies to the whole mesh, so vertices that were there before the strip now show their
    // stored colours as well.
    mesh.hasVertexColors = true;
}

Mesh makeStrip(std::span<const StripPoint> points, float uvLength) {
    Mesh mesh;
    mesh.name = "Strip";
    appendStrip(mesh, points, uvLength);
    mesh.recalculateBounds();
    return mesh;
}

void paint(Mesh& mesh, Color color) {
    // Replaces the colours outright, alpha and per-point strip colours included; vertices added
    // later are not affected.
    for (Vertex& v : mesh.vertices) v.color = color;
    mesh.hasVertexColors = true;
}

}  // namespace tarmac::render
