#pragma once
// Writing pictures as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace tarmac::render::gl {

// Writes RGBA pixels stored bottom row first (as OpenGL reads them) as an RGB PNG, top row
// first; creates missing folders. False when the file cannot be written.
bool writePngBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tarmac::render::gl
