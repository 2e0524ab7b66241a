/*
 * Moves mesh data into OpenGL buffers in two ways. The cache keeps one static upload per mesh and
 * refreshes it only when the lookup finds it stale, while the streaming mesh refills a single
 * growing buffer pair on every upload. Both use the same vertex layout and set up their vertex
 * array on first use. All of it needs a current OpenGL context.
 */
#include "platform/render/gl/gl_mesh_cache.hpp"

#include <cstddef>

namespace tarmac::render::gl {

void setVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // With a buffer bound, OpenGL reads the pointer argument as a byte offset into that buffer.
    auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, color)));
}

namespace {
void uploadInto(GpuMesh& gpu, const Mesh& mesh) {
    if (!gpu.vao) {
        gpu.vao = makeVertexArray();
        gpu.vertices = makeBuffer();
        gpu.indices = makeBuffer();
        glBindVertexArray(gpu.vao.id());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
        // Each attribute remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so the
        // vertex buffer must be bound first.
        setVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
    } else {
        glBindVertexArray(gpu.vao.id());
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the latter is bound again before the data is replaced.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Unbinding keeps later index buffer bindings from changing this vertex array.
    glBindVertexArray(0);
}
}  // namespace

const GpuMesh* MeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    // A new entry, a changed mesh, or a new mesh that took the memory of one that is gone.
    const bool stale = added || e.version != mesh->version || e.source.lock() != mesh;
    if (stale) {
        e.source = mesh;
        e.version = mesh->version;
        // The verdict is stored with the version, so a broken mesh is not checked again until it
        // changes.
        e.usable = !mesh->indices.empty() && mesh->valid();
        if (e.usable) uploadInto(e.gpu, *mesh);
    }
    return e.usable ? &e.gpu : nullptr;
}

void MeshCache::sweep() {
    // Erasing an entry ends the life of the GpuMesh that get returned for it, so such pointers
    // must not be kept across a sweep.
    std::erase_if(entries_, [](const auto& kv) { return kv.second.source.expired(); });
}

void StreamMesh::upload(const Mesh& mesh) {
    if (!gpu_.vao) {
        gpu_.vao = makeVertexArray();
        gpu_.vertices = makeBuffer();
        gpu_.indices = makeBuffer();
        glBindVertexArray(gpu_.vao.id());
        glBindBuffer(GL_ARRAY_BUFFER, gpu_.vertices.id());
        setVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_.indices.id());
    }
    glBindVertexArray(gpu_.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, gpu_.vertices.id());
    const std::size_t vBytes = mesh.vertices.size() * sizeof(Vertex);
    const std::size_t iBytes = mesh.indices.size() * sizeof(std::uint32_t);
    // Grows by doubling; a fresh store each time lets the driver keep drawing the old one.
    if (vBytes > vertexCapacity_) vertexCapacity_ = std::max(vBytes, vertexCapacity_ * 2);
    if (iBytes > indexCapacity_) indexCapacity_ = std::max(iBytes, indexCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    // Only the front of the store is filled, so a draw must take its index count from the mesh
    // just uploaded and not from the buffer's size.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), mesh.vertices.data());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), mesh.indices.data());
    glBindVertexArray(0);
}

}  // namespace tarmac::render::gl
