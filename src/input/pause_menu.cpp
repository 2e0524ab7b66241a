#include "input/pause_menu.hpp"

#include <string_view>

#include "frontend/menu_manager.hpp"
#include "input/mobile_init_after_pause.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/standalone_input_module.hpp"
#include "race/game_manager.hpp"
#include "race/game_mode.hpp"
#include "race/pause_manager.hpp"

namespace tarmac {

namespace {

void showPage(const SceneObject& canvas, int page) {
    if (auto* pages = canvas.get<Menu_Manager>()) pages->GoToOtherPageWithHisNumber(page);
}

// Toggles the race's pause through the broadcaster on "PauseManager".
void pauseGame(const SceneObject& pauseManager) {
    if (auto* pause = pauseManager.get<PauseManager>()) pause->PauseGame();
}

bool racePaused(const Component& from) {
    const SceneObject* manager = from.scene().find("Game_Manager").get();
    const auto* session = manager ? manager->get<Game_Manager>() : nullptr;
    return session && session->b_Pause;
}

// Shows `page`, selects `buttonName` when it exists and makes "Submit" the submit input, so
// that the pad and keyboard operate the pause page at once.
void showPauseTarget(const Component& from, const SceneObject* canvas, ui::EventSystem* eventSystem, int page,
                     std::string_view buttonName) {
    if (!canvas) return;
    showPage(*canvas, page);
    if (!eventSystem) return;
    if (SceneObject* button = from.scene().find(buttonName).get()) eventSystem->SetSelectedGameObject(button);
    if (auto* module = eventSystem->object().get<ui::StandaloneInputModule>()) module->submitButton = "Submit";
}

}  // namespace

void openPauseMenu(const Component& from, const SceneObject* canvas, ui::EventSystem* eventSystem) {
    if (storedGameMode(from.engine()) == GameMode::OnlineMultiPlayer) {
        showPauseTarget(from, canvas, eventSystem, kOnlinePausePage, "btn_ResumeOnline");
        return;
    }
    if (racePaused(from)) {
        closePauseMenu(from, canvas);
        return;
    }
    // Resume first, so that Return (or the pad's Validate) goes back to the race rather than
    // switching the sound off.
    showPauseTarget(from, canvas, eventSystem, kOfflinePausePage, "btn_Resume");
    if (SceneObject* pause = from.scene().find("PauseManager").get()) pauseGame(*pause);
}

void closePauseMenu(const Component& from, const SceneObject* canvas) {
    // In the order of the pause page's resume button.
    SceneObject* pause = from.scene().find("PauseManager").get();
    if (pause) pauseGame(*pause);
    if (canvas) showPage(*canvas, kRaceViewPage);
    if (pause)
        if (auto* touchLayer = pause->get<MobileInitAfterPause>()) touchLayer->ActivateMobileInput();
}

}  // namespace tarmac
