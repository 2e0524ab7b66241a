#pragma once
// Opening the pause page, shared by the keyboard and pad polling and the on-screen pause
// button. Online the pause page (15) only covers the race, which keeps running; offline the
// pause page (0) opens and the race is paused through "PauseManager".
namespace tarmac {

class Component;
class SceneObject;
namespace ui {
class EventSystem;
}

inline constexpr int kOfflinePausePage = 0;
inline constexpr int kOnlinePausePage = 15;

// `canvas` is the page manager's object and `eventSystem` the selection service; either may
// be null, which skips the steps that need it. `from` is any component of the scene.
void openPauseMenu(const Component& from, const SceneObject* canvas, ui::EventSystem* eventSystem);

// True when the stored game mode is the online one.
bool onlineMode(const Component& from);

}  // namespace tarmac
