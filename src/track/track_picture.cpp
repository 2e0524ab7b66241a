#include "track/track_picture.hpp"

#include <algorithm>
#include <cmath>

#include "track/track_geometry.hpp"
#include "track/track_meshes.hpp"

namespace tarmac::track {

namespace {

// The map is drawn at twice the size, then halved: smooth edges without a rasteriser. The
// backdrop, faint and large, is drawn at its size.
constexpr int kMapSupersample = 2;
constexpr float kSampleSpacing = 0.5f;  // metres between the discs that paint the road
constexpr float kEdge = 0.35f;          // metres of light edge on each side
constexpr float kShadow = 0.6f;         // metres of drop shadow beyond the edge
constexpr float kMargin = 0.08f;        // of the picture, round the map
constexpr int kStartCells = 4;          // chequer squares across the road

// A float canvas. Layers are painted opaque (overlapping discs do not pile up) and laid
// over the picture once, at their own opacity.
struct Canvas {
    int width;
    int height;
    std::vector<Color> pixels;

    Canvas(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    void put(int x, int y, Color c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
    void disc(Vec2 centre, float radius, Color c) {
        const int x0 = static_cast<int>(std::floor(centre.x - radius)),
                  x1 = static_cast<int>(std::ceil(centre.x + radius));
        const int y0 = static_cast<int>(std::floor(centre.y - radius)),
                  y1 = static_cast<int>(std::ceil(centre.y + radius));
        const float r2 = radius * radius;
        for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) {
                const float dx = static_cast<float>(x) + 0.5f - centre.x, dy = static_cast<float>(y) + 0.5f - centre.y;
                if (dx * dx + dy * dy <= r2) put(x, y, c);
            }
    }
    // Lays `layer` (its alpha: where it was painted) over this canvas at `opacity`.
    void lay(const Canvas& layer, float opacity) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const float a = layer.pixels[i].w * opacity;
            if (a > 0) pixels[i] = Color(glm::mix(Vec3(pixels[i]), Vec3(layer.pixels[i]), a), 1.0f);
        }
    }

    TrackPicture reduced(int factor) const {
        TrackPicture out;
        out.width = width / factor;
        out.height = height / factor;
        out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                Color sum{0};
                for (int sy = 0; sy < factor; ++sy)
                    for (int sx = 0; sx < factor; ++sx)
                        sum += pixels[static_cast<std::size_t>(y * factor + sy) * width + x * factor + sx];
                sum /= static_cast<float>(factor * factor);
                for (int k = 0; k < 4; ++k)
                    out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + k] =
                        static_cast<std::uint8_t>(std::lround(std::clamp(sum[k], 0.0f, 1.0f) * 255.0f));
            }
        return out;
    }
};

// World (x, z) seen from above, x to the right and z up the picture, fitted into a box.
struct MapView {
    Vec2 min{0}, max{0};
    float scale = 1;  // pixels a metre
    Vec2 origin{0};   // pixel of (min.x, max.z)

    Vec2 toPixel(Vec3 world) const { return origin + Vec2(world.x - min.x, max.y - world.z) * scale; }

    static MapView fit(const Centerline& line, Vec2 boxOrigin, Vec2 boxSize) {
        MapView v;
        v.min = v.max = Vec2(line.samples.front().position.x, line.samples.front().position.z);
        for (const auto& s : line.samples) {
            const float reach = s.width * 0.5f + kEdge + kShadow;
            v.min = glm::min(v.min, Vec2(s.position.x, s.position.z) - reach);
            v.max = glm::max(v.max, Vec2(s.position.x, s.position.z) + reach);
        }
        const Vec2 extent = glm::max(v.max - v.min, Vec2(1e-3f));
        const Vec2 inner = boxSize * (1.0f - 2.0f * kMargin);
        v.scale = std::min(inner.x / extent.x, inner.y / extent.y);
        v.origin = boxOrigin + (boxSize - extent * v.scale) * 0.5f;
        return v;
    }
};

float startDistance(const TrackDescription& track, const Centerline& line) {
    return std::fmod(std::fmod(track.startOffset, line.length) + line.length, line.length);
}

