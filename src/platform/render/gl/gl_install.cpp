/*
 * Opens the window before creating the renderer that draws into it. Renderer and display share the
 * window's ownership, and the engine receives neither service unless both steps succeed.
 */
#include "platform/render/gl/gl_install.hpp"

#include "platform/render/gl/gl_renderer.hpp"

namespace tarmac::render::gl {

Renderer* installGlRenderer(Engine& engine, const WindowOptions& options) {
    std::shared_ptr<GlWindow> window = GlWindow::open(options, engine.log());
    if (!window) return nullptr;
    auto renderer = GlRenderer::create(window, engine.log());
    if (!renderer) return nullptr;
    engine.provide<Display>(std::make_unique<GlDisplay>(window));
    return &engine.provide<Renderer>(std::move(renderer));
}

}  // namespace tarmac::render::gl
