/*
 * Reacts to the menu's buttons by storing the choice and adjusting objects found by name in the
 * running scene. The player choice is kept in b_ModeSoloMulti and read when a mode is chosen, so
 * Choose_Solo_Or_Multi has to run before Choose_GameMode for the panels to match. The online
 * button takes a separate path: it checks that the lobby is in the build, then runs a sequence
 * that shows the loading page and starts the load.
 */
#include "frontend/main_menu_manage_chooses.hpp"

#include "frontend/main_menu_init.hpp"
#include "frontend/menu_manager.hpp"
#include "frontend/obj_ref_main_menu.hpp"
#include "frontend/show_if_set.hpp"
#include "frontend/track_selection.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/button.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

namespace {

// Searches the scene at each call and keeps nothing. It gives null when the object is absent, so
// callers test the result before using it.
template <class C>
C* componentOn(Scene& scene, std::string_view objectName) {
    auto holder = scene.find(objectName);
    return holder ? holder->get<C>() : nullptr;
}

}  // namespace

void MainMenuManageChooses::describe(FieldList<MainMenuManageChooses>& f) {
    f.field<&MainMenuManageChooses::b_ModeSoloMulti>("b_ModeSoloMulti");
    f.field<&MainMenuManageChooses::b_GameMode>("b_GameMode");
    f.field<&MainMenuManageChooses::btn_BackSelectMode>("btn_BackSelectMode");
    f.field<&MainMenuManageChooses::btn_ValidateChampionship>("btn_ValidateChampionship");
    f.field<&MainMenuManageChooses::btn_ValidateArcadeTrial>("btn_ValidateArcadeTrial");
    f.field<&MainMenuManageChooses::obj_OnlineNotAvailable>("obj_OnlineNotAvailable");
}

void MainMenuManageChooses::describeMethods(MethodList<MainMenuManageChooses>& m) {
    m.method<&MainMenuManageChooses::Choose_Solo_Or_Multi>("Choose_Solo_Or_Multi");
    m.method<&MainMenuManageChooses::Choose_GameMode>("Choose_GameMode");
    m.method<&MainMenuManageChooses::KVR_PressButtonChampionship>("KVR_PressButtonChampionship");
    m.method<&MainMenuManageChooses::KVR_PressButtonBackFromChampionship>("KVR_PressButtonBackFromChampionship");
    m.method<&MainMenuManageChooses::KVR_PressButtonArcadeTrial>("KVR_PressButtonArcadeTrial");
    m.method<&MainMenuManageChooses::KVR_PressButtonBackFromArcadeTrial>("KVR_PressButtonBackFromArcadeTrial");
    m.method<&MainMenuManageChooses::KVR_PressButtonOnlineMultiplayer>("KVR_PressButtonOnlineMultiplayer");
    m.method<&MainMenuManageChooses::QuitTheGame>("QuitTheGame");
}

void MainMenuManageChooses::Start() { showIfSet(obj_OnlineNotAvailable, !onlineAvailable()); }

bool MainMenuManageChooses::onlineAvailable() const {
    const SceneSource* source = engine().sceneSource();
    // A negative index means that the scene is not in the list; having no scene source counts as
    // having no lobby too.
    return source && source->sceneIndex(kLobbyScene) >= 0;
}

void MainMenuManageChooses::Choose_Solo_Or_Multi(std::string newMode) {
    if (auto* store = engine().service<SettingsStore>()) {
        if (newMode == "Solo")
            store->setInt(keys::HowManyPlayers, 1);
        else if (newMode == "Multi")
            store->setInt(keys::HowManyPlayers, 2);
    }
    // Moved only after the comparisons above, which still need the text. A text other than those
    // two is kept as well, and showPanelsForMode then leaves the panels alone outside Time Trial.
    b_ModeSoloMulti = std::move(newMode);
}

void MainMenuManageChooses::Choose_GameMode(std::string newMode) {
    b_GameMode = std::move(newMode);
    const bool known = b_GameMode == keys::mode::Arcade || b_GameMode == keys::mode::TimeTrial ||
                       b_GameMode == keys::mode::Championship;
    // An unknown mode stays in b_GameMode, but the stored mode and the panels keep their state.
    if (!known) return;
    if (auto* store = engine().service<SettingsStore>()) store->setString(keys::WhichGameMode, b_GameMode);
    showPanelsForMode(b_GameMode);
    // The track page shows the leaderboard or the difficulty for this mode, not for the mode
    // stored when the menu started.
    if (auto* start = componentOn<MainMenuInit>(scene(), "Canvas_MainMenu"))
        start->showModeObjects(b_GameMode == keys::mode::TimeTrial);
}

