/*
 * Turns a scene into the data a frame is drawn from. Gathering walks the object tree and sorts
 * components into typed lists of plain pointers, which are valid only as long as the components
 * live. Planning then turns the gathered cameras into ordered passes with pixel rectangles and
 * matrices. The coverage test reads those finished passes, so it has to run after planning and
 * with the same screen size.
 */
#include "platform/render/frame_plan.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"

namespace tarmac::render {

// Clearing the vectors keeps their capacity, so a SceneContents reused from frame to frame seldom
// allocates.
void SceneContents::clear() {
    cameras.clear();
    meshes.clear();
    trails.clear();
    particles.clear();
    shadows.clear();
    light = nullptr;
    settings = nullptr;
}

namespace {

void collect(const SceneObject& object, SceneContents& out) {
    // Returning here skips the whole subtree, so children of an inactive object are not visited.
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        // Comparing type records is much cheaper than a cast per class per component.
        const ComponentType* t = &c->type();
        Component* p = c.get();
        // The static_cast relies on the exact type match just made; a class derived from one of
        // these has its own type record and would not be collected.
        if (t == &MeshRenderer::staticType()) out.meshes.push_back(static_cast<MeshRenderer*>(p));
        else if (t == &Camera::staticType()) out.cameras.push_back(static_cast<Camera*>(p));
        else if (t == &TrailRenderer::staticType()) out.trails.push_back(static_cast<TrailRenderer*>(p));
        else if (t == &ParticleSystem::staticType()) out.particles.push_back(static_cast<ParticleSystem*>(p));
        else if (t == &BlobShadow::staticType()) out.shadows.push_back(static_cast<BlobShadow*>(p));
        else if (t == &Light::staticType()) {
            // The walk takes a parent before its children and roots in scene order, so the first
            // enabled light met wins and later ones are ignored.
            if (!out.light) out.light = static_cast<Light*>(p);
        } else if (t == &RenderSettings::staticType()) {
            if (!out.settings) out.settings = static_cast<RenderSettings*>(p);
        }
    }
    for (const auto& child : object.children()) collect(*child, out);
}

}  // namespace

void gatherScene(const Scene& scene, SceneContents& out) {
    out.clear();
    for (const auto& root : scene.roots()) collect(*root, out);
}

void planCameras(const std::vector<Camera*>& cameras, TargetSize screen, const RenderTextureSize& textureSize,
                 std::vector<CameraPass>& out) {
    out.clear();
    for (Camera* camera : cameras) {
        if (!camera || !camera->enabled()) continue;
        TargetSize target = screen;
        int texture = -1;
        if (camera->targetTexture >= 0) {
            // An empty callback counts as knowing no textures, which drops the camera rather than
            // sending its picture to the screen.
            const auto size = textureSize ? textureSize(camera->targetTexture) : std::nullopt;
            if (!size) continue;
            target = *size;
            texture = camera->targetTexture;
        }
        const auto pixels = viewportPixels(camera->rect, target.width, target.height);
        // Without a visible rectangle there is no pass, which also keeps empty viewports out of
        // the aspect division below.
        if (!pixels) continue;
        CameraPass pass;
        pass.camera = camera;
        pass.targetTexture = texture;
        pass.viewport = *pixels;
        const Transform& t = camera->transform();
        pass.position = t.position();
        pass.view = viewMatrix(pass.position, t.rotation());
        // The picture keeps its proportions in a clipped viewport: the aspect is the
        // visible part's, as the split screen halves expect.
        const float aspect = static_cast<float>(pixels->width) / static_cast<float>(pixels->height);
        pass.projection = projectionMatrix(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane);
        pass.viewProjection = pass.projection * pass.view;
        out.push_back(pass);
    }
    // Texture passes go first so that their pictures are ready when a screen pass samples them.
    // For example, screen depth 0, texture depth 5 and screen depth -1 end up as texture 5, screen
    // -1, screen 0. The stable sort keeps scene order for equal depths.
    std::stable_sort(out.begin(), out.end(), [](const CameraPass& a, const CameraPass& b) {
        const bool aTexture = a.targetTexture >= 0, bTexture = b.targetTexture >= 0;
        if (aTexture != bTexture) return aTexture;
        return a.camera->depth < b.camera->depth;
    });
}

bool screenFullyCleared(const std::vector<CameraPass>& passes, TargetSize screen) {
    std::vector<PixelRect> rects;
    // The screen's own borders join the edges, so no cell straddles the border and uncovered
    // margins get cells of their own. On a 100x100 screen with halves at y 0 to 50 and 50 to 100,
    // the cells are those two strips and both are covered; with the lower half alone, the upper
    // strip fails.
    std::vector<int> xs{0, screen.width}, ys{0, screen.height};
    for (const CameraPass& p : passes) {
        const CameraClearFlags f = p.camera->clearFlags;
        if (p.targetTexture >= 0 || (f != CameraClearFlags::Skybox && f != CameraClearFlags::SolidColor)) continue;
        rects.push_back(p.viewport);
        xs.insert(xs.end(), {p.viewport.x, p.viewport.x + p.viewport.width});
        ys.insert(ys.end(), {p.viewport.y, p.viewport.y + p.viewport.height});
    }
    if (rects.empty()) return false;
    // The cells between all rectangle edges: each must lie inside some rectangle.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        // Equal neighbours are edges shared by several rectangles and enclose no pixels; strips
        // beyond the screen need no clearing.
        if (xs[i] == xs[i + 1] || xs[i] < 0 || xs[i + 1] > screen.width) continue;
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            if (ys[j] == ys[j + 1] || ys[j] < 0 || ys[j + 1] > screen.height) continue;
            // No rectangle edge runs through a cell, so a cell is either wholly inside a rectangle
            // or wholly outside it, and testing its bounds is enough.
            const bool inside = std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
                return r.x <= xs[i] && xs[i + 1] <= r.x + r.width && r.y <= ys[j] && ys[j + 1] <= r.y + r.height;
            });
            if (!inside) return false;
        }
    }
    return true;
}

}  // namespace tarmac::render
