#include "input/mobile_init_after_pause.hpp"

#include "frontend/menu_manager.hpp"
#include "input/init_mobile_inputs.hpp"
#include "input/pause_menu.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "race/game_manager.hpp"
#include "vehicle/car_controller.hpp"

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
    bindPlayerOne();
    // Over the race view at once; over another page (pause, result) it waits for the race to
    // go on: the pause page's resume brings it back, a finished race never does.
    const SceneObject* canvas = scene().find("Canvas_MainMenu").get();
    const auto* pages = canvas ? canvas->get<Menu_Manager>() : nullptr;
    if (pages && pages->CurrentPage == kRaceViewPage && canvas->activeInHierarchy()) ActivateMobileInput();
}

void MobileInitAfterPause::bindPlayerOne() {
    // Player 1's car looks for the layer when it loads its bindings; hidden then, the layer
    // was not found, so it is given the car now.
    auto* layer = MobileInputCanvas ? MobileInputCanvas->get<InitMobileInputs>() : nullptr;
    const Game_Manager* session = Game_Manager::instance.get();
    if (!layer || layer->carController || !session || session->list_Cars.empty() || !session->list_Cars[0]) return;
    layer->F_InitMobileButtons(session->list_Cars[0]->object());
}

void MobileInitAfterPause::ActivateMobileInput() {
    if (b_MobileInputActivated && MobileInputCanvas) MobileInputCanvas->setActive(true);
}

}  // namespace tarmac
