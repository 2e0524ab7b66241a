/*
 * Stands in for a graphics backend: pollInput takes over the display's size and passes it to the
 * interface, while render plans the frame and updates the counts without drawing.
 */
#include "platform/render/null_renderer.hpp"

#include "platform/render/display.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::render {

bool NullRenderer::saveScreenshot(const std::string& path) {
    // log_ is null until the first pollInput or render; before that the call fails silently.
    if (log_) log_->warning("No screenshot in a headless run: " + path + " was not written");
    return false;
}

void NullRenderer::pollInput(Engine& engine) {
    log_ = &engine.log();
    if (const auto* display = engine.service<Display>()) {
        const Resolution r = display->currentResolution();
        if (r.width > 0 && r.height > 0) screen_ = {r.width, r.height};
    }
    publishScreenSize(engine);
}

void NullRenderer::render(Engine& engine) {
    log_ = &engine.log();
    countFrame();
    if (planFrames_) planFrame(engine);
    if (const auto* list = engine.service<ui::DrawList>()) stats_.uiQuads = static_cast<int>(list->quads.size());
    ++stats_.frames;
}

}  // namespace tarmac::render
