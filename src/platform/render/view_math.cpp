/*
 * Turns camera values into pixel rectangles, matrices and visibility tests, keeping no state
 * between calls. The projection matrix times the view matrix is the input that
 * worldToViewportPixels and Frustum::fromViewProjection expect. Where no pixel or no point in
 * front of the camera results, the answer is an empty optional.
 */
#include "platform/render/view_math.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tarmac::render {

std::optional<PixelRect> viewportPixels(const ViewportRect& rect, int targetWidth, int targetHeight) {
    if (targetWidth <= 0 || targetHeight <= 0) return std::nullopt;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return std::nullopt;
    // Edges are rounded each on its own, so neighbouring viewports share their border exactly.
    auto edge = [](float v, int size) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    // On a target 101 wide, viewports 0 to 0.5 and 0.5 to 1 become 0..51 and 51..101, without gap
    // or overlap.
    const int x0 = edge(rect.x, targetWidth), x1 = edge(rect.x + rect.width, targetWidth);
    const int y0 = edge(rect.y, targetHeight), y1 = edge(rect.y + rect.height, targetHeight);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

Mat4 viewMatrix(Vec3 position, Quat rotation) {
    const Mat4 cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
    // The mirror applies after the inverse, so a point 5 ahead of the camera lands at eye z = -5.
    return glm::scale(Mat4(1), Vec3{1, 1, -1}) * glm::inverse(cameraToWorld);
}

Mat4 projectionMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    const float n = std::max(nearPlane, 1e-4f);
    const float f = std::max(farPlane, n * 1.001f);
    return glm::perspective(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

std::optional<Vec3> worldToViewportPixels(const Mat4& viewProjection, const PixelRect& viewport, Vec3 world) {
    const Vec4 clip = viewProjection * Vec4(world, 1);
    // With a perspective projection w is the distance along the view, so this drops points at or
    // behind the camera before the division by w.
    if (clip.w <= 1e-6f) return std::nullopt;
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3{(ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport.width),
                (ndc.y * 0.5f + 0.5f) * static_cast<float>(viewport.height), clip.w};
}

Frustum Frustum::fromViewProjection(const Mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return Vec4{m[0][r], m[1][r], m[2][r], m[3][r]}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Inside the volume -w <= x <= w holds, so row 3 plus row 0 is the left plane and row 3 minus
    // row 0 the right; y and z follow alike.
    Frustum f{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
    for (Vec4& p : f.planes) {
        // Unit normals make the plane value a true distance, which intersectsSphere compares with
        // a radius.
        const float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::intersectsSphere(Vec3 center, float radius) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
}

}  // namespace tarmac::render
