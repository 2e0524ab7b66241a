#pragma once
// The benchmark scene: a ground, a few hundred lit meshes, cars with blob shadows and skid
// trails, a dust cloud, two split-screen cameras, and a page of interface quads.
#include "platform/core/engine.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::render::bench {

struct TestScene {
    int meshes = 0;
};

// Fills the engine's scene and the draw list; `meshCount` props besides the ground.
TestScene buildTestScene(Engine& engine, ui::DrawList& drawList, int meshCount);
// Moves the cars a step, so that trails grow and shadows follow.
void moveCars(Engine& engine, float step);

}  // namespace tarmac::render::bench
