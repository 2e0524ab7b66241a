#pragma once
// The quality level a game starts on. The settings page keeps the player's choice under
// "Display_QualityLevel" (an index into the quality levels); until there is one, a short
// measured warm-up picks the highest level this machine draws within budget, and stores it.
#include <functional>
#include <optional>
#include <string_view>

namespace tarmac {
class Engine;
class SettingsStore;
}  // namespace tarmac

namespace tarmac::render {

inline constexpr std::string_view kQualityLevelKey = "Display_QualityLevel";
// What the warm-up's load (about the shading of a race view) may cost at the chosen level: a
// 60 Hz frame.
inline constexpr double kWarmUpBudgetSeconds = 1.0 / 60;

// Seconds the warm-up frame takes at a level; nothing when it cannot be measured.
using FrameCostProbe = std::function<std::optional<double>(int level)>;

// The highest level whose cost fits the budget, trying from the top down (so the cheap
// levels are measured only when the dear ones do not fit); the lowest when none fits;
// nothing when the probe cannot measure.
std::optional<int> chooseQualityLevel(const FrameCostProbe& probe, double budgetSeconds);

// The stored level (clamped), or the one the probe chooses, stored; nothing when the store
// has none and the probe cannot measure.
std::optional<int> storedOrMeasuredQualityLevel(SettingsStore& store, const FrameCostProbe& probe,
                                                double budgetSeconds = kWarmUpBudgetSeconds);

// At start: sets the display to the stored level, measuring and storing one first on a fresh
// store, unless `override` (the command line's --quality) chooses a level for this run only.
void applyStartQualityLevel(Engine& engine, std::optional<int> override = std::nullopt);

}  // namespace tarmac::render
