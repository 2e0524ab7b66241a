/*
 * Registers a NullDisplay and then a NullRenderer with the engine, both given the same screen
 * size, and returns the renderer as the service other code sees.
 */
#include "platform/render/install.hpp"

#include <memory>

#include "platform/render/display.hpp"
#include "platform/render/null_renderer.hpp"

namespace tarmac::render {

Renderer& installNullRenderer(Engine& engine, TargetSize screen, bool planFrames) {
    engine.provide<Display>(std::make_unique<NullDisplay>(
        NullDisplay().resolutions(), Resolution{screen.width, screen.height, 60}));
    return engine.provide<Renderer>(std::make_unique<NullRenderer>(screen, planFrames));
}

}  // namespace tarmac::render
