#pragma once
// The three shader programs: scene surfaces (meshes, trails, particles, shadows), the sky
// gradient, and interface quads; with their uniform locations looked up once.
#include <optional>
#include <string>

#include "platform/render/gl/gl_objects.hpp"

namespace tarmac::render::gl {

struct SurfaceProgram {
    GlProgram program;
    GLint model = -1, viewProjection = -1, normalMatrix = -1, uvScale = -1, useVertexColor = -1;
    GLint color = -1, texture = -1, lit = -1, lightDirection = -1, lightColor = -1, ambient = -1;
    GLint cameraPosition = -1, fogColor = -1, fogRange = -1, fogAmount = -1, additive = -1;
};

struct SkyProgram {
    GlProgram program;
    GLint inverseViewProjection = -1, cameraPosition = -1, top = -1, horizon = -1, ground = -1;
};

struct UiProgram {
    GlProgram program;
    GLint screen = -1, texture = -1;
};

struct Programs {
    SurfaceProgram surface;
    SkyProgram sky;
    UiProgram ui;
};

// Compiles and links all three; nothing (with the compiler's message in `error`) on failure.
std::optional<Programs> buildPrograms(std::string& error);

}  // namespace tarmac::render::gl
