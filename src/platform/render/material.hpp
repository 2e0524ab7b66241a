#pragma once
// How a surface is drawn: colour, texture, lit or unlit, and how it blends.
#include <memory>
#include <span>
#include <string_view>

#include "platform/core/field.hpp"
#include "platform/core/math.hpp"
#include "platform/render/texture.hpp"

namespace tarmac::render {

enum class BlendMode {
    Opaque,       // writes depth, no blending
    Transparent,  // alpha blended, drawn after the opaque surfaces, far to near
    Additive,     // added to what is behind (glows, sparks)
};
std::span<const EnumName> enumNames(BlendMode);

struct Material {
    static constexpr std::string_view kAssetType = "Material";

    Color color{1, 1, 1, 1};                 // multiplies the texture and the vertex colours
    std::shared_ptr<const Texture> texture;  // none: plain colour
    bool lit = true;                         // false: the colour as it is, no light or shade
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool fog = true;  // false: ignores the scene's fog (signs, sky objects)
    Vec2 uvScale{1, 1};

    // A material without light or shade, blended as given (effects, trails).
    static Material unlit(BlendMode blend) {
        Material m;
        m.lit = false;
        m.blend = blend;
        return m;
    }

    bool drawnTransparent() const { return blend != BlendMode::Opaque; }

    static void describe(FieldList<Material>& f) {
        f.field<&Material::color>("color");
        f.field<&Material::texture>("texture");
        f.field<&Material::lit>("lit");
        f.field<&Material::blend>("blend");
        f.field<&Material::doubleSided>("doubleSided");
        f.field<&Material::fog>("fog");
        f.field<&Material::uvScale>("uvScale");
    }
};

}  // namespace tarmac::render
