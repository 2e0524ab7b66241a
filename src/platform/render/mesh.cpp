/*
 * Builds and maintains indexed triangle geometry. Vertices go in first and triangles refer to them
 * by index, so appending a mesh has to shift its indices. Normals and bounds are derived from the
 * positions and do not follow direct edits by themselves.
 */
#include "platform/render/mesh.hpp"

#include <algorithm>

namespace tarmac::render {

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void Mesh::append(const Mesh& other, Vec3 offset) {
    // Taken before any vertex is added: with 4 vertices here, index 2 of the other mesh becomes 6.
    const std::uint32_t base = nextIndex();
    vertices.reserve(vertices.size() + other.vertices.size());
    for (Vertex v : other.vertices) {
        v.position += offset;
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    // One coloured part turns colours on for the whole mesh, so the stored colours of the
    // uncoloured part count too.
    hasVertexColors = hasVertexColors || other.hasVertexColors;
    recalculateBounds();
}

void Mesh::recalculateNormals() {
    std::vector<Vec3> sums(vertices.size(), Vec3{0, 0, 0});
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise winding in a left-handed world: this cross product points out of the front.
        const Vec3 n = glm::cross(vertices[b].position - vertices[a].position,
                                  vertices[c].position - vertices[a].position);
        // The cross product is left unnormalized: its length is twice the triangle's area, which
        // gives larger triangles more weight.
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float len = glm::length(sums[i]);
        // Vertices without a usable triangle have a zero sum and get straight up instead of a
        // division by zero.
        vertices[i].normal = len > 1e-12f ? sums[i] / len : Vec3{0, 1, 0};
    }
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex; starting from a zero box would always include the origin.
    Bounds b{vertices.front().position, vertices.front().position};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    bounds_ = b;
}

// An empty mesh counts as valid.
bool Mesh::valid() const {
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); });
}

}  // namespace tarmac::render
