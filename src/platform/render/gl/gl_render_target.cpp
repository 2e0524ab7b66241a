/*
 * Builds and rebuilds the framebuffers behind an off-screen picture. ensure() must succeed before
 * the other methods are of use: it makes a single-sample framebuffer around the texture and, for
 * more than one sample, a second one to draw into. Drawing goes to the multisampled one if it
 * exists, resolve() then copies its colour into the texture, and reading uses the texture's
 * framebuffer.
 */
#include "platform/render/gl/gl_render_target.hpp"

#include <algorithm>

namespace tarmac::render::gl {

bool RenderTarget::ensure(int width, int height, int samples) {
    // A size of 0, as a collapsed window may give, becomes 1, since a framebuffer needs
    // attachments with an area.
    width = std::max(width, 1);
    height = std::max(height, 1);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Brings the request into what the driver offers: 8 with a limit of 4 gives 4, and 0 gives 1.
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    // fbo_ is empty before the first call and after a failure, so a failed set-up is tried again
    // even at the same size.
    if (fbo_ && width == width_ && height == height_ && samples == samples_) return true;
    width_ = width;
    height_ = height;
    samples_ = samples;

    fbo_ = makeFramebuffer();
    color_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, color_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    depth_ = makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // The old multisampled set goes in any case, or bindForDrawing() would still pick it after a
    // change to one sample.
    msaaFbo_.reset();
    msaaColor_.reset();
    msaaDepth_.reset();
    if (ok && samples > 1) {
        msaaFbo_ = makeFramebuffer();
        msaaColor_ = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        msaaDepth_ = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_.id());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_.id());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_.id());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Multisampling refused: draw straight into the texture instead.
            msaaFbo_.reset();
            msaaColor_.reset();
            msaaDepth_.reset();
            samples_ = 1;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // An empty fbo_ marks the failure for the next call.
    if (!ok) fbo_.reset();
    return ok;
}

void RenderTarget::bindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_.id() : fbo_.id()); }

void RenderTarget::resolve() const {
    if (!msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_.id());
    // A multisample resolve needs source and target rectangles of the same size. Depth is not
    // copied, so only the multisampled buffers hold it.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::bindForReading() const { glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.id()); }

}  // namespace tarmac::render::gl
