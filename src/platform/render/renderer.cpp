/*
 * Shared base of the rendering backends. It records render texture sizes under integer ids, and
 * planFrame turns the scene into camera passes that look those sizes up. Backends supply the
 * screen size, which is also copied to the interface.
 */
#include "platform/render/renderer.hpp"

#include "platform/core/time.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/frame_clock.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::render {

int Renderer::createRenderTexture(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return -1;
    // Ids count up and are not reused after a release, so a stale id finds no size instead of
    // another texture's.
    const int id = nextTexture_++;
    textures_[id] = {width, height};
    return id;
}

void Renderer::releaseRenderTexture(int id) { textures_.erase(id); }

std::optional<TargetSize> Renderer::renderTextureSize(int id) const {
    const auto it = textures_.find(id);
    if (it == textures_.end()) return std::nullopt;
    return it->second;
}

void Renderer::publishScreenSize(Engine& engine) const {
    if (auto* list = engine.service<ui::DrawList>()) {
        const TargetSize size = screenSize();
        list->screenWidth = size.width;
        list->screenHeight = size.height;
    }
}

void Renderer::planFrame(Engine& engine) {
    // Must come first: the loops and planCameras below read the contents_ it fills.
    gatherScene(engine.scene(), contents_);
    const float now = engine.time().time;
    for (TrailRenderer* trail : contents_.trails) trail->advance(now);
    const auto* ground = engine.service<GroundProbe>();
    for (BlobShadow* shadow : contents_.shadows) shadow->place(ground);
    planCameras(contents_.cameras, screenSize(), [this](int id) { return renderTextureSize(id); }, passes_);
    stats_.cameraPasses = static_cast<int>(passes_.size());
}

}  // namespace tarmac::render

namespace tarmac::render {

void Renderer::countFrame() {
    const double now = wallSeconds();
    // lastFrame_ starts at -1, so the first call only records the time; calls at 10.00 and 10.02
    // feed 0.02 seconds.
    if (lastFrame_ >= 0) frameCounter_.addFrame(now - lastFrame_);
    lastFrame_ = now;
}

}  // namespace tarmac::render
