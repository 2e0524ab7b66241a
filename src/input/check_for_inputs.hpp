#pragma once
// Menu and pause polling (on "Check_GamepadInputs"): a gamepad player's bound Validate button
// presses the selected plain interface button, and a player's bound Pause button or the key
// "P" opens the pause page; in a race, Escape opens and closes it. Only the pad Validate and
// Pause bindings of players 1 and 2 are read (and whether a keyboard binding took Escape);
// the interface toolkit's own navigation does the rest.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/key_code.hpp"

namespace tarmac {

namespace ui {
class EventSystem;
}

class CheckForInputs : public Component {
    TARMAC_COMPONENT(CheckForInputs)

    // The selection service, taken from "EventSystem" at creation.
    Ref<ui::EventSystem> eventSystem;
    // Pad name + " : " + pad index, one per pad number in use.
    std::vector<std::string> l_gamepadNames;
    std::string inputValidateJoystick1;
    std::string inputValidateJoystick2;
    std::string inputPauseJoystick1;
    std::string inputPauseJoystick2;
    // The result board and its score entry page: while one is shown, pause does not open.
    Ref<SceneObject> obj_Result;
    Ref<SceneObject> obj_SaveYourScore;
    // A player has bound Escape to a keyboard action: it does not pause then.
    bool escapeBound = false;

    static void describe(FieldList<CheckForInputs>& f);
    static void describeMethods(MethodList<CheckForInputs>& m);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Reloads the four pad bindings from the store, and whether Escape is bound.
    void updateInputs();
    // The first key, in key-code order, that went down this frame and is a player's pad
    // Validate binding; None when there is none.
    KeyCode FindTheKeyCodeUpdate() const;
    // The same for the pad Pause bindings and the key "P".
    KeyCode FindThePauseKeyCodeUpdate() const;
    // Opens the pause page (and pauses an offline race).
    void F_OpenMenu();

private:
    // The first key that went down this frame whose name is one of `names`.
    KeyCode firstDownNamed(std::initializer_list<std::string_view> names) const;
    void rebuildGamepadNames();
    void pressSelected(SceneObject& selected);
    void pauseGate();
    // Nothing is selected (and some key went down), or the selection is a pause button.
    bool pauseAllowedFrom(const SceneObject* selected, bool anyKeyDown) const;
    // The race scene's page manager shows the pause page or the race view.
    bool onPauseOrRaceView() const;
};

}  // namespace tarmac
