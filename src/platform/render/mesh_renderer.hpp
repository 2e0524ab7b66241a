#pragma once
// Draws a mesh at its object's transform, with a material asset or with its own values.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace tarmac::render {

class MeshRenderer : public Component {
    TARMAC_COMPONENT(MeshRenderer)

    std::shared_ptr<const Mesh> mesh;
    // When set, drawn with this shared material; otherwise with `materialValues`.
    std::shared_ptr<const Material> material;
    Material materialValues;

    const Material& activeMaterial() const { return material ? *material : materialValues; }
    // This renderer's own material for changing it (a tint, a fade): copies the shared one
    // into `materialValues` first, so that other renderers keep theirs.
    Material& ownMaterial();

    static void describe(FieldList<MeshRenderer>& f) {
        f.field<&MeshRenderer::mesh>("mesh");
        f.field<&MeshRenderer::material>("material");
        f.field<&MeshRenderer::materialValues>("materialValues");
    }
};

inline Material& MeshRenderer::ownMaterial() {
    if (material) {
        materialValues = *material;
        material.reset();
    }
    return materialValues;
}

}  // namespace tarmac::render
