#pragma once
// Sets up rendering in a window: opens it, and provides the GlRenderer as the engine's
// Renderer service and the window's Display service. Returns nullptr (the reason is in the
// log) when no window can be opened; a caller may then fall back to installNullRenderer.
#include "platform/core/engine.hpp"
#include "platform/render/gl/gl_window.hpp"
#include "platform/render/renderer.hpp"

namespace tarmac::render::gl {

Renderer* installGlRenderer(Engine& engine, const WindowOptions& options = {});

}  // namespace tarmac::render::gl
