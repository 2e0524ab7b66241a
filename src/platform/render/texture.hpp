#pragma once
// A picture for meshes: RGBA, 8 bits per channel, straight alpha, rows from the bottom up
// (v = 0 is the bottom row), shared as std::shared_ptr<const Texture>.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace tarmac::render {

class Texture {
public:
    static constexpr std::string_view kAssetType = "Texture";

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    bool repeat = true;              // wrap (true) or clamp texture coordinates
    bool smooth = true;              // linear filtering with mipmaps, or nearest
    // Raise after changing the pixels of a texture that was drawn already.
    std::uint64_t version = 0;

    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
    }
    void setPixel(int x, int y, Color c);
};

// A width x height texture of one colour.
Texture makeSolidTexture(int width, int height, Color color);
// A round spot: `inner` at the centre fading to transparent at the rim (particles, shadows).
Texture makeSoftDiscTexture(int size, Color inner, float hardness = 0.3f);
// Two colours in squares of `cell` pixels.
Texture makeCheckerTexture(int size, int cell, Color a, Color b);

}  // namespace tarmac::render