void MainMenuManageChooses::showPanelsForMode(std::string_view mode) const {
    objRef_MainMenu* areas = componentOn<objRef_MainMenu>(scene(), "ObjectsReference");
    TrackSelection* panels = componentOn<TrackSelection>(scene(), "TrackSelection");
    const Ref<SceneObject> noArea;
    const Ref<SceneObject>& extraCars = areas ? areas->carSelection_J4Plus : noArea;
    // Time Trial ignores the number of players: the three panels and the extra cars are hidden in
    // either case.
    if (mode == keys::mode::TimeTrial) {
        if (panels) {
            showIfSet(panels->J2, false);
            showIfSet(panels->J3, false);
            showIfSet(panels->J4, false);
        }
        showIfSet(extraCars, false);
        return;
    }
    // The larger layout needs both objects. If either is absent or the flag is off, Solo and Multi
    // give the same result: the three panels shown, the extra cars hidden.
    if (areas && areas->showMoreThan4Cars && panels) {
        showPanelsForMoreThan4Cars(*areas, *panels);
    } else if (b_ModeSoloMulti == "Solo" || b_ModeSoloMulti == "Multi") {
        if (panels) {
            showIfSet(panels->J2, true);
            showIfSet(panels->J3, true);
            showIfSet(panels->J4, true);
        }
        showIfSet(extraCars, false);
    }
}

// Solo: only player 1's panel; Multi: players 1 and 2 (player 2's panel keeps its state).
// The extra CPU cars are shown unless only the players' cars are wanted; the second preview
// camera serves them when player 2's panel does not.
void MainMenuManageChooses::showPanelsForMoreThan4Cars(objRef_MainMenu& areas, TrackSelection& panels) const {
    const bool solo = b_ModeSoloMulti == "Solo";
    if (!solo && b_ModeSoloMulti != "Multi") return;
    if (solo) showIfSet(panels.J2, false);
    showIfSet(panels.J3, false);
    showIfSet(panels.J4, false);
    // Returns before the camera line below, so the camera object keeps its state here.
    if (areas.showOnlyP1andP2) {
        showIfSet(areas.carSelection_J4Plus, false);
        return;
    }
    showIfSet(areas.carSelection_J4Plus, true);
    // Solo passes true and Multi false, matching player 2's panel, which was hidden above only for
    // Solo.
    showIfSet(areas.J4Plus_J2_Camera3D, solo);
}

// The Back button is shared by both mode paths, so the last press decides where Down leads. With
// either button unset the navigation stays as it was.
void MainMenuManageChooses::backGoesDownTo(const Ref<ui::Button>& target) const {
    if (btn_BackSelectMode && target)
        changeBtnNavigation.KVR_NewButtonNavigation(btn_BackSelectMode.get(), target.get(), "Down");
}

void MainMenuManageChooses::KVR_PressButtonChampionship() { backGoesDownTo(btn_ValidateChampionship); }
void MainMenuManageChooses::KVR_PressButtonBackFromChampionship() { backGoesDownTo(btn_ValidateChampionship); }
void MainMenuManageChooses::KVR_PressButtonArcadeTrial() { backGoesDownTo(btn_ValidateArcadeTrial); }
void MainMenuManageChooses::KVR_PressButtonBackFromArcadeTrial() { backGoesDownTo(btn_ValidateArcadeTrial); }

void MainMenuManageChooses::KVR_PressButtonOnlineMultiplayer() {
    // The name has to equal the one given to startSequence below, or a second press would start a
    // second load.
    if (isSequenceRunning("E_Load_LCD")) return;
    if (!onlineAvailable()) {
        // The loading page would stay up for good: the button says that online play is not here yet.
        showIfSet(obj_OnlineNotAvailable, true);
        log().info(std::string("Online play is not available: the build has no \"") + kLobbyScene + "\" scene");
        return;
    }
    startSequence("E_Load_LCD", E_Load_LCD(kLobbyScene));
}

void MainMenuManageChooses::QuitTheGame() { engine().quit(); }

// The name is taken by value because the sequence goes on after the caller has returned.
Sequence MainMenuManageChooses::E_Load_LCD(std::string sceneName) {
    if (auto* pages = componentOn<Menu_Manager>(scene(), "Canvas_MainMenu"))
        pages->GoToOtherPageWithHisNumber(kLoadingPage);
    // Two frame ends pass so that the loading page can be drawn before the load begins.
    co_await endOfFrame();
    co_await endOfFrame();
    auto load = engine().loadSceneAsync(sceneName);
    // Having no load ends the sequence at once, so the next press is accepted again.
    if (!load) co_return;
    // The sequence lasts until the lobby replaces this scene, so a second press is ignored.
    // The condition watches through a plain pointer (`load` keeps the operation alive): GCC 12
    // destroys a co_await's temporary awaiter twice, which would release a captured owner twice.
    const SceneLoad* watched = load.get();
    co_await until([watched] { return watched->isDone; });
}

}  // namespace tarmac
