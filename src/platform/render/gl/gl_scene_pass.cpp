/*
 * Draws one camera's view of a scene into the framebuffer that is bound, with light, fog and sky
 * values worked out from the scene and the quality level. Each draw clears the viewport, culls and
 * sorts the meshes into an instance buffer, then draws opaque batches, the sky if the camera asks
 * for it, shadows, transparent meshes, and last trails and particles. Opaque surfaces come first
 * because their depth hides what lies behind them in the later steps. A cached material state
 * spares repeated driver calls, so whatever changes the program, blending or culling outside it
 * must correct or reset it.
 */
#include "platform/render/gl/gl_scene_pass.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_clock.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/trail_renderer.hpp"

namespace tarmac::render::gl {

// Without a light only a slanting direction is set, and colour and ambient stay as Lighting
// initialises them; without a settings component a default RenderSettings supplies fog and sky.
// The quality level scales both fog distances: at 0.5, fog from 40 to 100 becomes 20 to 50.
Lighting lightingFor(const SceneContents& contents, const QualityLevel& quality) {
    Lighting l;
    if (const Light* light = contents.light) {
        l.direction = glm::normalize(light->transform().forward());
        l.color = Vec3(light->color) * light->intensity;
        l.ambient = Vec3(light->ambientColor);
    } else {
        l.direction = glm::normalize(Vec3{0.3f, -1, 0.5f});
    }
    const RenderSettings defaults;
    const RenderSettings& s = contents.settings ? *contents.settings : defaults;
    l.fog = s.fog;
    l.fogColor = Vec3(s.fogColor);
    l.fogStart = s.fogStartDistance * quality.fogDistanceScale;
    // The end stays at least 0.01 beyond the start, so the range never has zero or negative width:
    // start and end both 50 at scale 1 give 50 to 50.01.
    l.fogEnd = std::max(s.fogEndDistance * quality.fogDistanceScale, l.fogStart + 0.01f);
    l.skyTop = Vec3(s.skyTopColor);
    l.skyHorizon = Vec3(s.skyHorizonColor);
    l.skyGround = Vec3(s.skyGroundColor);
    return l;
}

// The core profile needs a vertex array bound for every draw, even one without vertex data, so the
// sky gets an empty one. All shadows share one black material; their differing opacities go into
// the vertex colours.
ScenePass::ScenePass(const Programs& programs, MeshCache& meshes, TextureCache& textures, GLuint white, GLuint disc)
    : programs_(programs), meshes_(meshes), textures_(textures), white_(white), disc_(disc), emptyVao_(makeVertexArray()) {
    shadowMaterial_ = Material::unlit(BlendMode::Transparent);
    shadowMaterial_.color = {0, 0, 0, 1};
}

void ScenePass::clear(const CameraPass& pass) {
    const Camera& cam = *pass.camera;
    const PixelRect& v = pass.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    // The scissor keeps clears inside the viewport (the other half of a split screen stays).
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    // glClear obeys the write masks: with depth writes still off from a transparent draw, the old
    // depth would stay and hide the new picture.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield bits = 0;
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox: bits = GL_DEPTH_BUFFER_BIT; break;  // the sky covers every pixel left
    case CameraClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z, cam.backgroundColor.w);
        bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
    // The colours already on the target stay, so this camera draws over what an earlier pass left
    // there.
    case CameraClearFlags::Depth: bits = GL_DEPTH_BUFFER_BIT; break;
    case CameraClearFlags::Nothing: break;
    }
    if (bits) glClear(bits);
}

void ScenePass::drawSky(const CameraPass& pass, const Lighting& lighting) {
    const SkyProgram& p = programs_.sky;
    glUseProgram(p.program.id());
    const Mat4 inverse = glm::inverse(pass.viewProjection);
    glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(pass.position));
    glUniform3fv(p.top, 1, glm::value_ptr(lighting.skyTop));
    glUniform3fv(p.horizon, 1, glm::value_ptr(lighting.skyHorizon));
    glUniform3fv(p.ground, 1, glm::value_ptr(lighting.skyGround));
    // Drawn after the opaque surfaces on the far plane: only pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal is needed here: a sky at the far plane has the same depth as the cleared
    // buffer, and a strict less-than would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// Uniform values are stored per program, and applyMaterial may pick any of these three for a
