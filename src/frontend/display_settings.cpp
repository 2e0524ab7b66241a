/*
 * Copies the display's quality, size and full-screen state into the settings store and applies
 * them again later. Writing takes whatever the display reports, while reading checks that each key
 * exists and that the size is plausible before it touches the display.
 */
#include "frontend/display_settings.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/render/display.hpp"
#include "platform/settings/settings_store.hpp"

namespace tarmac {

namespace {

constexpr int kSmallestSide = 320;
constexpr int kLargestSide = 16384;

// Both limits are included: 320 passes and 319 does not, and zero or negative sides fail as well.
bool plausibleSide(int pixels) { return pixels >= kSmallestSide && pixels <= kLargestSide; }

}  // namespace

void storeQualityLevel(SettingsStore& store, const render::Display& display) {
    store.setInt(keys::DisplayQualityLevel, display.qualityLevel());
}

void storeDisplaySettings(SettingsStore& store, const render::Display& display) {
    storeQualityLevel(store, display);
    const render::Resolution size = display.currentResolution();
    store.setInt(keys::DisplayWidth, size.width);
    store.setInt(keys::DisplayHeight, size.height);
    store.setInt(keys::DisplayFullScreen, display.fullScreen() ? 1 : 0);
}

void applyStoredDisplaySettings(const SettingsStore& store, render::Display& display, Log& log, bool applySize) {
    if (store.hasKey(keys::DisplayQualityLevel)) display.setQualityLevel(store.getInt(keys::DisplayQualityLevel), true);

    const bool fullScreenStored = store.hasKey(keys::DisplayFullScreen);
    const bool fullScreen = fullScreenStored ? store.getInt(keys::DisplayFullScreen) != 0 : display.fullScreen();
    // Quality has already been applied by now, but leaving here skips full screen as well as the
    // size.
    if (!applySize) return;
    if (store.hasKey(keys::DisplayWidth) && store.hasKey(keys::DisplayHeight)) {
        const int width = store.getInt(keys::DisplayWidth);
        const int height = store.getInt(keys::DisplayHeight);
        if (plausibleSide(width) && plausibleSide(height)) {
            // The full-screen state travels with the size, hence the return.
            display.setResolution(width, height, fullScreen);
            return;
        }
        log.warning("Stored screen size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not usable; keeping " + std::to_string(display.currentResolution().width) + "x" +
                    std::to_string(display.currentResolution().height));
    }
    // Reached when the size is incomplete or unusable: a stored 0x0 with full screen 1 logs the
    // warning and still switches to full screen.
    if (fullScreenStored) display.setFullScreen(fullScreen);
}

}  // namespace tarmac
