#pragma once
// Sets up rendering for a headless run: a NullRenderer as the engine's Renderer service and a
// NullDisplay as its Display service. (The window backend has its own, gl/gl_install.hpp.)
#include "platform/core/engine.hpp"
#include "platform/render/frame_plan.hpp"

namespace tarmac::render {

class Renderer;

// `planFrames` false skips working out the cameras' passes each frame and leaves the trails
// without points and the blob shadows unplaced (races run for their results only).
Renderer& installNullRenderer(Engine& engine, TargetSize screen = {1280, 720}, bool planFrames = true);

}  // namespace tarmac::render