// material, so all of them are filled before the first mesh. Whether fog applies is not set here,
// since it also depends on the material.
void ScenePass::setFrameUniforms(const CameraPass& pass, const Lighting& l) {
    for (const SurfaceProgram* program : {&programs_.plainSurface, &programs_.vertexLitSurface, &programs_.surface}) {
        const SurfaceProgram& p = *program;
        glUseProgram(p.program.id());
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(pass.position));
        glUniform3fv(p.lightDirection, 1, glm::value_ptr(l.direction));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(l.color));
        glUniform3fv(p.ambient, 1, glm::value_ptr(l.ambient));
        glUniform3fv(p.fogColor, 1, glm::value_ptr(l.fogColor));
        glUniform2f(p.fogRange, l.fogStart, l.fogEnd);
        // The sampler reads texture unit 0, and the unit made active below is the one
        // applyMaterial's glBindTexture calls act on.
        glUniform1i(p.texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    // The sky pass between changed the program, blending and culling behind the cache's back.
    current_.reset();
}

// Compares the wanted state with `current_` and sends the differences. `fallbackTexture` stands in
// when the material has no texture or the cache returns 0 for it: white for meshes and trails, the
// soft disc for shadows and particles. A call that changes anything counts as one state change,
// however many settings it touches.
void ScenePass::applyMaterial(const Material& m, bool vertexColors, GLuint fallbackTexture, RenderStats& stats) {
    // Only what differs from the last draw goes to the driver: each change costs it a
    // validation of the whole pipeline state.
    const GLuint tex = m.texture ? textures_.get(m.texture) : 0;
    // The narrower programs serve only lit, opaque, single-sided surfaces without a texture. A
    // disc fallback rules them out too, because the disc has to be sampled.
    const bool plain = m.lit && m.blend == BlendMode::Opaque && !m.doubleSided && !tex && fallbackTexture == white_;
    const SurfaceProgram& p = !plain ? programs_.surface : vertexLighting_ ? programs_.vertexLitSurface : programs_.plainSurface;
    MaterialState next;
    next.program = p.program.id();
    next.uvScale = m.uvScale;
    next.vertexColors = vertexColors;
    next.lit = m.lit;
    next.fog = m.fog && lighting_.fog;
    next.blend = m.blend;
    next.texture = tex ? tex : fallbackTexture;
    next.cull = !m.doubleSided;
    // Uniforms belong to a program: after a switch all of them are set anew.
    const bool first = !current_ || current_->program != next.program;
    const MaterialState was = first ? MaterialState{} : *current_;
    if (first) glUseProgram(next.program);
    bool changed = first;
    if (first || was.uvScale != next.uvScale) glUniform2fv(p.uvScale, 1, glm::value_ptr(next.uvScale)), changed = true;
    if (first || was.vertexColors != next.vertexColors)
        glUniform1f(p.useVertexColor, next.vertexColors ? 1.0f : 0.0f), changed = true;
    if (first || was.lit != next.lit) glUniform1f(p.lit, next.lit ? 1.0f : 0.0f), changed = true;
    if (first || was.fog != next.fog) glUniform1f(p.fogAmount, next.fog ? 1.0f : 0.0f), changed = true;
    // Blending and depth writes change together: blended surfaces are tested against depth but
    // don't write it, so they can't hide other blended surfaces drawn after them.
    if (first || was.blend != next.blend) {
        glUniform1f(p.additive, next.blend == BlendMode::Additive ? 1.0f : 0.0f);
        switch (next.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up properly: a source alpha of 0.5
            // over a target alpha of 0 leaves 0.5, where GL_SRC_ALPHA for both would leave 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Colour is added in proportion to the source alpha, while the target's own alpha
            // stays as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        }
        changed = true;
    }
    if (first || was.texture != next.texture) glBindTexture(GL_TEXTURE_2D, next.texture), changed = true;
    if (first || was.cull != next.cull) {
        if (next.cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        changed = true;
    }
    if (changed) ++stats.stateChanges;
    current_ = next;
}

namespace {

// Items that may share one instanced draw call: the same mesh and material state (the
// colour goes per instance).
auto batchKey(const auto& item) {
    const Material& m = *item.material;
    // The language promises no consistent order for unrelated pointers under `<`; as integers they
    // sort properly, which the grouping in collect relies on.
    auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    // `mirrored` is part of the key because the front-face winding can't change within a draw
    // call. A new material field that affects drawing belongs here too, or items that differ in it
    // would be drawn with the first one's value.
    return std::make_tuple(address(item.gpu), address(m.texture.get()), item.vertexColors, item.mirrored, m.lit,
                           m.blend, m.doubleSided, m.fog, m.uvScale.x, m.uvScale.y);
}

// Items that may share one instanced draw call: the same mesh and material state (the
// colour goes per instance).
bool sameBatch(const auto& a, const auto& b) { return batchKey(a) == batchKey(b); }

}  // namespace

// Fills `items_`, `batches_` and the instance buffer for this pass. The items hold plain pointers
// to materials and uploaded meshes, so they are good only while those stay put during the draw.
void ScenePass::collect(const CameraPass& pass, const SceneContents& contents, RenderStats& stats) {
    items_.clear();
    const Frustum frustum = Frustum::fromViewProjection(pass.viewProjection);
    const LayerMask mask = pass.camera->cullingMask;
    std::size_t transparent = 0;
    for (const MeshRenderer* r : contents.meshes) {
        if (!r->mesh || !mask.contains(r->object().layer())) continue;
        const Mat4 model = r->transform().localToWorld();
        const Bounds& b = r->mesh->bounds();
        const Vec3 center = Vec3(model * Vec4(b.center(), 1));
        // The largest axis scale is used for the bounding sphere, so uneven scaling doesn't cull a
        // mesh too early: a radius of 2 under scales 1, 2 and 3 is tested as 6.
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        if (!frustum.intersectsSphere(center, b.radius() * scale)) {
            ++stats.meshesCulled;
            continue;
        }
        // Asked for only after the layer and frustum tests, so a mesh that stays out of view costs
        // no upload.
        const GpuMesh* gpu = meshes_.get(r->mesh);
        if (!gpu) continue;
        DrawItem item;
        item.gpu = gpu;
        item.material = &r->activeMaterial();
        item.vertexColors = r->mesh->hasVertexColors;
        const glm::mat3 linear(model);
        // A mirrored transform turns the winding round.
        item.mirrored = glm::determinant(linear) < 0;
        const Vec3 d = center - pass.position;
        item.distance = glm::dot(d, d);
        const float reach = b.radius() * scale;
        // Both sides are squared, which saves a root. With a reach of 10 and a centre 6 away, 100
        // >= 36, so the camera is inside the sphere.
        item.surrounds = reach * reach >= item.distance;
        item.reach = reach;
        // The inverse transpose keeps normals perpendicular to their surfaces under uneven
        // scaling, where the model matrix itself would tilt them.
        item.instance = {model, glm::inverseTranspose(linear), item.material->color};
        if (item.material->drawnTransparent()) ++transparent;
        items_.push_back(item);
    }
    // Opaque ones first, grouped for batching; transparent ones after, far to near.
    const auto split = std::stable_partition(items_.begin(), items_.end(),
                                             [](const DrawItem& i) { return !i.material->drawnTransparent(); });
    // Sorting by the key puts equal keys side by side, which both orderOpaqueBatches and drawItems
    // need, as they only join neighbours.
    std::sort(items_.begin(), split, [](const DrawItem& a, const DrawItem& b) { return batchKey(a) < batchKey(b); });
    // Blending depends on order, so farther items must be drawn first. Squared distances sort the
    // same way as real ones.
    std::sort(split, items_.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    opaqueCount_ = items_.size() - transparent;
    orderOpaqueBatches();

    instances_.clear();
    // Copied after the sorting, so an item and its instance share one index. From here on `items_`
    // must not be reordered; orderOpaqueBatches moves only the ranges that point into it.
    for (const DrawItem& i : items_) instances_.push_back(i.instance);
    if (instances_.empty()) return;
    if (!instanceBuffer_) instanceBuffer_ = makeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    const std::size_t bytes = instances_.size() * sizeof(Instance);
    // Grows at least twofold, to avoid a slightly larger buffer each time: with a capacity of
    // 4000, a need of 5000 makes it 8000 and a need of 9000 makes it 9000.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Passing no data gives the buffer fresh storage, so the driver needn't wait for draws of an
    // earlier pass that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void ScenePass::orderOpaqueBatches() {
    // Near to far, so that the depth test spares the software rasteriser the shading of what
    // lies behind; what surrounds the camera (the ground, the road piece it stands on) would
    // hide little and is drawn last, smallest first.
    batches_.clear();
    for (std::size_t i = 0; i < opaqueCount_;) {
        // `order` holds a reach for a surrounding batch and a squared distance for any other. The
        // two are never weighed against each other, because the sort compares `surrounds` first.
        Batch batch{i, i + 1, items_[i].surrounds, items_[i].surrounds ? items_[i].reach : items_[i].distance};
        while (batch.last < opaqueCount_ && sameBatch(items_[i], items_[batch.last])) {
            const DrawItem& item = items_[batch.last++];
            // One surrounding item makes the whole batch surrounding. Squared distances 25 and 9
            // give order 9; a surrounding item of reach 40 then replaces that with 40, and later
            // items that don't surround leave it alone. The flag is updated last because these
            // tests need its old value.
            if (item.surrounds && !batch.surrounds) batch.order = item.reach;
            else if (item.surrounds) batch.order = std::max(batch.order, item.reach);
            else if (!batch.surrounds) batch.order = std::min(batch.order, item.distance);
            batch.surrounds = batch.surrounds || item.surrounds;
        }
        batches_.push_back(batch);
        i = batch.last;
    }
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        return std::tie(a.surrounds, a.order) < std::tie(b.surrounds, b.order);
    });
}

// OpenGL 3.3 has no draw call that starts at a given instance, so the attribute pointers are moved
// to the batch's first instance instead. They are recorded in the bound vertex array, so the
// mesh's own must be bound before this call.
void ScenePass::pointInstances(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = firstInstance * sizeof(Instance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // A matrix input takes one attribute location per column. For instance 3, column 1 starts at 3
    // * sizeof(Instance) plus the offset of `model` plus one Vec4.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kInstanceModel + i);
        glVertexAttribPointer(kInstanceModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + i * sizeof(Vec4)));
        // A divisor of 1 moves to the next value once per instance instead of once per vertex.
        glVertexAttribDivisor(kInstanceModel + i, 1);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(kInstanceNormalMatrix + i);
        glVertexAttribPointer(kInstanceNormalMatrix + i, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normalMatrix) + i * sizeof(Vec3)));
        glVertexAttribDivisor(kInstanceNormalMatrix + i, 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribDivisor(kInstanceColor, 1);
}

