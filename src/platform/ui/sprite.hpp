#pragma once
// A picture for Image elements: part of a UiImage, with its size in pixels. Scene data names
// sprites as assets of type "Sprite".
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac {
class Log;
}

namespace tarmac::ui {

struct Sprite {
    static constexpr std::string_view kAssetType = "Sprite";

    std::shared_ptr<const UiImage> image;
    UiRect uv{0, 0, 1, 1};
    Vec2 size{0, 0};  // pixels of the picture; its aspect ratio for preserveAspect

    // A sprite showing a whole image.
    static std::shared_ptr<const Sprite> whole(std::shared_ptr<const UiImage> image);
};

// Reads a PNG, JPEG, BMP or TGA file into an RGBA sprite; nullptr (and a log line) when it
// cannot be read.
std::shared_ptr<const Sprite> loadSprite(const std::string& path, Log& log);

}  // namespace tarmac::ui
