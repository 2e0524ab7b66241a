#pragma once
// The main menu's start: once its first frame has ended it resets the championship run,
// opens the page that fits how the menu was entered and selects that page's first button:
//
//   "WeAreOnTrack"   "Which_GameMode"      page   selected
//   not 1            any                   0      Case02_FirstSelectedObject
//   1                "OnlineMultiPlayer"   0      Case02_FirstSelectedObject
//   1                "Championship"        11     nothing (the selection is cleared)
//   1                any other             2      Case01_FirstSelectedObject
//
// (a button left unset clears the selection, so that no button of a hidden page keeps it),
// then stores "WeAreOnTrack" = 0 and shows the leaderboard (Time Trial) or the difficulty
// objects (any other mode). On a store without bindings it first writes the default ones.
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class Menu_Manager;
namespace ui {
class EventSystem;
}

class MainMenuInit : public Component {
    TARMAC_COMPONENT(MainMenuInit)

    Ref<Menu_Manager> menuManager;
    Ref<ui::EventSystem> eventSystem;
    Ref<SceneObject> Case01_FirstSelectedObject;  // back from an Arcade or Time Trial race
    Ref<SceneObject> Case02_FirstSelectedObject;  // the hub
    Ref<SceneObject> Case03_FirstSelectedObject;  // kept for the designers; not read
    Ref<SceneObject> leaderboard;
    Ref<SceneObject> leaderboardShadow;
    Ref<SceneObject> difficulty_01;
    Ref<SceneObject> difficulty_02;
    Ref<SceneObject> difficulty_03;
    Ref<SceneObject> difficulty_04;

    static constexpr int kHubPage = 0;
    static constexpr int kModePage = 2;
    static constexpr int kChampionshipPage = 11;

    static void describe(FieldList<MainMenuInit>& f);

    void Start() override;

    // The leaderboard objects in Time Trial, the difficulty objects otherwise.
    void showModeObjects(bool timeTrial) const;

private:
    Sequence KVR_Init();
    void resetChampionshipRun() const;
    // Shows the page the table above gives and selects its button.
    void openPage(bool fromRace, std::string_view mode) const;
    void showPage(int page, const Ref<SceneObject>& selected) const;
};

}  // namespace tarmac