// Draws the items from `first` up to but not including `last`, one call per run of neighbours with
// the same key. An opaque batch is a single run. Transparent items keep their far-to-near order,
// so keys A, A, B, A take three calls.
void ScenePass::drawItems(std::size_t first, std::size_t last, RenderStats& stats) {
    for (std::size_t i = first; i < last;) {
        std::size_t end = i + 1;
        while (end < last && sameBatch(items_[i], items_[end])) ++end;
        const DrawItem& item = items_[i];
        applyMaterial(*item.material, item.vertexColors, white_, stats);
        if (item.mirrored != mirrored_) {
            glFrontFace(item.mirrored ? GL_CCW : GL_CW);
            mirrored_ = item.mirrored;
            ++stats.stateChanges;
        }
        glBindVertexArray(item.gpu->vao.id());
        pointInstances(i);
        glDrawElementsInstanced(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - i));
        stats.meshesDrawn += static_cast<int>(end - i);
        stats.triangles += item.gpu->indexCount / 3 * static_cast<int>(end - i);
        ++stats.drawCalls;
        i = end;
    }
    // The winding is not part of the cached material state, so it is put back here, together with
    // its flag, before anything else draws.
    glFrontFace(GL_CW);
    mirrored_ = false;
}

// Gathers all shadows, trails and particles in one world-space mesh, so one upload serves the
// pass. Each entry in `effectDraws_` is a range of its indices with the material and fallback
// texture to draw it with.
void ScenePass::buildEffects(const CameraPass& pass, const SceneContents& contents, const QualityLevel& quality,
                             float now) {
    effects_.vertices.clear();
    effects_.indices.clear();
    effectDraws_.clear();
    const LayerMask mask = pass.camera->cullingMask;
    auto begin = [&] { return static_cast<GLsizei>(effects_.indices.size()); };
    auto finish = [&](GLsizei first, const Material* m, GLuint fallback, bool shadow) {
        const GLsizei count = begin() - first;
        // A group that added no indices, such as a trail too short to form a strip, gets no draw.
        if (count > 0) effectDraws_.push_back({first, count, m, fallback, shadow});
    };

    if (quality.shadows) {
        const GLsizei first = begin();
        for (const BlobShadow* s : contents.shadows) {
            if (!mask.contains(s->object().layer()) || !s->placement()) continue;
            const ShadowPlacement& at = *s->placement();
            // With normal (0, 1, 0) and forward (0, 0, 1) the cross product is (1, 0, 0), so a
            // size.x of 2 puts the sides 1 unit left and right of the centre.
            const Vec3 right = glm::cross(at.normal, at.forward) * (s->size.x * 0.5f);
            const Vec3 ahead = at.forward * (s->size.y * 0.5f);
            const Color c{0, 0, 0, at.opacity};
            const std::uint32_t base = effects_.nextIndex();
            effects_.vertices.push_back({at.center - right - ahead, at.normal, {0, 0}, c});
            effects_.vertices.push_back({at.center - right + ahead, at.normal, {0, 1}, c});
            effects_.vertices.push_back({at.center + right + ahead, at.normal, {1, 1}, c});
            effects_.vertices.push_back({at.center + right - ahead, at.normal, {1, 0}, c});
            effects_.addQuad(base, base + 1, base + 2, base + 3);
        }
        finish(first, &shadowMaterial_, disc_, true);
    }

    for (const TrailRenderer* t : contents.trails) {
        if (!mask.contains(t->object().layer())) continue;
        strip_.clear();
        auto add = [&](const TrailPoint& p, float age) {
            StripPoint s;
            s.width = t->width;
            s.color = t->colorAt(age);
            if (t->alignment == TrailAlignment::Flat) {
                s.normal = p.normal;
                s.position = p.position + p.normal * t->heightOffset;
            } else {
                const Vec3 toCamera = pass.position - p.position;
                // A point exactly at the camera has no direction to it, and normalising a zero
                // vector would give NaN, so straight up is used instead.
                s.normal = glm::length(toCamera) > 1e-5f ? glm::normalize(toCamera) : Vec3{0, 1, 0};
                s.position = p.position;
            }
            strip_.push_back(s);
        };
        for (const TrailPoint& p : t->points()) add(p, now - p.birthTime);
        // The head follows the laid points with age 0, so it takes the colour of a fresh mark.
        if (const auto head = t->head()) add(*head, 0);
        const GLsizei first = begin();
        appendStrip(effects_, strip_);
        finish(first, &t->materialValues, white_, false);
    }

    const Transform& cam = pass.camera->transform();
    // Every particle uses the camera's own axes, so all quads lie parallel to the picture plane
    // and the axes are worked out once.
    const Vec3 camRight = cam.right(), camUp = cam.up(), toCamera = -cam.forward();
    for (const ParticleSystem* ps : contents.particles) {
        if (!mask.contains(ps->object().layer()) || ps->particles().empty()) continue;
        const GLsizei first = begin();
        for (const Particle& p : ps->particles()) {
            // The fraction of its life a particle has used drives size and colour: age 0.5 of a
            // lifetime of 2 gives 0.25. With size 2 and a scale of 1.5 there, `half` is 1.5.
            const float life = p.age / p.lifetime;
            const float half = p.size * ps->sizeScaleAt(life) * 0.5f;
            const Vec3 r = camRight * half, u = camUp * half;
            const Color c = ps->colorAt(life);
            const std::uint32_t base = effects_.nextIndex();
            effects_.vertices.push_back({p.position - r - u, toCamera, {0, 0}, c});
            effects_.vertices.push_back({p.position - r + u, toCamera, {0, 1}, c});
            effects_.vertices.push_back({p.position + r + u, toCamera, {1, 1}, c});
            effects_.vertices.push_back({p.position + r - u, toCamera, {1, 0}, c});
            effects_.addQuad(base, base + 1, base + 2, base + 3);
        }
        finish(first, &ps->materialValues, disc_, false);
    }
}

