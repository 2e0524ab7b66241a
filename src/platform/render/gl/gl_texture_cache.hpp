#pragma once
// Pictures uploaded to the graphics card: texture assets of meshes and the interface's images,
// each uploaded again when its version changes and dropped once nobody holds it.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/gl_objects.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::render::gl {

// Uploads a texture asset into `texture` (mipmapped when smooth).
void uploadTexture(GLuint texture, const Texture& source);

class TextureCache {
public:
    // 0 for a missing or broken texture.
    GLuint get(const std::shared_ptr<const Texture>& texture);
    GLuint get(const std::shared_ptr<const ui::UiImage>& image);
    void sweep();

private:
    template <class T>
    struct Entry {
        std::weak_ptr<const T> source;
        std::uint64_t version = 0;
        GlTexture gpu;
        bool usable = false;
    };
    std::unordered_map<const Texture*, Entry<Texture>> textures_;
    std::unordered_map<const ui::UiImage*, Entry<ui::UiImage>> images_;
};

}  // namespace tarmac::render::gl
