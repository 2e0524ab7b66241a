/*
 * Writes RGBA pixels stored bottom row first, as OpenGL reads them back, to an RGB file with the
 * top row first.
 */
#include "platform/render/gl/png_file.hpp"

#include <stb_image_write.h>

#include <filesystem>
#include <system_error>

namespace tarmac::render::gl {

bool writePngBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Extra bytes at the end are accepted and ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error code keeps this from throwing; if the folder is missing, the write below fails
        // and returns false.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 reads source row 2. Alpha is dropped.
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace tarmac::render::gl
