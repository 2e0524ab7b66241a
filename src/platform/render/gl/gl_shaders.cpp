/*
 * Holds the GLSL sources as strings and turns them into the linked programs the renderer draws
 * with. Each vertex and fragment pair goes through link, which compiles both stages and hands back
 * an empty program with a message if a step fails. buildPrograms then asks every program for its
 * uniform locations once, so drawing needs no lookup by name. It has to run with an OpenGL context
 * current, and the attribute and uniform names in the sources must match the C++ side exactly.
 */
#include "platform/render/gl/gl_shaders.hpp"

#include <vector>

namespace tarmac::render::gl {

namespace {

// The instance attributes take locations 4 to 7 (a mat4 is four columns), 8 to 10 (a mat3 is
// three) and 11, which must agree with the kInstance constants in the header. With uUseVertexColor
// at 0 the mesh colour is replaced by white, so iColor alone tints the surface and a mesh without
// colours does not turn black. Normals leave here unnormalised, as interpolation would change
// their length anyway.
constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance (or one constant value for geometry built in world space).
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform float uUseVertexColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv * uUvScale;
    vColor = mix(vec4(1.0), aColor, uUseVertexColor) * iColor;
    gl_Position = uViewProjection * world;
}
)";

// A back face flips its normal, so a two-sided surface is lit from whichever side is seen. Fog
// rises linearly with distance: with a range of 50 to 250, a point 100 away gets (100 - 50) / 200
// = 0.25. The 1e-3 floor avoids a division by zero when both ends are equal, turning the fog into
// a near step. With that 0.25, an additive colour of 0.8 becomes 0.6.
constexpr const char* kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogAmount;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (uLit > 0.5) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    float distance = length(vWorld - uCameraPosition);
    float fog = uFogAmount * clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    // Added light fades to nothing in fog instead of to the fog colour.
    c.rgb = mix(mix(c.rgb, uFogColor, fog), c.rgb * (1.0 - fog), uAdditive);
    fragColor = c;
}
)";

// The same picture as the general fragment program for the surfaces most of a scene is made
// of (lit, opaque, one-sided, untextured): what is always 1 or 0 for them is left out, which
// makes the software rasteriser's per-pixel work about a quarter cheaper.
constexpr const char* kPlainSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogAmount;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    vec3 n = normalize(vNormal);
    c.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    float distance = length(vWorld - uCameraPosition);
    float fog = uFogAmount * clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, fog);
    fragColor = c;
}
)";

// The plain surfaces lit once per vertex (the low level): the pixels only interpolate the
// lit colour and add fog. On the flat-shaded low-poly surfaces of a scene the picture is
// nearly the same, for about half the rasteriser's per-pixel work.
constexpr const char* kVertexLitSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
uniform float uUseVertexColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(iNormalMatrix * aNormal);
    vec4 c = mix(vec4(1.0), aColor, uUseVertexColor) * iColor;
    c.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    vColor = c;
    gl_Position = uViewProjection * world;
}
)";

// Lighting arrives finished in vColor, so no normal is passed. Fog stays per pixel because
// distance and its clamp are not linear across a triangle; interpolated from the corners it would
// be visibly off on large ground pieces. Alpha passes through without fog.
constexpr const char* kVertexLitSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogAmount;
out vec4 fragColor;
void main() {
    float distance = length(vWorld - uCameraPosition);
    float fog = uFogAmount * clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

// Needs a draw of three vertices and no vertex buffer: indices 0, 1 and 2 give the corners
// (-1,-1), (3,-1) and (-1,3), whose triangle contains the whole viewport. The depth comes out as
// exactly 1, the usual clear value, so a strict less-than depth test would reject the sky.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    // One triangle that covers the viewport, on the far plane. On that plane the way back to
    // the world is linear across the screen, so the view direction can be interpolated.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised per pixel because the interpolated one has no fixed length. Above
// the horizon the square root makes the top colour come in quickly: h = 0.25 is already half way.
// Below it the ground colour is complete at h = -1/6, roughly ten degrees down.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float h = normalize(vDirection).y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h)) : mix(uHorizon, uGround, clamp(-h * 6.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

// Positions are in the units of uScreen with the origin at the top left, hence the flipped y. On
// an 800 by 600 screen the point (400, 150) becomes (0, 0.5).
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A white texture leaves the vertex colour as it is, so plain and textured quads can share this
// program.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns an empty shader on failure, which callers test for; error is written only then.
GlShader compile(GLenum stage, const char* source, std::string& error) {
    GlShader shader(glCreateShader(stage));
    glShaderSource(shader.id(), 1, &source, nullptr);
    glCompileShader(shader.id());
    GLint ok = 0;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader.id(), GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the closing zero. At least one zeroed character is kept, so
        // text.data() is a valid empty string even when the driver has no log.
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader.id(), static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = std::string("shader compile failed: ") + text.data();
        return {};
    }
    return shader;
}

