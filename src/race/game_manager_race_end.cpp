// The end of a race for the local players: the congratulation page, a wait of unpaused time,
// then the result board (Arcade, Championship) or the time-trial name entry.
#include "input/default_bindings.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "race/game_mode.hpp"

namespace tarmac {

void Game_Manager::setFocus(const Ref<SceneObject>& target) const {
    if (eventSystem) eventSystem->SetSelectedGameObject(target.get());
}

void Game_Manager::RaceIsFinished() {
    if (inputModule) inputModule->submitButton = "Submit";
    setShown(canvasMobileInputs, false);
    // Every mode other than Arcade and Championship, online included, takes the time-trial flow.
    const GameMode mode = storedGameMode(engine());
    if (mode == GameMode::Arcade || mode == GameMode::Championship)
        startSequence("WinProcessARcade", WinProcessARcade());
    else
        startSequence("WinProcessTimeTrial", WinProcessTimeTrial());
}

Sequence Game_Manager::waitForResultBoard() {
    // Only unpaused time counts.
    float t = 0;
    // The exact comparison relies on moveTowards landing on the target value instead of stepping
    // past it. With a target of 2 and frames of 0.5 seconds t runs 0.5, 1, 1.5, 2 and the loop
    // ends; paused frames leave t as it is. A target of 0 skips the wait.
    while (t != TimeBetweenCongratulationAndResultBoard) {
        if (!b_Pause) t = moveTowards(t, TimeBetweenCongratulationAndResultBoard, time().deltaTime);
        co_await nextFrame();
    }
}

Sequence Game_Manager::WinProcessARcade() {
    showPage(10);
    co_await waitForResultBoard();
    // The mode is read from the store again after the wait; if it is neither of the two by then,
    // page 10 stays up.
    const GameMode mode = storedGameMode(engine());
    if (mode == GameMode::Arcade) {
        showPage(6);
        setFocus(buttonRestartGame_FirstSelectedObject);
    } else if (mode == GameMode::Championship) {
        showPage(12);
        setFocus(buttonNextPage_FirstSelectedObjectChampionship);
    }
    co_await nextFrame();
}

Sequence Game_Manager::WinProcessTimeTrial() {
    showPage(10);
    co_await waitForResultBoard();
    showPage(9);
    // The score entry is prepared once page 9 is up and before its button gets the focus.
    if (leaderboard) leaderboard->InitPlayerScore();
    setFocus(buttonValidateLetter_FirstSelectedObject);
}

void Game_Manager::InputsData() {
    if (auto* store = engine().service<SettingsStore>(); store && defaultInputsValues)
        writeAssetBindings(*store, *defaultInputsValues, &log());
}

void Game_Manager::InputsNoData() {
    if (auto* store = engine().service<SettingsStore>()) writeFactoryBindings(*store);
}

}  // namespace tarmac
