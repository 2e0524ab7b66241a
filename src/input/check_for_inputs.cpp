#include "input/check_for_inputs.hpp"

#include <string_view>

#include "frontend/menu_manager.hpp"
#include "frontend/toggle_sound_manager.hpp"
#include "input/binding_model.hpp"
#include "input/default_bindings.hpp"
#include "input/driving_keys.hpp"
#include "input/pause_menu.hpp"
#include "input/toolkit_submit.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/toggle.hpp"

namespace tarmac {

namespace {

constexpr std::string_view kPauseButtonTag = "btn_Pause";
constexpr std::string_view kMuteElement = "Mute";

}  // namespace

void CheckForInputs::describe(FieldList<CheckForInputs>& f) {
    f.field<&CheckForInputs::eventSystem>("eventSystem");
    f.field<&CheckForInputs::l_gamepadNames>("l_gamepadNames");
    f.field<&CheckForInputs::inputValidateJoystick1>("inputValidateJoystick1");
    f.field<&CheckForInputs::inputValidateJoystick2>("inputValidateJoystick2");
    f.field<&CheckForInputs::inputPauseJoystick1>("inputPauseJoystick1");
    f.field<&CheckForInputs::inputPauseJoystick2>("inputPauseJoystick2");
    f.field<&CheckForInputs::obj_Result>("obj_Result");
    f.field<&CheckForInputs::obj_SaveYourScore>("obj_SaveYourScore");
}

void CheckForInputs::describeMethods(MethodList<CheckForInputs>& m) {
    m.method<&CheckForInputs::updateInputs>("updateInputs");
    m.method<&CheckForInputs::F_OpenMenu>("F_OpenMenu");
}

void CheckForInputs::Awake() {
    SceneObject* events = scene().find("EventSystem").get();
    eventSystem = events ? events->get<ui::EventSystem>() : nullptr;
    // Without a selection service no button can be validated: a scene-authoring problem.
    if (!eventSystem) log().warning("KVR Creator : You need an EventSystem gameObject on your scene");
    updateInputs();
}

void CheckForInputs::Start() {
    // Again once every object of the scene is created: on a first run the race session
    // manager writes the default bindings at its own creation, which may come after ours.
    updateInputs();
}

void CheckForInputs::updateInputs() {
    const auto* store = engine().service<SettingsStore>();
    if (!store) return;
    inputValidateJoystick1 = readBinding(*store, 1, BindingDevice::Pad, BindingAction::Validate);
    inputValidateJoystick2 = readBinding(*store, 2, BindingDevice::Pad, BindingAction::Validate);
    inputPauseJoystick1 = readBinding(*store, 1, BindingDevice::Pad, BindingAction::Pause);
    inputPauseJoystick2 = readBinding(*store, 2, BindingDevice::Pad, BindingAction::Pause);
    escapeBound = escapeBoundToAnAction(*store);
}

KeyCode CheckForInputs::firstDownNamed(std::initializer_list<std::string_view> names) const {
    const auto* input = engine().service<Input>();
    if (!input || !input->anyWentDown()) return KeyCode::None;
    for (KeyCode code : allKeyCodes()) {
        if (!input->wentDown(code)) continue;
        const std::string_view name = keyName(code);
        for (std::string_view wanted : names)
            if (name == wanted) return code;
    }
    return KeyCode::None;
}

KeyCode CheckForInputs::FindTheKeyCodeUpdate() const {
    return firstDownNamed({inputValidateJoystick1, inputValidateJoystick2});
}

KeyCode CheckForInputs::FindThePauseKeyCodeUpdate() const {
    return firstDownNamed({inputPauseJoystick1, inputPauseJoystick2, keyName(KeyCode::P)});
}

void CheckForInputs::Update() {
    const auto* input = engine().service<Input>();
    if (!input) return;
    const bool anyKeyDown = input->anyWentDown();
    SceneObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;

    // 1. Validate: a pad's bound button presses the selected plain (untagged) element.
    if (anyKeyDown && selected && selected->compareTag(kUntagged)) {
        const KeyCode validate = FindTheKeyCodeUpdate();
        if (isButtonBinding(keyName(validate))) {
            rebuildGamepadNames();
            // Only a button of a pad the input layer numbers counts.
            const int pad = padOf(validate);
            if (pad >= 1 && pad <= static_cast<int>(l_gamepadNames.size())) pressSelected(*selected);
            return;
        }
    }

    // 2. and 3. Pause by "P" or by a pad's bound Pause button.
    const KeyCode pause = FindThePauseKeyCodeUpdate();
    if (pause == KeyCode::P || isButtonBinding(keyName(pause))) {
        if (pauseAllowedFrom(selected, anyKeyDown)) pauseGate();
        return;
    }

    // 4. Escape, the desktop's pause key: opens the pause page of a race and closes it again,
    // whatever has the focus, unless a player drives with it. Other pages (the remapping
    // screen over the pause page, say) and scenes without a race (the menus) keep it.
    if (input->wentDown(KeyCode::Escape) && !escapeBound && scene().find("PauseManager") && onPauseOrRaceView())
        pauseGate();
}

bool CheckForInputs::onPauseOrRaceView() const {
    const SceneObject* canvas = scene().find("Canvas_MainMenu").get();
    const auto* pages = canvas ? canvas->get<Menu_Manager>() : nullptr;
    return pages && (pages->CurrentPage == kOfflinePausePage || pages->CurrentPage == kRaceViewPage);
}

bool CheckForInputs::pauseAllowedFrom(const SceneObject* selected, bool anyKeyDown) const {
    if (!selected) return anyKeyDown;
    return selected->compareTag(kPauseButtonTag);
}

void CheckForInputs::rebuildGamepadNames() {
    l_gamepadNames.clear();
    const auto* input = engine().service<Input>();
    if (!input) return;
    const auto& names = input->padNames();
    for (std::size_t m = 0; m < names.size(); ++m) l_gamepadNames.push_back(names[m] + " : " + std::to_string(m));
}

void CheckForInputs::pressSelected(SceneObject& selected) {
    // Navigation events stay off while the element acts. A press that is also the interface's
    // submit input (the pads' button 16 is, by default) is left to the interface's input
    // module, which clicks the selected button or flips the selected switch itself: the press
    // must act once, whichever of the two runs first in the frame.
    const bool toolkitActs = toolkitSubmitsThisFrame(eventSystem.get(), engine().service<Input>()) &&
                             (selected.get<ui::Button>() || selected.get<ui::Toggle>());
    ui::EventSystem* events = eventSystem.get();
    if (events) events->sendNavigationEvents = false;
    if (toolkitActs) {
        // Done by the interface this frame.
    } else if (selected.name() == kMuteElement) {
        if (auto* sound = selected.get<ToggleSoundManager>()) {
            sound->GamePadMuteUnMuteSound();
        } else {
            log().warning("KVR Creator : Mute has no sound toggle to switch");
        }
    } else if (auto* button = selected.get<ui::Button>()) {
        button->press();
    } else if (auto* toggle = selected.get<ui::Toggle>()) {
        // A switch (the pause page's sound switch): its click flips it.
        toggle->toggleValue();
    }
    if (events) events->sendNavigationEvents = true;
}

void CheckForInputs::pauseGate() {
    const SceneObject* result = obj_Result.get();
    const SceneObject* score = obj_SaveYourScore.get();
    // Scenes without a result board always pause; with one, only while neither page shows.
    const bool open = (!result && !score) ||
                      (result && score && !result->activeInHierarchy() && !score->activeInHierarchy());
    if (open) F_OpenMenu();
}

void CheckForInputs::F_OpenMenu() {
    updateInputs();
    openPauseMenu(*this, scene().find("Canvas_MainMenu").get(), eventSystem.get());
}

}  // namespace tarmac
