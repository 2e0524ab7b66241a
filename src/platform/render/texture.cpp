/*
 * Builds simple textures in memory, pixel by pixel. The disc and the checker both start from
 * makeSolidTexture, which sizes the buffer to match width and height, and then overwrite pixels
 * through setPixel. That method turns float colours into bytes and ignores writes outside the
 * picture.
 */
#include "platform/render/texture.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::render {

namespace {
// Clamps first, then rounds to nearest: 0.5 gives 127.5, which lround takes to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height || !valid()) return;
    // Four bytes per pixel, row after row: in a texture 4 wide, pixel (1, 2) starts at byte 36.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    rgba[at] = toByte(c.x);
    rgba[at + 1] = toByte(c.y);
    rgba[at + 2] = toByte(c.z);
    rgba[at + 3] = toByte(c.w);
}

Texture makeSolidTexture(int width, int height, Color color) {
    Texture t;
    t.name = "Solid";
    t.width = std::max(width, 1);
    t.height = std::max(height, 1);
    t.rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) t.setPixel(x, y, color);
    return t;
}

Texture makeSoftDiscTexture(int size, Color inner, float hardness) {
    Texture t = makeSolidTexture(size, size, {0, 0, 0, 0});
    t.name = "SoftDisc";
    t.repeat = false;
    // Kept below 1 so that the division by 1 - hardness further down stays finite.
    hardness = std::clamp(hardness, 0.0f, 0.99f);
    const float half = static_cast<float>(t.width) * 0.5f;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full strength inside `hardness`, then a smooth fall to zero at the rim.
            const float k = std::clamp((1.0f - r) / (1.0f - hardness), 0.0f, 1.0f);
            // Smoothstep eases both ends of the fade: with hardness 0.3, r = 0.65 gives k = 0.5
            // and a = 0.5, while k = 0.25 gives a of about 0.16.
            const float a = k * k * (3.0f - 2.0f * k);
            t.setPixel(x, y, Color{inner.x, inner.y, inner.z, inner.w * a});
        }
    }
    return t;
}

Texture makeCheckerTexture(int size, int cell, Color a, Color b) {
    Texture t = makeSolidTexture(size, size, a);
    t.name = "Checker";
    cell = std::max(cell, 1);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (((x / cell) + (y / cell)) % 2 == 1) t.setPixel(x, y, b);
    return t;
}

}  // namespace tarmac::render