void ScenePass::draw(const CameraPass& pass, const SceneContents& contents, const Lighting& lighting,
                     const QualityLevel& quality, float now, RenderStats& stats) {
    // applyMaterial reads these two members, so they must be set before anything is drawn.
    lighting_ = lighting;
    vertexLighting_ = quality.vertexLighting;
    clear(pass);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    setFrameUniforms(pass, lighting);

    double started = wallSeconds();
    collect(pass, contents, stats);
    // Added to, not assigned, because several cameras may draw in one frame.
    stats.prepareSeconds += wallSeconds() - started;
    for (const Batch& batch : batches_) drawItems(batch.first, batch.last, stats);
    if (pass.camera->clearFlags == CameraClearFlags::Skybox) {
        drawSky(pass, lighting);
        // The uniform values are still in place; what counts here is the reset of `current_`.
        // Without it, applyMaterial could take its program for bound and draw the next surface
        // with the sky's.
        setFrameUniforms(pass, lighting);
    }

    started = wallSeconds();
    buildEffects(pass, contents, quality, now);
    stats.prepareSeconds += wallSeconds() - started;
    const Mat4 identity(1);
    // Runs twice over the same list: shadows go under the transparent meshes, trails and particles
    // over them.
    auto drawEffects = [&](bool shadows) {
        if (effectDraws_.empty()) return;
        stream_.bind();
        // This geometry is built in world space: the per-instance inputs take one constant
        // value (its arrays stay off in this vertex array).
        for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(kInstanceModel + i, glm::value_ptr(identity[static_cast<int>(i)]));
        for (GLuint i = 0; i < 3; ++i) {
            Vec3 column{0, 0, 0};
            column[static_cast<int>(i)] = 1;
            glVertexAttrib3fv(kInstanceNormalMatrix + i, glm::value_ptr(column));
        }
        for (const EffectDraw& d : effectDraws_) {
            if (d.shadow != shadows) continue;
            // Meshes get the material colour from the instance buffer; here the constant attribute
            // carries it.
            glVertexAttrib4fv(kInstanceColor, glm::value_ptr(d.material->color));
            applyMaterial(*d.material, true, d.fallbackTexture, stats);
            glDisable(GL_CULL_FACE);
            // The cache has to know that culling was turned off behind it, or the next
            // single-sided mesh would skip turning it on again.
            current_->cull = false;
            if (shadows) {
                // Pulled towards the camera so that the disc never sinks into the road.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1, -2);
            }
            // The last argument is a byte offset into the index buffer: a range starting at index
            // 12 begins at byte 48.
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(d.first) * sizeof(std::uint32_t)));
            glDisable(GL_POLYGON_OFFSET_FILL);
            ++stats.drawCalls;
            stats.triangles += d.count / 3;
        }
    };
    if (!effectDraws_.empty()) stream_.upload(effects_);
    drawEffects(true);

    drawItems(opaqueCount_, items_.size(), stats);

    drawEffects(false);
    // Leaves plain state for what draws next: a scissor or depth mask left as it was would also
    // restrict later clears.
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace tarmac::render::gl
