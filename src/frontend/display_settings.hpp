#pragma once
// The display choices kept in the settings store: the quality level, the screen size and
// full screen. The settings page stores them when the player changes them; the game applies
// them when it starts:
//
//   storeDisplaySettings(store, display);                   // after a change
//   applyStoredDisplaySettings(store, display, log, true);  // at start, once a window exists
#include <string_view>

namespace tarmac {

class Log;
class SettingsStore;

namespace render {
class Display;
}

namespace keys {
inline constexpr std::string_view DisplayQualityLevel = "Display_QualityLevel";  // int
inline constexpr std::string_view DisplayWidth = "Display_Width";                // int, pixels
inline constexpr std::string_view DisplayHeight = "Display_Height";              // int, pixels
inline constexpr std::string_view DisplayFullScreen = "Display_FullScreen";      // int: 0 or 1
}  // namespace keys

// Stores the display's quality level, size and full-screen state.
void storeDisplaySettings(SettingsStore& store, const render::Display& display);
// Stores only the quality level.
void storeQualityLevel(SettingsStore& store, const render::Display& display);

// Applies what the store holds; keys that are absent leave that part as it is. The size is
// applied only when `applySize` (a window run: a headless run keeps the size it was given)
// and when both sides are within 320 .. 16384; a size outside is logged once and skipped.
void applyStoredDisplaySettings(const SettingsStore& store, render::Display& display, Log& log, bool applySize);

}  // namespace tarmac
