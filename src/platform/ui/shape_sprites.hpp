#pragma once
// Plain white shapes with soft edges for the interface to tint and stack: a medal, a badge or
// a dot is scene data made of these, with no picture file.
//
//   "Image": {"sprite": {"asset": "Shape_Disc"}, "color": "#FFC233FF"}
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/sprite.hpp"

namespace tarmac::ui {

// "Shape_Disc", "Shape_Ring" (a band of a quarter of the radius) and "Shape_Star" (five points).
inline constexpr std::string_view kShapeDisc = "Shape_Disc";
inline constexpr std::string_view kShapeRing = "Shape_Ring";
inline constexpr std::string_view kShapeStar = "Shape_Star";

// The shape of that name, `size` pixels square; nullptr for a name of no shape.
std::shared_ptr<const Sprite> makeShapeSprite(std::string_view name, int size = 128);

}  // namespace tarmac::ui
