/*
 * Maps points and rectangles between element units and screen pixels, intersects rectangles and
 * turns an anchor into fractions.
 */
#include "platform/ui/geometry.hpp"

#include <algorithm>

namespace tarmac::ui {

Vec2 UiMap::inverse(Vec2 screen) const {
    const Vec2 d = screen - offset;
    return {scale.x != 0 ? d.x / scale.x : 0.0f, scale.y != 0 ? d.y / scale.y : 0.0f};
}

// The corners are sorted after mapping because a negative scale swaps them.
UiRect mapRect(const UiMap& map, const UiRect& local) {
    const Vec2 a = map.apply({local.x0, local.y0});
    const Vec2 b = map.apply({local.x1, local.y1});
    return UiRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

UiRect intersect(const UiRect& a, const UiRect& b) {
    UiRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    // Rectangles that do not meet give one of zero size, not an inverted one.
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    return r;
}

namespace {
constexpr std::array<EnumName, 9> kAnchorNames{{
    {"UpperLeft", 0},
    {"UpperCenter", 1},
    {"UpperRight", 2},
    {"MiddleLeft", 3},
    {"MiddleCenter", 4},
    {"MiddleRight", 5},
    {"LowerLeft", 6},
    {"LowerCenter", 7},
    {"LowerRight", 8},
}};
}  // namespace

std::span<const EnumName> enumNames(TextAnchor) { return kAnchorNames; }

// The enum runs row by row from the top: MiddleRight is 5, so 5 % 3 = 2 gives 1.0 across and 5 / 3
// = 1 gives 0.5 up.
float horizontalPlace(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float verticalPlace(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace tarmac::ui
