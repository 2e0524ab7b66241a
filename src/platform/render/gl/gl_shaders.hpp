#pragma once
// The shader programs: scene surfaces (meshes, trails, particles, shadows; and a leaner one
// for plain lit surfaces), the sky gradient, and interface quads; with their uniform
// locations looked up once.
#include <optional>
#include <string>

#include "platform/render/gl/gl_objects.hpp"

namespace tarmac::render::gl {

struct SurfaceProgram {
    GlProgram program;
    GLint viewProjection = -1, uvScale = -1, useVertexColor = -1;
    GLint texture = -1, lit = -1, lightDirection = -1, lightColor = -1, ambient = -1;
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

// Attribute locations of the per-instance values of the surface program.
inline constexpr GLuint kInstanceModel = 4;         // four columns: 4..7
inline constexpr GLuint kInstanceNormalMatrix = 8;  // three columns: 8..10
inline constexpr GLuint kInstanceColor = 11;

struct Programs {
    SurfaceProgram surface;
    // Lit, opaque, one-sided and untextured surfaces: the same picture for less work (the
    // uniforms it does not use have location -1, which OpenGL ignores).
    SurfaceProgram plainSurface;
    // The plain surfaces again, lit per vertex (for the levels that ask for it).
    SurfaceProgram vertexLitSurface;
    SkyProgram sky;
    UiProgram ui;
};

// Compiles and links them all; nothing (with the compiler's message in `error`) on failure.
std::optional<Programs> buildPrograms(std::string& error);

}  // namespace tarmac::render::gl
