/*
 * Keeps the stored setting and the renderer's live counter in step, both when the choice changes
 * and when it is applied at start.
 */
#include "platform/render/frame_counter_switch.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/settings_store.hpp"

namespace tarmac::render {

void FrameCounterSwitch::SetFrameCounterShown(bool shown) {
    // Each service is looked up on its own, so a missing store doesn't stop the counter from
    // changing, nor a missing renderer the storing.
    if (auto* store = engine().service<SettingsStore>()) store->setInt(kShowFpsKey, shown ? 1 : 0);
    if (auto* renderer = engine().service<Renderer>()) renderer->frameCounter().shown = shown;
}

bool FrameCounterSwitch::frameCounterShown() const {
    const auto* store = engine().service<SettingsStore>();
    return store && store->getInt(kShowFpsKey) != 0;
}

void applyStoredFrameCounter(Engine& engine, bool forced) {
    auto* renderer = engine.service<Renderer>();
    if (!renderer) return;
    const auto* store = engine.service<SettingsStore>();
    renderer->frameCounter().shown = forced || (store && store->getInt(kShowFpsKey) != 0);
}

}  // namespace tarmac::render
