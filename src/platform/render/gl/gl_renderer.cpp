#include "platform/render/gl/gl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.hpp"
#include "platform/render/frame_clock.hpp"
#include "platform/render/gl/png_file.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::render::gl {

namespace {
// Takes the texture by value, so setting smooth changes only this copy.
GlTexture textureFrom(Texture t, bool smooth) {
    t.smooth = smooth;
    GlTexture tex = makeTexture();
    uploadTexture(tex.id(), t);
    return tex;
}
}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(std::shared_ptr<GlWindow> window, Log& log) {
    // A null window gives null without a log line; a shader failure is logged.
    if (!window) return nullptr;
    std::string error;
    auto programs = buildPrograms(error);
    if (!programs) {
        log.error("Renderer not started: " + error);
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(window), std::move(*programs), log));
}

GlRenderer::GlRenderer(std::shared_ptr<GlWindow> window, Programs programs, Log& log)
    : window_(std::move(window)),
      log_(log),
      programs_(std::move(programs)),
      // Sampled under every untextured surface: nearest filtering is the cheapest lookup.
      white_(textureFrom(makeSolidTexture(1, 1, {1, 1, 1, 1}), false)),
      disc_(textureFrom(makeSoftDiscTexture(64, {1, 1, 1, 1}), true)),
      scenePass_(programs_, meshes_, textures_, white_.id(), disc_.id()),
      uiPass_(programs_, textures_, white_.id()),
      warmUpVao_(makeVertexArray()) {
    glFrontFace(GL_CW);  // front faces wind clockwise on screen
    glCullFace(GL_BACK);
}

