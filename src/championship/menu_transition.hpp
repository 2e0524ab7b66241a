#pragma once
// The transition screen before a championship track: keys are ignored for half a second
// after it shows, then the first key held starts exactly one load. In the menu it loads the
// championship's first track; the copy in a track scene loads the next track or restarts the
// championship, as its buttons chose.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace tarmac {

class v2_Championship;
class Menu_Manager;
namespace ui {
class CanvasGroup;
}  // namespace ui

class MenuTransition : public Component {
    TARMAC_COMPONENT(MenuTransition)

    static constexpr float kKeyLockSeconds = 0.5f;

    Ref<v2_Championship> objChampionship;
    Ref<Menu_Manager> canvasMainMenu;
    Ref<ui::CanvasGroup> canvasGroup;  // the page shown while loading
    bool b_isLoadingTrack = false;
    bool b_isMainMenu = true;
    bool b_WaitBeforeAllowsKey = false;
    bool b_Once = false;
    int whichButtonIsPressed = 0;  // 0 next track, 1 restart the championship

    static void describe(FieldList<MenuTransition>& f);
    static void describeMethods(MethodList<MenuTransition>& m);

    void Update() override;

    void KVR_Change_whichButtonIsPressed(int value) { whichButtonIsPressed = value; }
    void KVR_RestartChampionship();
    void KVR_LoadNextChampionshipTrack();

private:
    Sequence I_WaitBeforeAllowsKey();
    Sequence I_LoadFromMenu();
    Sequence I_LoadFromTrack();
};

}  // namespace tarmac
