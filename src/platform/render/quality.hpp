#pragma once
// What each quality level changes, lowest first.
#include <optional>
#include <span>
#include <string_view>

namespace tarmac::render {

struct QualityLevel {
    std::string_view name;
    bool shadows;            // blob shadows drawn
    float fogDistanceScale;  // fog start and end distances (and what is drawn at all) scaled
    int multisampling;       // samples per pixel; 1 is none
    bool vertexLighting;  // plain surfaces lit per vertex instead of per pixel
};

std::span<const QualityLevel> qualityLevels();
// The level at `index`, clamped into range.
const QualityLevel& qualityLevel(int index);
int clampQualityLevel(int index);
// The index of the level named exactly so ("Low", "Medium", "High").
std::optional<int> qualityLevelNamed(std::string_view name);
inline constexpr int kDefaultQualityLevel = 2;

}  // namespace tarmac::render
