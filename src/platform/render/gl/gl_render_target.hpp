#pragma once
// An off-screen picture to draw into: a colour texture with a depth buffer, and optionally a
// multisampled pair that is drawn into and then resolved into the texture.
#include "platform/render/gl/gl_objects.hpp"

namespace tarmac::render::gl {

class RenderTarget {
public:
    // (Re)creates the buffers when the size or sample count changed; false when the driver
    // refused the set-up.
    bool ensure(int width, int height, int samples);
    // Frees the buffers (the next ensure makes them anew).
    void release() { *this = RenderTarget{}; }
    // Binds the framebuffer to draw into (the multisampled one when there is one).
    void bindForDrawing() const;
    // Copies the multisampled picture into the texture (nothing to do without one).
    void resolve() const;
    // Binds the resolved picture for reading (screenshots, the final copy to the window).
    void bindForReading() const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    GLuint colorTexture() const { return color_.id(); }

private:
    int width_ = 0, height_ = 0, samples_ = 0;
    GlFramebuffer fbo_;
    GlTexture color_;
    GlRenderbuffer depth_;
    GlFramebuffer msaaFbo_;
    GlRenderbuffer msaaColor_;
    GlRenderbuffer msaaDepth_;
};

}  // namespace tarmac::render::gl
