#pragma once
// Sets up rendering for a headless run: a NullRenderer as the engine's Renderer service and a
// NullDisplay as its Display service. (The window backend has its own, gl/gl_install.hpp.)
#include "platform/core/engine.hpp"
#include "platform/render/frame_plan.hpp"

namespace tarmac::render {

class Renderer;

Renderer& installNullRenderer(Engine& engine, TargetSize screen = {1280, 720});

}  // namespace tarmac::render
