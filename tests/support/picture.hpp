#pragma once
// A screenshot read back for checks region by region: load a PNG, then count or average the
// pixels of a box (x0, y0 inclusive to x1, y1 exclusive, rows from the top).
//
//   const test::Picture shot = test::Picture::load(file);
//   EXPECT_GT(shot.amber(60, 228, 380, 292), 5000);
//
// Tests that include it link stb (pkg-config "stb").
#include <stb_image.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace tarmac::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // An empty picture when the file cannot be read.
    static Picture load(const std::string& file) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
        if (data) p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
        return p;
    }

    const unsigned char* px(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(px(x, y)) ? 1 : 0;
        return n;
    }
    int white(int x0, int y0, int x1, int y1) const {
        return count(x0, y0, x1, y1, [](const unsigned char* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; });
    }
    // The gold of focused buttons and titles.
    int amber(int x0, int y0, int x1, int y1) const {
        return count(x0, y0, x1, y1,
                     [](const unsigned char* p) { return p[0] > 200 && p[1] > 140 && p[1] < 200 && p[2] < 80; });
    }
    Vec3 average(int x0, int y0, int x1, int y1) const {
        Vec3 sum(0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += Vec3(px(x, y)[0], px(x, y)[1], px(x, y)[2]);
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

}  // namespace tarmac::test
