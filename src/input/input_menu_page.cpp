/*
 * Wraps the remapping screen in a page: showing it reloads and enables the SetupInputs found below
 * this object, and Back stops and disables that screen before the page changes. Escape in Update
 * ends in the same Back that data can call by name. The screen is looked up at each use, so a page
 * without one still opens and goes back.
 */
#include "input/input_menu_page.hpp"

#include "frontend/menu_manager.hpp"
#include "input/binding_model.hpp"
#include "input/setup_inputs.hpp"
#include "input/update_car_setting_in_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/event_system.hpp"

namespace tarmac {

void InputMenuPage::describe(FieldList<InputMenuPage>& f) {
    f.field<&InputMenuPage::backPage>("backPage");
    f.field<&InputMenuPage::s_SelectOnBack>("s_SelectOnBack");
    f.field<&InputMenuPage::s_SelectOnOpen>("s_SelectOnOpen");
    f.field<&InputMenuPage::b_InRace>("b_InRace");
}

void InputMenuPage::describeMethods(MethodList<InputMenuPage>& m) { m.method<&InputMenuPage::Back>("Back"); }

SetupInputs* InputMenuPage::setup() const { return object().getInChildren<SetupInputs>(true); }

// An empty name, an unknown object or a missing event system leaves the selection as it was.
void InputMenuPage::select(const std::string& name) const {
    if (name.empty()) return;
    auto events = scene().find("EventSystem");
    auto* system = events ? events->get<ui::EventSystem>() : nullptr;
    if (auto target = scene().find(name); system && target) system->SetSelectedGameObject(target.get());
}

void InputMenuPage::OnEnable() {
    if (SetupInputs* screen = setup()) {
        screen->InitWhenButtonInputsIsPressed();
        screen->EnableDisabled_SetupInput(true);
    }
    select(s_SelectOnOpen);
}

void InputMenuPage::Update() {
    const Input* input = engine().service<Input>();
    SetupInputs* screen = setup();
    if (!input || !screen || !input->wentDown(KeyCode::Escape) || screen->capturing()) return;
    const std::string escape(keyName(KeyCode::Escape));
    // Every record's keyboard list is searched, whatever device a player has chosen, so one
    // player's Escape binding keeps the page open for both.
    for (const auto& record : screen->ListOfInputs)
        for (const auto& key : record.Desktop)
            if (key == escape) return;
    Back();
}

void InputMenuPage::Back() {
    if (SetupInputs* screen = setup()) {
        screen->StopAllSequences();
        screen->EnableDisabled_SetupInput(false);
    }
    // Done once the screen is stopped, so no capture is still running when the cars re-read.
    if (b_InRace)
        if (auto* cars = get<UpdateCarSettingInUI>()) cars->updateAllCarInputsWhenExitInputMenu();
    if (auto canvas = scene().find("Canvas_MainMenu"))
        if (auto* pages = canvas->get<Menu_Manager>()) pages->GoToOtherPageWithHisNumber(backPage);
    select(s_SelectOnBack);
}

}  // namespace tarmac
