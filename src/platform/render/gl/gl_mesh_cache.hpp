#pragma once
// Meshes uploaded to the graphics card, by the mesh they came from. An entry is uploaded
// again when its mesh's version changes, and dropped once nobody holds the mesh any more.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/gl_objects.hpp"
#include "platform/render/mesh.hpp"

namespace tarmac::render::gl {

// Points the vertex array's attributes at a buffer of render::Vertex (bound as GL_ARRAY_BUFFER).
void setVertexLayout();

struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;
};

class MeshCache {
public:
    // The uploaded mesh, or nullptr for an empty or broken one (broken ones are never drawn).
    const GpuMesh* get(const std::shared_ptr<const Mesh>& mesh);
    // Drops entries whose meshes are gone; cheap enough to call once in a while.
    void sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        std::uint64_t version = 0;
        bool usable = false;
        GpuMesh gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

// Geometry rebuilt on the processor every pass (trails, particles, shadows): one buffer pair
// that grows as needed and is refilled each time.
class StreamMesh {
public:
    void upload(const Mesh& mesh);
    void bind() const { glBindVertexArray(gpu_.vao.id()); }

private:
    GpuMesh gpu_;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
};

}  // namespace tarmac::render::gl
