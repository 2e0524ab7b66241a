/*
 * Decides from the stored game mode and the race's pause flag whether a pause input opens or
 * closes the pause page, then carries it out through by-name calls. Online, only the page and the
 * selection change. Offline, the flag must be read before PauseGame is called, because that call
 * flips it.
 */
#include "input/pause_menu.hpp"

#include <string_view>

#include "input/partner_calls.hpp"
#include "platform/core/engine.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/standalone_input_module.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

namespace {

// Shows `page`, selects `buttonName` when it exists and makes "Submit" the submit input, so
// that the pad and keyboard operate the pause page at once.
void showPauseTarget(const Component& from, const SceneObject* canvas, ui::EventSystem* eventSystem, int page,
                     std::string_view buttonName) {
    // Without a canvas no page is shown, so the selection and the submit input stay as they are.
    if (!canvas) return;
    input_partners::showPage(canvas, page);
    if (!eventSystem) return;
    // When no such button exists, the former selection remains.
    if (SceneObject* button = from.scene().find(buttonName).get()) eventSystem->SetSelectedGameObject(button);
    if (auto* module = eventSystem->object().get<ui::StandaloneInputModule>()) module->submitButton = "Submit";
}

}  // namespace

bool onlineMode(const Component& from) {
    const auto* store = from.engine().service<SettingsStore>();
    // A missing store counts as offline.
    return store && store->getString(keys::WhichGameMode) == keys::mode::OnlineMultiPlayer;
}

void openPauseMenu(const Component& from, const SceneObject* canvas, ui::EventSystem* eventSystem) {
    if (onlineMode(from)) {
        showPauseTarget(from, canvas, eventSystem, kOnlinePausePage, "btn_ResumeOnline");
        return;
    }
    if (input_partners::racePaused(from.scene().find("Game_Manager").get())) {
        closePauseMenu(from, canvas);
        return;
    }
    showPauseTarget(from, canvas, eventSystem, kOfflinePausePage, "btn_Sound");
    if (SceneObject* pause = from.scene().find("PauseManager").get()) input_partners::pauseGame(pause);
}

void closePauseMenu(const Component& from, const SceneObject* canvas) {
    // In the order of the pause page's resume button.
    SceneObject* pause = from.scene().find("PauseManager").get();
    // This is a toggle, so the race must be paused on entry; called on a running race it would
    // pause it.
    if (pause) input_partners::pauseGame(pause);
    if (canvas) input_partners::showPage(canvas, kRaceViewPage);
    if (pause) input_partners::activateMobileInput(pause);
}

}  // namespace tarmac
