#include "input/mobile_init_after_pause.hpp"

#include "frontend/menu_manager.hpp"
#include "input/pause_menu.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"

namespace tarmac {

void MobileInitAfterPause::describe(FieldList<MobileInitAfterPause>& f) {
    f.field<&MobileInitAfterPause::MobileInputCanvas>("MobileInputCanvas");
    f.field<&MobileInitAfterPause::b_MobileInputActivated>("b_MobileInputActivated");
}

void MobileInitAfterPause::describeMethods(MethodList<MobileInitAfterPause>& m) {
    m.method<&MobileInitAfterPause::ActivateMobileInput>("ActivateMobileInput");
}

bool MobileInitAfterPause::touchScreen() const {
    const auto* input = engine().service<Input>();
    return input && input->touchScreenPresent();
}

void MobileInitAfterPause::Awake() {
    // Before any Start, so that Start records a layer hidden on a desktop as not shown.
    if (MobileInputCanvas && MobileInputCanvas->activeSelf() && !touchScreen()) {
        MobileInputCanvas->setActive(false);
        waitingForTouch_ = true;
    }
}

void MobileInitAfterPause::Start() {
    if (!waitingForTouch_) b_MobileInputActivated = MobileInputCanvas && MobileInputCanvas->activeInHierarchy();
}

void MobileInitAfterPause::Update() {
    if (!waitingForTouch_ || !touchScreen()) return;
    waitingForTouch_ = false;
    b_MobileInputActivated = true;
    // Over the race view at once; over another page (pause, result) it waits for the race to
    // go on: the pause page's resume brings it back, a finished race never does.
    const SceneObject* canvas = scene().find("Canvas_MainMenu").get();
    const auto* pages = canvas ? canvas->get<Menu_Manager>() : nullptr;
    if (pages && pages->CurrentPage == kRaceViewPage && canvas->activeInHierarchy()) ActivateMobileInput();
}

void MobileInitAfterPause::ActivateMobileInput() {
    if (b_MobileInputActivated && MobileInputCanvas) MobileInputCanvas->setActive(true);
}

}  // namespace tarmac
