/*
 * Checks how viewportPixels turns a rectangle given in fractions of the screen into whole pixels,
 * clipped to the screen. A table of cases feeds one parameterised test; y counts up from the
 * bottom edge, so a rectangle at y -0.5 shows in the rows from 0. A separate test varies the
 * screen height to check that two stacked halves share one edge.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <limits>

#include "platform/render/view_math.hpp"

namespace tarmac::render {
namespace {

struct ViewportCase {
    const char* name;
    // x, y, width and height as fractions: {0.75, 0.25, 0.5, 0.5} on 1000 x 800 spans x from 750
    // to 1250, cut at 1000, which leaves 250 columns.
    ViewportRect rect;
    int width, height;
    // nullopt when no pixel is visible, as for a zero width or a NaN.
    std::optional<PixelRect> expected;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ViewportCase.
void PrintTo(const ViewportCase& c, std::ostream* os) { *os << c.name; }

class RenderViewportClipping : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(RenderViewportClipping, GivesTheVisiblePixels) {
    const ViewportCase& c = GetParam();
    EXPECT_EQ(viewportPixels(c.rect, c.width, c.height), c.expected) << c.name;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderViewportClipping,
    ::testing::Values(
        ViewportCase{"full screen", {0, 0, 1, 1}, 1280, 720, PixelRect{0, 0, 1280, 720}},
        // The split screen's player 2 rectangle hangs below the screen: only its top half shows.
        ViewportCase{"lower half", {0, -0.5f, 1, 1}, 1280, 720, PixelRect{0, 0, 1280, 360}},
        ViewportCase{"upper half", {0, 0.5f, 1, 1}, 1280, 720, PixelRect{0, 360, 1280, 360}},
        ViewportCase{"left half", {0, 0, 0.5f, 1}, 1280, 720, PixelRect{0, 0, 640, 720}},
        ViewportCase{"right overhang", {0.75f, 0.25f, 0.5f, 0.5f}, 1000, 800, PixelRect{750, 200, 250, 400}},
        ViewportCase{"left overhang", {-0.25f, 0, 0.5f, 1}, 1000, 800, PixelRect{0, 0, 250, 800}},
        ViewportCase{"larger than the screen", {-1, -1, 3, 3}, 640, 480, PixelRect{0, 0, 640, 480}},
        ViewportCase{"odd size rounds edges", {0, 0.5f, 1, 0.5f}, 101, 101, PixelRect{0, 51, 101, 50}},
        ViewportCase{"wholly below", {0, -1, 1, 1}, 1280, 720, std::nullopt},
        ViewportCase{"wholly above", {0, 1, 1, 1}, 1280, 720, std::nullopt},
        ViewportCase{"wholly right", {1.5f, 0, 1, 1}, 1280, 720, std::nullopt},
        ViewportCase{"zero width", {0.5f, 0, 0, 1}, 1280, 720, std::nullopt},
        ViewportCase{"negative height", {0, 0.5f, 1, -0.5f}, 1280, 720, std::nullopt},
        ViewportCase{"not a number", {kNaN, 0, 1, 1}, 1280, 720, std::nullopt},
        ViewportCase{"no screen", {0, 0, 1, 1}, 0, 720, std::nullopt}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest accepts no spaces in parameter names, and the results must stay unique: "full
        // screen" becomes full_screen.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// At height 3 the shared edge lies at 1.5; both calls must round it the same way, or a row is
// drawn twice or not at all.
TEST(RenderViewportClipping, SplitHalvesMeetWithoutGapOrOverlapAtAnyHeight) {
    for (int h : {1, 2, 3, 719, 720, 721, 1081}) {
        const auto upper = viewportPixels({0, 0.5f, 1, 1}, 640, h);
        const auto lower = viewportPixels({0, -0.5f, 1, 1}, 640, h);
        if (h == 1) {
            // One row cannot be split: exactly one of the halves gets it.
            EXPECT_NE(upper.has_value(), lower.has_value());
            continue;
        }
        // Stops before an empty optional is dereferenced below.
        ASSERT_TRUE(upper && lower) << h;
        EXPECT_EQ(lower->y, 0);
        EXPECT_EQ(lower->y + lower->height, upper->y) << h;
        EXPECT_EQ(upper->y + upper->height, h) << h;
    }
}

}  // namespace
}  // namespace tarmac::render
