/*
 * Wraps pictures as sprites that show them whole: `loadSprite` decodes a file with stb_image,
 * copies the pixels into a UiImage and hands it to `whole`.
 */
#include "platform/ui/sprite.hpp"

#include <stb_image.h>

#include "platform/core/log.hpp"

namespace tarmac::ui {

std::shared_ptr<const Sprite> Sprite::whole(std::shared_ptr<const UiImage> image) {
    auto s = std::make_shared<Sprite>();
    // Read before the move below empties `image`; a null image leaves the size at 0 by 0.
    if (image) s->size = {static_cast<float>(image->width), static_cast<float>(image->height)};
    s->image = std::move(image);
    return s;
}

std::shared_ptr<const Sprite> loadSprite(const std::string& path, Log& log) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb convert grey or RGB files to RGBA, which the copy of w * h *
    // 4 bytes relies on.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        log.error("Interface picture " + path +
                  " cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error"));
        return nullptr;
    }
    auto image = std::make_shared<UiImage>();
    image->width = w;
    image->height = h;
    image->channels = 4;
    image->pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    image->version = 1;
    stbi_image_free(pixels);
    return Sprite::whole(std::move(image));
}

}  // namespace tarmac::ui
