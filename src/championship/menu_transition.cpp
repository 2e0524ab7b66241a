/*
 * Update runs the screen as a gate with two flags. Its first call starts the key-lock sequence,
 * and once that has set b_WaitBeforeAllowsKey, a held key sets b_isLoadingTrack and starts one of
 * the two load sequences. Both turn to the canvasGroup page before they ask for a load. The menu
 * route goes through objChampionship, the track route through the championshipM on the scene's
 * "championshipManager" object.
 */
#include "championship/menu_transition.hpp"

#include "championship/championship_m.hpp"
#include "championship/v2_championship.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/core/core.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas_group.hpp"

namespace tarmac {

void MenuTransition::describe(FieldList<MenuTransition>& f) {
    f.field<&MenuTransition::objChampionship>("objChampionship");
    f.field<&MenuTransition::canvasMainMenu>("canvasMainMenu");
    f.field<&MenuTransition::canvasGroup>("canvasGroup");
    f.field<&MenuTransition::b_isLoadingTrack>("b_isLoadingTrack");
    f.field<&MenuTransition::b_isMainMenu>("b_isMainMenu");
    f.field<&MenuTransition::b_WaitBeforeAllowsKey>("b_WaitBeforeAllowsKey");
    f.field<&MenuTransition::b_Once>("b_Once");
    f.field<&MenuTransition::whichButtonIsPressed>("whichButtonIsPressed");
}

void MenuTransition::describeMethods(MethodList<MenuTransition>& m) {
    m.method<&MenuTransition::KVR_Change_whichButtonIsPressed>("KVR_Change_whichButtonIsPressed");
    m.method<&MenuTransition::KVR_RestartChampionship>("KVR_RestartChampionship");
    m.method<&MenuTransition::KVR_LoadNextChampionshipTrack>("KVR_LoadNextChampionshipTrack");
}

void MenuTransition::Update() {
    if (!b_Once) {
        b_Once = true;
        startSequence("I_WaitBeforeAllowsKey", I_WaitBeforeAllowsKey());
    }
    if (!b_WaitBeforeAllowsKey || b_isLoadingTrack) return;
    const auto* input = engine().service<Input>();
    // The key is polled as held, so one pressed during the lock and still down when it ends counts
    // at once.
    if (!input || !input->anyHeld()) return;
    // Set before the sequence starts, so that later Update calls return early while the key is
    // still down.
    b_isLoadingTrack = true;
    if (b_isMainMenu) startSequence("I_LoadFromMenu", I_LoadFromMenu());
    else startSequence("I_LoadFromTrack", I_LoadFromTrack());
}

Sequence MenuTransition::I_WaitBeforeAllowsKey() {
    co_await seconds(kKeyLockSeconds);
    b_WaitBeforeAllowsKey = true;
}

Sequence MenuTransition::I_LoadFromMenu() {
    if (canvasMainMenu && canvasGroup) canvasMainMenu->GoToOtherPage(canvasGroup.get());
    if (objChampionship) objChampionship->KVR_LoadFirstChampionshipTrack();
    co_return;
}

Sequence MenuTransition::I_LoadFromTrack() {
    if (canvasMainMenu && canvasGroup) canvasMainMenu->GoToOtherPage(canvasGroup.get());
    // Any value but 0 or 1 shows the page and starts no load.
    if (whichButtonIsPressed == 1) KVR_RestartChampionship();
    else if (whichButtonIsPressed == 0) KVR_LoadNextChampionshipTrack();
    co_return;
}

// The manager is looked up by name at the time of the call; without the object or its component
// nothing happens.
void MenuTransition::KVR_RestartChampionship() {
    if (auto object = scene().find("championshipManager"))
        if (auto* manager = object->get<championshipM>()) manager->KVR_Init_Championship();
}

void MenuTransition::KVR_LoadNextChampionshipTrack() {
    if (auto object = scene().find("championshipManager"))
        if (auto* manager = object->get<championshipM>()) manager->KVR_LoadASceneWhenPlayIsPressed_MainMenu();
}

}  // namespace tarmac