// Stops at the first stage that fails, leaving that stage's message in error. The two shader
// objects are needed only until the link is done: the linked program keeps its own executable.
GlProgram link(const char* vertex, const char* fragment, std::string& error) {
    GlShader vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return {};
    GlShader fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) return {};
    GlProgram program(glCreateProgram());
    glAttachShader(program.id(), vs.id());
    glAttachShader(program.id(), fs.id());
    glLinkProgram(program.id());
    GLint ok = 0;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program.id(), static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = std::string("shader link failed: ") + text.data();
        return {};
    }
    return program;
}

}  // namespace

std::optional<Programs> buildPrograms(std::string& error) {
    Programs p;
    // All five are attempted even after a failure, so when several fail error holds the message of
    // the last one.
    p.surface.program = link(kSurfaceVertex, kSurfaceFragment, error);
    // Shares the general vertex stage; its vUv output is simply not read by this fragment stage,
    // which OpenGL allows.
    p.plainSurface.program = link(kSurfaceVertex, kPlainSurfaceFragment, error);
    p.vertexLitSurface.program = link(kVertexLitSurfaceVertex, kVertexLitSurfaceFragment, error);
    p.sky.program = link(kSkyVertex, kSkyFragment, error);
    p.ui.program = link(kUiVertex, kUiFragment, error);
    if (!p.surface.program || !p.plainSurface.program || !p.vertexLitSurface.program || !p.sky.program || !p.ui.program) return std::nullopt;

    // An unknown or misspelt name yields -1 without any error, so renaming a uniform in a source
    // means renaming it here too.
    auto at = [](const GlProgram& prog, const char* name) { return glGetUniformLocation(prog.id(), name); };
    // Locations belong to one linked program and may differ between the three, so each gets its
    // own lookup. Asking all of them for the same names lets one piece of drawing code set up
    // whichever is bound.
    for (SurfaceProgram* surface : {&p.surface, &p.plainSurface, &p.vertexLitSurface}) {
    SurfaceProgram& s = *surface;
    s.viewProjection = at(s.program, "uViewProjection");
    s.uvScale = at(s.program, "uUvScale");
    s.useVertexColor = at(s.program, "uUseVertexColor");
    s.texture = at(s.program, "uTexture");
    s.lit = at(s.program, "uLit");
    s.lightDirection = at(s.program, "uLightDirection");
    s.lightColor = at(s.program, "uLightColor");
    s.ambient = at(s.program, "uAmbient");
    s.cameraPosition = at(s.program, "uCameraPosition");
    s.fogColor = at(s.program, "uFogColor");
    s.fogRange = at(s.program, "uFogRange");
    s.fogAmount = at(s.program, "uFogAmount");
    s.additive = at(s.program, "uAdditive");
    }
    SkyProgram& k = p.sky;
    k.inverseViewProjection = at(k.program, "uInverseViewProjection");
    k.cameraPosition = at(k.program, "uCameraPosition");
    k.top = at(k.program, "uTop");
    k.horizon = at(k.program, "uHorizon");
    k.ground = at(k.program, "uGround");
    p.ui.screen = at(p.ui.program, "uScreen");
    p.ui.texture = at(p.ui.program, "uTexture");
    return p;
}

}  // namespace tarmac::render::gl
