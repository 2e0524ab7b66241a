/*
 * Sets up the menu page when the menu scene starts. Start writes missing key bindings and launches
 * a sequence, which waits for the end of the frame, clears the championship run, and turns two
 * stored values, the on-track flag and the game mode, into a page, a selection and a set of
 * visible objects. The flag is read before it is reset, so it steers one menu start only.
 */
#include "frontend/main_menu_init.hpp"

#include <string>

#include "championship/championship_m.hpp"
#include "frontend/menu_manager.hpp"
#include "frontend/show_if_set.hpp"
#include "input/default_bindings.hpp"
#include "platform/core/engine.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/event_system.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

void MainMenuInit::describe(FieldList<MainMenuInit>& f) {
    f.field<&MainMenuInit::menuManager>("menuManager");
    f.field<&MainMenuInit::eventSystem>("eventSystem");
    f.field<&MainMenuInit::Case01_FirstSelectedObject>("Case01_FirstSelectedObject");
    f.field<&MainMenuInit::Case02_FirstSelectedObject>("Case02_FirstSelectedObject");
    f.field<&MainMenuInit::Case03_FirstSelectedObject>("Case03_FirstSelectedObject");
    f.field<&MainMenuInit::leaderboard>("leaderboard");
    f.field<&MainMenuInit::leaderboardShadow>("leaderboardShadow");
    f.field<&MainMenuInit::difficulty_01>("difficulty_01");
    f.field<&MainMenuInit::difficulty_02>("difficulty_02");
    f.field<&MainMenuInit::difficulty_03>("difficulty_03");
    f.field<&MainMenuInit::difficulty_04>("difficulty_04");
}

// The car page browses with the players' keys: on a fresh store they would be unbound until
// a first race or the remapping screen wrote them, so the menu writes the defaults as they do.
void MainMenuInit::Start() {
    if (auto* store = engine().service<SettingsStore>()) writeDefaultBindingsIfAbsent(*store, nullptr, &log());
    startSequence("KVR_Init", KVR_Init());
}

Sequence MainMenuInit::KVR_Init() {
    co_await endOfFrame();
    resetChampionshipRun();
    SettingsStore* store = engine().service<SettingsStore>();
    // Without a store this is false and the mode is empty, which leads to the hub page and the
    // difficulty objects.
    const bool fromRace = store && store->getInt(keys::WeAreOnTrack) == 1;
    const std::string mode = store ? store->getString(keys::WhichGameMode) : std::string();
    openPage(fromRace, mode);
    if (store) store->setInt(keys::WeAreOnTrack, 0);
    // Uses the stored mode even when the hub is opened: a stored Time Trial shows the leaderboard
    // objects before the player has chosen a mode again.
    showModeObjects(mode == keys::mode::TimeTrial);
    co_await nextFrame();
}

void MainMenuInit::resetChampionshipRun() const {
    // The run may not exist. When it does, track index and scores go back together, so that a new
    // championship does not begin with old scores.
    if (championshipM* run = championshipM::instance.get()) {
        run->currentTrackInTheList = 0;
        run->listScore.clear();
    }
}

void MainMenuInit::openPage(bool fromRace, std::string_view mode) const {
    if (!fromRace) {
        log().info("Start On hub Menu");
        showPage(kHubPage, Case02_FirstSelectedObject);
    } else if (mode == keys::mode::OnlineMultiPlayer) {
        showPage(kHubPage, Case02_FirstSelectedObject);
    } else if (mode == keys::mode::Championship) {
        showPage(kChampionshipPage, {});
    } else {
        showPage(kModePage, Case01_FirstSelectedObject);
    }
}

// No button to select clears the selection, so that no button of a hidden page keeps it.
void MainMenuInit::showPage(int page, const Ref<SceneObject>& selected) const {
    if (menuManager) menuManager->GoToOtherPageWithHisNumber(page);
    if (eventSystem) eventSystem->SetSelectedGameObject(selected.get());
}

void MainMenuInit::showModeObjects(bool timeTrial) const {
    showIfSet(leaderboard, timeTrial);
    showIfSet(leaderboardShadow, timeTrial);
    // Pointers are listed because a braced list of the references themselves would copy them.
    for (const auto* difficulty : {&difficulty_01, &difficulty_02, &difficulty_03, &difficulty_04})
        showIfSet(*difficulty, !timeTrial);
}

}  // namespace tarmac
