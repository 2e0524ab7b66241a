#pragma once
// Draws the interface's quads over the frame: alpha blended, in painting order, each cut to
// its clip rectangle on the processor (exact for these axis-aligned quads, and it lets
// neighbouring quads of one texture share a draw call).
#include <functional>
#include <vector>

#include "platform/render/frame_plan.hpp"
#include "platform/render/gl/gl_shaders.hpp"
#include "platform/render/gl/gl_texture_cache.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/ui_clip.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::render::gl {

// The texture of a render texture id, or 0 when there is none.
using RenderTextureLookup = std::function<GLuint(int id)>;

class UiPass {
public:
    UiPass(const Programs& programs, TextureCache& textures, GLuint white);
    void draw(const ui::DrawList& list, TargetSize screen, const RenderTextureLookup& renderTextures, RenderStats& stats);

private:
    struct UiVertex {
        float x, y, u, v;
        Color color;
    };
    struct Batch {
        GLuint texture;
        GLsizei firstQuad, quadCount;
    };
    const Programs& programs_;
    TextureCache& textures_;
    GLuint white_;
    GlVertexArray vao_;
    GlBuffer vertexBuffer_, indexBuffer_;
    std::size_t vertexCapacity_ = 0;
    std::size_t quadIndexCapacity_ = 0;
    std::vector<UiVertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace tarmac::render::gl