// The road, its light edge and its shadow; then the chequered start line across it.
void paintRoad(Canvas& canvas, const TrackDescription& track, const Centerline& line, const MapView& view,
               float opacity) {
    const Color clear{0, 0, 0, 0};
    Canvas shadow(canvas.width, canvas.height, clear), edge = shadow, road = shadow;
    const float shift = std::max(1.0f, view.scale * 0.25f);
    for (const auto& s : line.samples) {
        const Vec2 at = view.toPixel(s.position);
        shadow.disc(at + Vec2(shift), (s.width * 0.5f + kEdge + kShadow * 0.5f) * view.scale, {0, 0, 0, 1});
        edge.disc(at, (s.width * 0.5f + kEdge) * view.scale, {0.93f, 0.93f, 0.9f, 1});
        road.disc(at, s.width * 0.5f * view.scale, surfaceColor(stretchAt(track, s.point).surface));
    }

    const TrackSample& start = sampleAt(line, startDistance(track, line));
    const float cell = start.width / static_cast<float>(kStartCells);
    const Vec2 centre = view.toPixel(start.position);
    const float reach = (start.width * 0.5f + 2 * cell) * view.scale;
    // Across and along the road, in the picture's axes (z runs up the picture).
    const Vec2 across = glm::normalize(Vec2(start.right.x, -start.right.z) + Vec2(1e-6f, 0));
    const Vec2 along = glm::normalize(Vec2(start.tangent.x, -start.tangent.z) + Vec2(1e-6f, 0));
    for (int y = static_cast<int>(centre.y - reach); y <= static_cast<int>(centre.y + reach); ++y)
        for (int x = static_cast<int>(centre.x - reach); x <= static_cast<int>(centre.x + reach); ++x) {
            const Vec2 d = (Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre) / view.scale;
            const float u = glm::dot(d, across) + start.width * 0.5f;
            const float w = glm::dot(d, along) + cell;
            if (u < 0 || u >= start.width || w < 0 || w >= 2 * cell) continue;
            const bool dark = (static_cast<int>(u / cell) + static_cast<int>(w / cell)) % 2 == 0;
            road.put(x, y, dark ? Color{0.08f, 0.08f, 0.08f, 1} : Color{1, 1, 1, 1});
        }
    canvas.lay(shadow, 0.35f * opacity);
    canvas.lay(edge, opacity);
    canvas.lay(road, opacity);
}

Centerline centerlineOf(const TrackDescription& track) { return sampleCenterline(track, kSampleSpacing); }

}  // namespace

Color TrackPicture::pixel(int x, int y) const {
    const auto at = (static_cast<std::size_t>(y) * width + x) * 4;
    return Color(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
}

TrackPicture drawTrackMap(const TrackDescription& track, int width, int height) {
    const int w = std::max(1, width) * kMapSupersample, h = std::max(1, height) * kMapSupersample;
    Canvas canvas(w, h, Color(Vec3(track.look.ground), 1));
    const Centerline line = centerlineOf(track);
    if (line.samples.size() >= 3) {
        const MapView view = MapView::fit(line, Vec2(0), Vec2(static_cast<float>(w), static_cast<float>(h)));
        paintRoad(canvas, track, line, view, 1.0f);
    }
    return canvas.reduced(kMapSupersample);
}

TrackPicture drawTrackBackdrop(const TrackDescription& track, int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    Canvas canvas(w, h, Color(0, 0, 0, 1));
    const Vec3 top = Vec3(track.look.skyTop) * 0.55f;
    const Vec3 bottom = Vec3(track.look.ground) * 0.35f;
    for (int y = 0; y < h; ++y) {
        const Color row(glm::mix(Color(top, 1), Color(bottom, 1),
                                 static_cast<float>(y) / static_cast<float>(h - 1 > 0 ? h - 1 : 1)));
        for (int x = 0; x < w; ++x) canvas.pixels[static_cast<std::size_t>(y) * w + x] = row;
    }
    const Centerline line = centerlineOf(track);
    if (line.samples.size() >= 3) {
        // The right two thirds, where the page leaves room.
        const Vec2 boxOrigin(static_cast<float>(w) * 0.36f, 0);
        const MapView view = MapView::fit(line, boxOrigin, Vec2(static_cast<float>(w) * 0.64f, static_cast<float>(h)));
        paintRoad(canvas, track, line, view, 0.45f);
    }
    return canvas.reduced(1);
}

}  // namespace tarmac::track
