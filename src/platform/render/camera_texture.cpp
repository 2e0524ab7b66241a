/*
 * Awake has the renderer make a texture and points the object's Camera at it; OnDestroy releases
 * it, and does nothing when Awake found no camera or renderer and left texture_ at -1.
 */
#include "platform/render/camera_texture.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"

namespace tarmac::render {

void CameraTexture::describe(FieldList<CameraTexture>& f) {
    f.field<&CameraTexture::width>("width");
    f.field<&CameraTexture::height>("height");
}

void CameraTexture::Awake() {
    auto* camera = get<Camera>();
    auto* renderer = engine().service<Renderer>();
    if (!camera || !renderer) return;
    texture_ = renderer->createRenderTexture(width, height);
    camera->targetTexture = texture_;
}

void CameraTexture::OnDestroy() {
    if (texture_ < 0) return;
    if (auto* renderer = engine().service<Renderer>()) renderer->releaseRenderTexture(texture_);
    // A target set to something else since Awake is left alone.
    if (auto* camera = get<Camera>(); camera && camera->targetTexture == texture_) camera->targetTexture = -1;
    texture_ = -1;
}

}  // namespace tarmac::render
