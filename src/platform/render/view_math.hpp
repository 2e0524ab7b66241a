#pragma once
// Viewports, view and projection matrices in the engine's conventions: the camera looks along
// its +z with +x to the right and +y up on screen; OpenGL's eye space looks along -z, so the
// view matrix flips z. Depth runs from -1 (near) to 1 (far) in clip space.
#include <optional>

#include "platform/core/math.hpp"
#include "platform/render/camera.hpp"

namespace tarmac::render {

// A rectangle of pixels, origin at the bottom left of the target.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels a normalised viewport covers on a target of the given size, clipped to it;
// nothing when no pixel remains (or the rectangle is not a number).
std::optional<PixelRect> viewportPixels(const ViewportRect& rect, int targetWidth, int targetHeight);

// World to eye space for a camera at `position` turned by `rotation` (scale is ignored).
Mat4 viewMatrix(Vec3 position, Quat rotation);
// Perspective projection; `fieldOfView` is vertical, in degrees.
Mat4 projectionMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);

// A world point in viewport pixels (x right, y up from the viewport's lower-left corner) and
// its distance along the view; nothing when it lies behind the camera.
std::optional<Vec3> worldToViewportPixels(const Mat4& viewProjection, const PixelRect& viewport, Vec3 world);

// The six planes of a view volume, for skipping what cannot be seen.
struct Frustum {
    Vec4 planes[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
    static Frustum fromViewProjection(const Mat4& m);
    bool intersectsSphere(Vec3 center, float radius) const;
};

}  // namespace tarmac::render