int GlRenderer::createRenderTexture(int width, int height) {
    const int id = Renderer::createRenderTexture(width, height);
    // One sample means drawing goes straight into the texture, so these targets need no resolve
    // before the UI or a material uses them.
    if (id >= 0 && !renderTextures_[id].ensure(width, height, 1)) {
        log_.warning("Render texture " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        // Undoes both halves, the map entry and the base class's id, so that a refused texture
        // leaves nothing behind.
        renderTextures_.erase(id);
        Renderer::releaseRenderTexture(id);
        return -1;
    }
    if (id >= 0) {
        // Clear until a camera draws into it.
        renderTextures_[id].bindForDrawing();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return id;
}

void GlRenderer::releaseRenderTexture(int id) {
    renderTextures_.erase(id);
    Renderer::releaseRenderTexture(id);
}

GLuint GlRenderer::renderTextureColor(int id) {
    const auto it = renderTextures_.find(id);
    // 0 is OpenGL's "no texture" and tells the caller that the id is unknown.
    return it == renderTextures_.end() ? 0 : it->second.colorTexture();
}

void GlRenderer::pollInput(Engine& engine) { publishScreenSize(engine); }

void GlRenderer::render(Engine& engine) {
    const double wallStart = wallSeconds(), cpuStart = threadCpuSeconds();
    countFrame();
    planFrame(engine);  // also while minimised: trails go on laying their marks
    stats_.prepareSeconds = wallSeconds() - wallStart;
    if (SDL_GetWindowFlags(window_->sdlWindow()) & SDL_WINDOW_MINIMIZED) return;
    const TargetSize size = screenSize();
    // Without multisampling the frame goes straight into the window: the copy of a whole
    // off-screen frame costs a software rasteriser more than any other single draw.
    direct_ = window_->drawsDirectly() && window_->multisampling() == 1;
    if (direct_) screen_.release();
    else if (!screen_.ensure(size.width, size.height, window_->multisampling())) {
        if (!reportedError_) log_.error("Renderer: the frame buffer could not be made");
        reportedError_ = true;
        return;
    }
    stats_.meshesDrawn = stats_.meshesCulled = stats_.drawCalls = stats_.triangles = stats_.stateChanges = 0;
    const QualityLevel& quality = qualityLevel(window_->qualityLevel());
    const Lighting lighting = lightingFor(contents_, quality);
    const float now = engine.time().time;

    // What no camera covers stays black; when the cameras clear every pixel themselves (a
    // split screen does), this clear would only cost time.
    if (!screenFullyCleared(passes_, size)) {
        bindScreen();
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, size.width, size.height);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (const CameraPass& pass : passes_) {
        if (pass.targetTexture >= 0) {
            auto it = renderTextures_.find(pass.targetTexture);
            if (it == renderTextures_.end()) continue;
            it->second.bindForDrawing();
        } else {
            bindScreen();
        }
        scenePass_.draw(pass, contents_, lighting, quality, now, stats_);
    }

    bindScreen();
    if (const auto* list = engine.service<ui::DrawList>())
        uiPass_.draw(*list, size, [this](int id) { return renderTextureColor(id); }, stats_);
    else stats_.uiQuads = 0;
    if (frameCounter_.shown) {
        overlay_.clear();
        frameCounter_.draw(overlay_, size);
        const int interfaceQuads = stats_.uiQuads;
        uiPass_.draw(overlay_, size, [](int) { return GLuint{0}; }, stats_);
        stats_.uiQuads += interfaceQuads;
    }

    present();
    frameSize_ = size;
    haveFrame_ = true;
    ++stats_.frames;
    if (stats_.frames % 600 == 0) {
        meshes_.sweep();
        textures_.sweep();
    }
    stats_.renderSeconds = wallSeconds() - wallStart;
    stats_.renderCpuSeconds = threadCpuSeconds() - cpuStart;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !reportedError_) {
        log_.error("OpenGL error " + std::to_string(error) + " while drawing a frame");
        reportedError_ = true;
    }
}

void GlRenderer::bindScreen() const {
    if (direct_) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    else screen_.bindForDrawing();
}

void GlRenderer::present() {
    if (direct_) {
        window_->swap();
        return;
    }
    screen_.resolve();
    screen_.bindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const TargetSize out = window_->drawableSize();
    const bool same = out.width == screen_.width() && out.height == screen_.height();
    glBlitFramebuffer(0, 0, screen_.width(), screen_.height(), 0, 0, out.width, out.height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    window_->swap();
}

std::optional<double> GlRenderer::measureFrameCost(int level) {
    // A quarter of the screen's pixels, for a quarter of the buffers' memory: the cost of
    // shading grows with the pixels, so four times this one is the screen's.
    const TargetSize size = screenSize();
    constexpr double kShare = 4;
    RenderTarget target;
    if (!target.ensure(std::max(size.width / 2, 1), std::max(size.height / 2, 1), qualityLevel(level).multisampling))
        return std::nullopt;
    // About as many shaded layers as a race view has where the road, the ground, the cars and
    // the sky overlap.
    constexpr int kLayers = 4, kRuns = 5;
    const SkyProgram& p = programs_.sky;
    const Mat4 identity(1);
    glUseProgram(p.program.id());
    glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(identity));
    glUniform3f(p.cameraPosition, 0, 0, 0);
    glUniform3f(p.top, 0.2f, 0.4f, 0.8f);
    glUniform3f(p.horizon, 0.7f, 0.8f, 0.9f);
    glUniform3f(p.ground, 0.3f, 0.3f, 0.3f);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glBindVertexArray(warmUpVao_.id());
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        const double start = wallSeconds();
        target.bindForDrawing();
        glViewport(0, 0, target.width(), target.height());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int layer = 0; layer < kLayers; ++layer) glDrawArrays(GL_TRIANGLES, 0, 3);
        target.resolve();
        glFinish();
        runs.push_back(wallSeconds() - start);
    }
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2] * kShare;
}

bool GlRenderer::saveScreenshot(const std::string& path) {
    if (!haveFrame_) {
        log_.warning("No frame drawn yet: screenshot " + path + " not written");
        return false;
    }
    // Drawn straight into the window, the last frame stays in its back buffer after the swap
    // (the copying swap of software and X11 drivers keeps it; the front buffer of those reads
    // back black).
    const int width = direct_ ? frameSize_.width : screen_.width();
    const int height = direct_ ? frameSize_.height : screen_.height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (direct_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    } else {
        screen_.bindForReading();
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (direct_) glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (!writePngBottomUp(path, width, height, pixels)) {
        log_.error("Screenshot " + path + " could not be written");
        return false;
    }
    log_.info("Screenshot written: " + path);
    return true;
}

}  // namespace tarmac::render::gl
