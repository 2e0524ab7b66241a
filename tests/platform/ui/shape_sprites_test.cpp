// The built-in shapes: opaque where the shape is, clear around it, soft only at the edge.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/ui/shape_sprites.hpp"

namespace tarmac::ui {
namespace {

int alphaAt(const Sprite& s, int x, int y) {
    return s.image->pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(s.image->width) + static_cast<std::size_t>(x)) * 4 + 3];
}

TEST(ShapeSprites, EachShapeCoversItsInsideAndLeavesItsOutsideClear) {
    struct Point {
        int x, y;
        bool covered;
    };
    struct Case {
        std::string_view name;
        std::vector<Point> points;  // on a 128-pixel sprite
    };
    const Case cases[] = {
        {kShapeDisc, {{64, 64, true}, {64, 3, true}, {2, 2, false}, {125, 125, false}}},
        // The ring's band is the outer quarter of the radius: its middle is clear.
        {kShapeRing, {{64, 64, false}, {64, 8, true}, {8, 64, true}, {2, 2, false}}},
        // The star: filled at its centre and up its top point, clear between two points and in the corners.
        {kShapeStar, {{64, 64, true}, {64, 10, true}, {100, 30, false}, {2, 125, false}}},
    };
    for (const Case& c : cases) {
        const auto sprite = makeShapeSprite(c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->image->width, 128);
        EXPECT_EQ(sprite->size.x, 128) << c.name;
        for (const Point& p : c.points) {
            const int a = alphaAt(*sprite, p.x, p.y);
            if (p.covered)
                EXPECT_EQ(a, 255) << c.name << " at " << p.x << "," << p.y;
            else
                EXPECT_EQ(a, 0) << c.name << " at " << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(makeShapeSprite("Shape_Hexagon"), nullptr);
}

TEST(ShapeSprites, TheDiscEdgeIsSoftOverOnePixel) {
    const auto disc = makeShapeSprite(kShapeDisc, 64);
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        const int a = alphaAt(*disc, x, 32);
        if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 4) << "at most a pixel or two of soft edge on each side";
}

}  // namespace
}  // namespace tarmac::ui
