#pragma once
// A perspective camera. It draws into a normalised rectangle of the screen, (0, 0) at the
// bottom left; the part of the rectangle outside the screen is cut off, so (0, -0.5, 1, 1)
// shows as the lower half. Cameras are drawn by ascending depth; a camera with a target
// render texture draws into that texture (before the screen) instead.
#include <span>

#include "platform/core/component.hpp"
#include "platform/core/layer_mask.hpp"
#include "platform/core/math.hpp"

namespace tarmac::render {

enum class CameraClearFlags {
    Skybox,      // the sky gradient of the scene's render settings
    SolidColor,  // `backgroundColor`
    Depth,       // keeps the colour below, clears depth (an overlay camera)
    Nothing,
};
std::span<const EnumName> enumNames(CameraClearFlags);

// x, y of the lower-left corner, width, height, in fractions of the screen.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    static void describe(FieldList<ViewportRect>& f) {
        f.field<&ViewportRect::x>("x");
        f.field<&ViewportRect::y>("y");
        f.field<&ViewportRect::width>("width");
        f.field<&ViewportRect::height>("height");
    }
};

class Camera : public Component {
    TARMAC_COMPONENT(Camera)

    float fieldOfView = 60;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    ViewportRect rect;
    float depth = 0;
    LayerMask cullingMask = LayerMask::all();
    // A render texture made by the renderer (Renderer::createRenderTexture); -1: the screen.
    int targetTexture = -1;

    void setViewport(float x, float y, float width, float height) { rect = {x, y, width, height}; }

    static void describe(FieldList<Camera>& f) {
        f.field<&Camera::fieldOfView>("fieldOfView");
        f.field<&Camera::nearClipPlane>("nearClipPlane");
        f.field<&Camera::farClipPlane>("farClipPlane");
        f.field<&Camera::clearFlags>("clearFlags");
        f.field<&Camera::backgroundColor>("backgroundColor");
        f.field<&Camera::rect>("rect");
        f.field<&Camera::depth>("depth");
        f.field<&Camera::cullingMask>("cullingMask");
        f.field<&Camera::targetTexture>("targetTexture");
    }
};

}  // namespace tarmac::render
