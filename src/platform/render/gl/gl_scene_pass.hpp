#pragma once
// Draws one camera pass: clear, sky, opaque meshes, blob shadows, transparent meshes, trails
// and particles, into the framebuffer bound by the caller.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/frame_plan.hpp"
#include "platform/render/gl/gl_mesh_cache.hpp"
#include "platform/render/gl/gl_shaders.hpp"
#include "platform/render/gl/gl_texture_cache.hpp"
#include "platform/render/material.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/quality.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"

namespace tarmac::render::gl {

// Light and fog as a pass uses them.
struct Lighting {
    Vec3 direction{0, -1, 0};  // the way the light travels
    Vec3 color{1, 1, 1};
    Vec3 ambient{0.4f, 0.4f, 0.4f};
    bool fog = false;
    Vec3 fogColor{0.7f, 0.8f, 0.9f};
    float fogStart = 0, fogEnd = 1;
    Vec3 skyTop{0, 0, 1}, skyHorizon{1, 1, 1}, skyGround{0.3f, 0.3f, 0.3f};
};
Lighting lightingFor(const SceneContents& contents, const QualityLevel& quality);

class ScenePass {
public:
    ScenePass(const Programs& programs, MeshCache& meshes, TextureCache& textures, GLuint white, GLuint disc);

    void draw(const CameraPass& pass, const SceneContents& contents, const Lighting& lighting,
              const QualityLevel& quality, float now, RenderStats& stats);

private:
    struct EffectDraw {
        GLsizei first = 0, count = 0;
        const Material* material = nullptr;
        GLuint fallbackTexture = 0;  // drawn with when the material has no texture
        bool shadow = false;
    };
    void clear(const CameraPass& pass);
    void drawSky(const CameraPass& pass, const Lighting& lighting);
    void setFrameUniforms(const CameraPass& pass, const Lighting& lighting);
    // A mesh to draw, with what goes to the card per instance.
    struct Instance {
        Mat4 model{1};
        glm::mat3 normalMatrix{1};
        Color color{1, 1, 1, 1};
    };
    struct DrawItem {
        const GpuMesh* gpu = nullptr;
        const Material* material = nullptr;
        bool vertexColors = false;
        bool mirrored = false;
        float distance = 0;  // squared, from the camera
        float reach = 0;     // radius of its bounds in the world
        bool surrounds = false;  // the camera is within its bounds
        Instance instance;
    };
    void applyMaterial(const Material& material, bool vertexColors, GLuint fallbackTexture, RenderStats& stats);
    // What the surface program and the pipeline were last set to; none right after the
    // program was bound.
    struct MaterialState {
        Vec2 uvScale{1, 1};
        bool vertexColors = false, lit = true, fog = true, cull = true;
        BlendMode blend = BlendMode::Opaque;
        GLuint texture = 0;
        GLuint program = 0;
    };
    std::optional<MaterialState> current_;
    bool mirrored_ = false;
    void collect(const CameraPass& pass, const SceneContents& contents, RenderStats& stats);
    // Draws items [first, last) of the uploaded list, one instanced call per run of items
    // that share a mesh and a material state.
    void drawItems(std::size_t first, std::size_t last, RenderStats& stats);
    void pointInstances(std::size_t firstInstance);
    // A run of opaque items drawn by one call, and where it comes in the drawing order.
    struct Batch {
        std::size_t first = 0, last = 0;
        bool surrounds = false;
        float order = 0;  // squared distance of its nearest item, or the reach of its widest
    };
    void orderOpaqueBatches();
    void buildEffects(const CameraPass& pass, const SceneContents& contents, const QualityLevel& quality, float now);

    const Programs& programs_;
    MeshCache& meshes_;
    TextureCache& textures_;
    GLuint white_, disc_;
    GlVertexArray emptyVao_;
    Material shadowMaterial_;
    Lighting lighting_;
    bool vertexLighting_ = false;  // plain surfaces lit per vertex at this level

    // Reused every pass so that a frame allocates nothing once warmed up.
    std::vector<DrawItem> items_;  // the opaque ones, then the transparent ones
    std::size_t opaqueCount_ = 0;
    std::vector<Batch> batches_;  // of the opaque items, in drawing order
    std::vector<Instance> instances_;
    GlBuffer instanceBuffer_;
    std::size_t instanceCapacity_ = 0;
    std::vector<StripPoint> strip_;
    Mesh effects_;
    std::vector<EffectDraw> effectDraws_;
    StreamMesh stream_;
};

}  // namespace tarmac::render::gl
