#pragma once
// The main menu's choices: the number of players and the game mode (stored for the race
// scenes, and the car panels the mode shows), where navigation goes down from the mode
// page's Back button, and the online button, which shows the loading page and loads the
// online lobby. While the build has no lobby scene the online button says so instead.
#include <string>
#include <string_view>

#include "frontend/kvr_change_button_navigation.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class objRef_MainMenu;
class TrackSelection;
namespace ui {
class Button;
}

class MainMenuManageChooses : public Component {
    TARMAC_COMPONENT(MainMenuManageChooses)

    std::string b_ModeSoloMulti = "Solo";
    std::string b_GameMode = "Arcade";
    KVR_ChangeButtonNavigation changeBtnNavigation;
    Ref<ui::Button> btn_BackSelectMode;
    Ref<ui::Button> btn_ValidateChampionship;
    Ref<ui::Button> btn_ValidateArcadeTrial;
    // Shown while the build has no online lobby ("online play is not available yet").
    Ref<SceneObject> obj_OnlineNotAvailable;

    static constexpr const char* kLobbyScene = "KVR_Lobby";
    static constexpr int kLoadingPage = 10;

    static void describe(FieldList<MainMenuManageChooses>& f);
    static void describeMethods(MethodList<MainMenuManageChooses>& m);

    void Start() override;

    // "Solo" stores "HowManyPlayers" = 1, "Multi" 2, any other text nothing; the text is kept.
    void Choose_Solo_Or_Multi(std::string newMode);
    // Keeps the mode, stores a known one as "Which_GameMode" and shows or hides the car
    // panels of players 2 to 4 and of the extra CPU cars for it, and the track page's
    // leaderboard (Time Trial) or difficulty objects.
    void Choose_GameMode(std::string newMode);
    // Down from the mode page's Back button goes to the championship's / the Arcade and
    // Time Trial's validate button.
    void KVR_PressButtonChampionship();
    void KVR_PressButtonBackFromChampionship();
    void KVR_PressButtonArcadeTrial();
    void KVR_PressButtonBackFromArcadeTrial();
    // Shows the loading page and loads the online lobby; ignored while that load is under
    // way, and while the build has no lobby.
    void KVR_PressButtonOnlineMultiplayer();

    // The hub's Quit: the game ends after this frame.
    void QuitTheGame();

    // The build's scene list holds the online lobby.
    bool onlineAvailable() const;

private:
    Sequence E_Load_LCD(std::string sceneName);
    void showPanelsForMode(std::string_view mode) const;
    void showPanelsForMoreThan4Cars(objRef_MainMenu& areas, TrackSelection& panels) const;
    void backGoesDownTo(const Ref<ui::Button>& target) const;
};

}  // namespace tarmac
