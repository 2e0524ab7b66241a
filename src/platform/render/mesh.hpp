#pragma once
// A triangle mesh: indexed vertices with normals, texture coordinates and optional vertex
// colours. Procedural primitives (primitives.hpp) and game code (a track builder) fill one and
// hand it out as std::shared_ptr<const Mesh>. Front faces wind clockwise as seen on screen.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace tarmac::render {

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
    Color color{1, 1, 1, 1};
};

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    float radius() const { return glm::length(max - min) * 0.5f; }
};

class Mesh {
public:
    static constexpr std::string_view kAssetType = "Mesh";

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    // False: the vertex colours are ignored (drawn as white).
    bool hasVertexColors = false;
    // Raise after changing a mesh that was drawn already, so that the renderer uploads it again.
    std::uint64_t version = 0;

    std::size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    // The index the next appended vertex will have.
    std::uint32_t nextIndex() const { return static_cast<std::uint32_t>(vertices.size()); }
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles a-b-c and a-c-d (corners in clockwise order as seen from the front).
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Appends `other`, moved by `offset`.
    void append(const Mesh& other, Vec3 offset = {0, 0, 0});

    // Smooth normals from the triangles (area weighted), for meshes built without normals.
    void recalculateNormals();
    // Call after changing positions; the primitives and append() keep it current.
    void recalculateBounds();
    // True when every index names a vertex and the index count is a multiple of three.
    bool valid() const;

private:
    Bounds bounds_;
};

}  // namespace tarmac::render
