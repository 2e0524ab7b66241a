/*
 * Settles the quality level at start: an override wins, then the stored level, then one measured
 * through the renderer and stored for later starts. When none of these gives a level, the display
 * keeps the one it has.
 */
#include "platform/render/default_quality.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/display.hpp"
#include "platform/render/quality.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/settings_store.hpp"

namespace tarmac::render {

std::optional<int> chooseQualityLevel(const FrameCostProbe& probe, double budgetSeconds) {
    const int top = static_cast<int>(qualityLevels().size()) - 1;
    for (int level = top; level >= 0; --level) {
        const std::optional<double> cost = probe(level);
        if (!cost) return std::nullopt;
        // With three levels and a 16.7 ms budget, 30 ms at level 2 and 12 ms at level 1 return 1,
        // and level 0 is not measured.
        if (*cost <= budgetSeconds) return level;
    }
    return 0;
}

std::optional<int> storedOrMeasuredQualityLevel(SettingsStore& store, const FrameCostProbe& probe, double budgetSeconds) {
    if (store.hasKey(kQualityLevelKey)) return clampQualityLevel(store.getInt(kQualityLevelKey));
    const std::optional<int> chosen = chooseQualityLevel(probe, budgetSeconds);
    // A failed measurement stores nothing, so the next call measures again.
    if (chosen) store.setInt(kQualityLevelKey, *chosen);
    return chosen;
}

void applyStartQualityLevel(Engine& engine, std::optional<int> override) {
    auto* display = engine.service<Display>();
    if (!display) return;
    std::optional<int> level = override;
    if (!level)
        if (auto* store = engine.service<SettingsStore>()) {
            auto* renderer = engine.service<Renderer>();
            std::string measured;
            level = storedOrMeasuredQualityLevel(*store, [&](int l) -> std::optional<double> {
                const std::optional<double> cost = renderer ? renderer->measureFrameCost(l) : std::nullopt;
                if (cost) measured += " " + std::string(qualityLevel(l).name) + " " + std::to_string(*cost * 1e3) + " ms";
                return cost;
            });
            // The text stays empty when the level came from the store, so only a warm-up is
            // logged; substr(1) drops the leading space.
            if (!measured.empty() && level)
                engine.log().info("Quality level " + std::string(qualityLevel(*level).name) +
                                  " chosen by the warm-up (" + measured.substr(1) + ")");
        }
    if (level) display->setQualityLevel(clampQualityLevel(*level));
}

}  // namespace tarmac::render
