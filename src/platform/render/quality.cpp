/*
 * Holds the fixed table of quality levels and finds an entry by clamped index or by exact name.
 */
#include "platform/render/quality.hpp"

#include <algorithm>
#include <array>

namespace tarmac::render {

namespace {
constexpr std::array<QualityLevel, 3> kLevels{{
    {"Low", false, 0.5f, 1, true},
    {"Medium", true, 0.75f, 1, false},
    {"High", true, 1.0f, 4, false},
}};
}  // namespace

std::span<const QualityLevel> qualityLevels() { return kLevels; }

std::optional<int> qualityLevelNamed(std::string_view name) {
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        if (kLevels[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

// With three levels, -1 becomes 0 and 7 becomes 2, so qualityLevel can index the table without a
// check of its own.
int clampQualityLevel(int index) { return std::clamp(index, 0, static_cast<int>(kLevels.size()) - 1); }

const QualityLevel& qualityLevel(int index) { return kLevels[static_cast<std::size_t>(clampQualityLevel(index))]; }

}  // namespace tarmac::render
