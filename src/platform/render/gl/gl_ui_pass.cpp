/*
 * Turns a draw list into one vertex array and a short list of batches on the processor, then
 * uploads and draws them in a second step. The constructor records the vertex layout once; draw
 * reuses the buffers and grows them when a frame needs more. Programs and TextureCache are held by
 * reference and must outlive the pass. Output goes to whatever framebuffer is bound when draw is
 * called.
 */
#include "platform/render/gl/gl_ui_pass.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tarmac::render::gl {

UiPass::UiPass(const Programs& programs, TextureCache& textures, GLuint white)
    : programs_(programs), textures_(textures), white_(white) {
    vao_ = makeVertexArray();
    vertexBuffer_ = makeBuffer();
    indexBuffer_ = makeBuffer();
    // The vertex array must be bound first: it records the attribute pointers together with the
    // buffer bound at each call, and also the index buffer binding. That is why draw can fill the
    // index buffer without binding it again.
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    glBindVertexArray(0);
}

void UiPass::draw(const ui::DrawList& list, TargetSize screen, const RenderTextureLookup& renderTextures,
                  RenderStats& stats) {
    stats.uiQuads = 0;
    if (list.quads.empty()) return;
    vertices_.clear();
    batches_.clear();
    GLsizei quads = 0;
    for (const ui::UiQuad& q : list.quads) {
        ui::UiRect r, uv;
        // Invisible quads are dropped before the texture lookup, so they cause no upload here.
        if (q.color.w <= 0 || !clipQuad(q, r, uv)) continue;
        GLuint texture = white_;
        if (q.texture.image) {
            texture = textures_.get(q.texture.image);
        } else if (q.texture.renderTextureId >= 0) {
            texture = renderTextures ? renderTextures(q.texture.renderTextureId) : 0;
            // Render textures are stored bottom row first; interface coordinates run downwards.
            uv.y0 = 1 - uv.y0;
            uv.y1 = 1 - uv.y1;
        }
        if (!texture) continue;  // a picture that cannot be shown is left out, not drawn white
        // Corners go top left, bottom left, bottom right, top right; the index pattern below
        // depends on this order.
        vertices_.push_back({r.x0, r.y0, uv.x0, uv.y0, q.color});
        vertices_.push_back({r.x0, r.y1, uv.x0, uv.y1, q.color});
        vertices_.push_back({r.x1, r.y1, uv.x1, uv.y1, q.color});
        vertices_.push_back({r.x1, r.y0, uv.x1, uv.y0, q.color});
        // Only neighbours merge, which preserves the painting order. Textures A, A, B, A give
        // three batches, starting at quads 0, 2 and 3. `quads` counts the kept quads, not
        // positions in the list.
        if (!batches_.empty() && batches_.back().texture == texture) ++batches_.back().quadCount;
        else batches_.push_back({texture, quads, 1});
        ++quads;
    }
    stats.uiQuads = quads;
    if (quads == 0) return;

    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    const std::size_t bytes = vertices_.size() * sizeof(UiVertex);
    // Doubling avoids frequent growth: with a capacity of 1000 bytes, a need of 1200 gives 2000
    // and a need of 5000 gives 5000.
    if (bytes > vertexCapacity_) vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
    // Passing null gives the buffer new storage each time, so the driver need not wait for an
    // earlier draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    if (static_cast<std::size_t>(quads) > quadIndexCapacity_) {
        // The index pattern is the same for every quad: written once for the largest count.
        quadIndexCapacity_ = std::max<std::size_t>(static_cast<std::size_t>(quads), quadIndexCapacity_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(quadIndexCapacity_ * 6);
        for (std::uint32_t i = 0; i < quadIndexCapacity_; ++i) {
            // Two triangles per quad sharing a diagonal; quad 1 gives 4, 5, 6 and 4, 6, 7.
            const std::uint32_t b = i * 4;
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }

    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a factor of one so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(programs_.ui.program.id());
    glUniform2f(programs_.ui.screen, static_cast<float>(screen.width), static_cast<float>(screen.height));
    glUniform1i(programs_.ui.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The last argument is a byte offset into the index buffer: first quad 2 means 12 indices,
        // or 48 bytes.
        glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    glDisable(GL_BLEND);
    // The depth mask also governs glClear, so leaving it off would stop a later depth clear from
    // working. Depth test, culling and scissor stay disabled for whoever draws next.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace tarmac::render::gl
