#pragma once
// What the interface toolkit hands the renderer each frame: textured, tinted quads in screen
// pixels (origin top left, y down), in painting order, each with a clip rectangle.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"

namespace tarmac::ui {

// A picture owned by the interface (a font atlas, a generated image). The renderer uploads
// it again whenever `version` changes.
struct UiImage {
    int width = 0;
    int height = 0;
    // 1 byte per pixel (alpha, drawn as white with that alpha) or 4 (RGBA, straight alpha).
    int channels = 4;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
};

struct UiTexture {
    std::shared_ptr<const UiImage> image;  // set for interface images
    int renderTextureId = -1;              // set (>= 0) for a camera's render texture
    bool empty() const { return !image && renderTextureId < 0; }
};

struct UiRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct UiQuad {
    UiRect rect;             // pixels
    UiRect uv{0, 0, 1, 1};   // texture coordinates, v down
    Color color{1, 1, 1, 1};  // multiplies the texture; an untextured quad is this colour
    UiTexture texture;       // empty: a plain coloured quad
    UiRect clip{-1e9f, -1e9f, 1e9f, 1e9f};
};

struct DrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }
};

}  // namespace tarmac::ui
