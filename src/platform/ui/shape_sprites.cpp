/*
 * Rasterises a named shape into a square white RGBA image whose alpha channel alone carries the
 * outline. The name selects a signed distance function, and one shared loop samples it at each
 * pixel centre and turns distance into coverage, so a new shape needs only a new distance. An
 * unknown name or a size below 4 gives nullptr before anything is allocated.
 */
#include "platform/ui/shape_sprites.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace tarmac::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// Signed distance (pixels, negative inside) of a point from the shape, centred on 0.
using Distance = std::function<float(float x, float y)>;

float starDistance(float x, float y, float outer) {
    // The star's outline: ten corners alternating between the outer and inner radius.
    const float inner = outer * 0.45f;
    std::array<Vec2, 10> corners{};
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        corners[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a)};
    }
    float nearest = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vec2 a = corners[j], b = corners[i];
        const Vec2 ab = b - a, ap = Vec2{x, y} - a;
        // Clamping t keeps the nearest point on the edge itself; past either end the distance is
        // measured to the corner.
        const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        const Vec2 d = ap - ab * t;
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y));
        // Even-odd rule: each edge crossed by a ray towards larger x flips the flag. Comparing
        // both ends with the same strict test counts a shared corner once and skips level edges,
        // which would divide by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

std::shared_ptr<const Sprite> draw(int size, const Distance& distance) {
    auto image = std::make_shared<UiImage>();
    image->width = size;
    image->height = size;
    image->channels = 4;
    image->pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float half = static_cast<float>(size) / 2;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const float d = distance(static_cast<float>(px) + 0.5f - half, static_cast<float>(py) + 0.5f - half);
            // One pixel of soft edge.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(size) + static_cast<std::size_t>(px)) * 4;
            image->pixels[at] = image->pixels[at + 1] = image->pixels[at + 2] = 255;
            image->pixels[at + 3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    image->version = 1;
    return Sprite::whole(std::move(image));
}

}  // namespace

std::shared_ptr<const Sprite> makeShapeSprite(std::string_view name, int size) {
    if (size < 4) return nullptr;
    // The one-pixel margin leaves room for the soft edge, which reaches half a pixel beyond the
    // radius.
    const float radius = static_cast<float>(size) / 2 - 1;
    if (name == kShapeDisc) return draw(size, [radius](float x, float y) { return std::hypot(x, y) - radius; });
    if (name == kShapeRing)
        return draw(size, [radius](float x, float y) {
            const float r = std::hypot(x, y);
            // The larger distance wins, which intersects the disc with the outside of the inner
            // circle: at size 128 the band runs from 47.25 to 63.
            return std::max(r - radius, radius * 0.75f - r);
        });
    if (name == kShapeStar) return draw(size, [radius](float x, float y) { return starDistance(x, y, radius); });
    return nullptr;
}

}  // namespace tarmac::ui
