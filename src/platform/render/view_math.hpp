#pragma once
// Viewports, view and projection matrices in the engine's conventions: the camera looks along
// its +z with +x to the right and +y up on screen; OpenGL's eye space looks along -z, so the
// view matrix flips z. Depth runs from -1 (near) to 1 (far) in clip space.
#include <optional>

#include "platform/core/math.hpp"
#include "platform/render/camera.hpp"

namespace tarmac::render {

struct TargetSize {
    int width = 0;
    int height = 0;
};

// A rectangle of pixels, origin at the bottom left of the target.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels a normalised viewport covers on a target of the given size, clipped to it;
// nothing when no pixel remains (or the rectangle is not a number).
std::optional<PixelRect> viewportPixels(const ViewportRect& rect, int targetWidth, int targetHeight);

// The size of a view drawn at `scale` of the screen's width and height (each at least one
// pixel); the screen's own size for a scale of 1 or more, or one that is not a number.
TargetSize scaledViewSize(TargetSize screen, float scale);
// A screen viewport moved onto a view of another size, each edge rounded on its own so that
// neighbouring viewports still share their border.
PixelRect scaleViewport(const PixelRect& rect, TargetSize from, TargetSize to);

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
