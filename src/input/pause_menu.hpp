#pragma once
// Opening the pause page, shared by the keyboard and pad polling and the on-screen pause
// button. Online the pause page (15) only covers the race, which keeps running; offline the
// pause page (0) opens and the race is paused through "PauseManager". The race's pause is a
// toggle: offline, a pause input that reaches an already paused race (a pause key pressed on
// the pause page's resume button, which is tagged as a pause control) leaves the pause as
// that button does, back to the race view, instead of showing the pause page over a race
// that the toggle has just let go.
namespace tarmac {

class Component;
class SceneObject;
namespace ui {
class EventSystem;
}

inline constexpr int kOfflinePausePage = 0;
inline constexpr int kOnlinePausePage = 15;
inline constexpr int kRaceViewPage = 5;

// `canvas` is the page manager's object and `eventSystem` the selection service; either may
// be null, which skips the steps that need it. `from` is any component of the scene.
void openPauseMenu(const Component& from, const SceneObject* canvas, ui::EventSystem* eventSystem);

// Lets an offline race go again: the race view (page 5) on `canvas`, the race resumed through
// "PauseManager" and the touch layer back if it was shown at the start.
void closePauseMenu(const Component& from, const SceneObject* canvas);

}  // namespace tarmac
