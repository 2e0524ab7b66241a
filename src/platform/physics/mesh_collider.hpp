#pragma once
#include <memory>

#include "platform/physics/collider.hpp"
#include "platform/physics/triangle_mesh.hpp"

namespace tarmac {

// A static triangle mesh (track surfaces, walls). Rays hit its triangles from both sides.
// Only static meshes are supported: a mesh collider under a Rigidbody is left out of the
// body's shape (with a warning).
class MeshCollider : public Collider {
    TARMAC_COMPONENT(MeshCollider)

    static void describe(FieldList<MeshCollider>& f) {
        describeBase(f);
        f.field<&MeshCollider::mesh_>("mesh");
    }

    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);

    ColliderShape shape() const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace tarmac
