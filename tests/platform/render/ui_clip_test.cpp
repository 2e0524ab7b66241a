/*
 * Tests how a quad is cut to its clip rectangle before drawing. Each table row gives a rectangle,
 * its texture area and a clip, and clipQuad must report whether something is left and, if so,
 * write the cut rectangle with a texture area cut by the same fractions.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/ui_clip.hpp"

namespace tarmac::render {
namespace {

// outRect and outUv are read only when visible is true, so hidden rows leave them empty.
struct ClipCase {
    const char* name;
    ui::UiRect rect, uv, clip;
    bool visible;
    ui::UiRect outRect, outUv;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class RenderUiClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(RenderUiClip, CutsTheQuadAndItsTextureTogether) {
    const ClipCase& c = GetParam();
    ui::UiQuad q;
    q.rect = c.rect;
    q.uv = c.uv;
    q.clip = c.clip;
    ui::UiRect r, uv;
    ASSERT_EQ(clipQuad(q, r, uv), c.visible) << c.name;
    if (!c.visible) return;
    const float got[8] = {r.x0, r.y0, r.x1, r.y1, uv.x0, uv.y0, uv.x1, uv.y1};
    const float want[8] = {c.outRect.x0, c.outRect.y0, c.outRect.x1, c.outRect.y1,
                           c.outUv.x0,   c.outUv.y0,   c.outUv.x1,   c.outUv.y1};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << c.name << " value " << i;
}

const ui::UiRect kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};

// In "cut top and left" the clip removes 25 of 100 across and 50 of 100 down. The texture area
// spans 0.4, so its start moves from 0.2 to 0.3 and 0.4. Reversed corners come back sorted with
// the texture corners swapped, which keeps the image mirrored. Touching edges leave zero area and
// count as hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderUiClip,
    ::testing::Values(
        ClipCase{"inside", {10, 10, 20, 30}, {0, 0, 1, 1}, kNoClip, true, {10, 10, 20, 30}, {0, 0, 1, 1}},
        ClipCase{"cut right half", {0, 0, 100, 10}, {0, 0, 1, 1}, {0, 0, 50, 10}, true, {0, 0, 50, 10}, {0, 0, 0.5f, 1}},
        ClipCase{"cut top and left", {0, 0, 100, 100}, {0.2f, 0.2f, 0.6f, 0.6f}, {25, 50, 200, 200}, true,
                 {25, 50, 100, 100}, {0.3f, 0.4f, 0.6f, 0.6f}},
        ClipCase{"outside", {0, 0, 10, 10}, {0, 0, 1, 1}, {20, 20, 30, 30}, false, {}, {}},
        ClipCase{"touching edge only", {0, 0, 10, 10}, {0, 0, 1, 1}, {10, 0, 20, 10}, false, {}, {}},
        ClipCase{"reversed corners", {20, 10, 10, 0}, {0, 0, 1, 1}, kNoClip, true, {10, 0, 20, 10}, {1, 1, 0, 0}},
        ClipCase{"empty", {5, 5, 5, 9}, {0, 0, 1, 1}, kNoClip, false, {}, {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest names may hold only letters, digits and underscores, so spaces are replaced.
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

}  // namespace
}  // namespace tarmac::render
