#pragma once
// A static triangle mesh for mesh colliders. Colliders hold it through a shared pointer, so
// a track of thousands of triangles is neither copied when a template is cloned nor built
// twice into a search tree while one is alive.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace tarmac {

struct TriangleMesh {
    static constexpr std::string_view kAssetType = "CollisionMesh";

    std::vector<Vec3> vertices;
    // Three vertex indices per triangle.
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace tarmac
