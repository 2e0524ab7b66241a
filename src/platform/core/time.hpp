#pragma once
#include <cstdint>

namespace tarmac {

// The frame and physics clocks, as components read them.
struct Time {
    // Duration of the current step: the frame's in frame hooks, the physics step's in
    // physics-step hooks. Scaled by timeScale.
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    // Game time (scaled) at this frame, or at this physics step inside physics-step hooks.
    float time = 0;
    float unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;
    float timeScale = 1;
    // A frame longer than this counts as this long, so a stall does not explode physics.
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxPhysicsStepsPerFrame = 8;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace tarmac
