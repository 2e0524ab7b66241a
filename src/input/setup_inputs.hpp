#pragma once
// The remapping screen: players 1 and 2 each choose the keyboard or a pad, select an action's
// row and press the new key, pad button or stick direction. A capture watches the devices
// frame by frame, refuses unsuitable inputs with a short message on the player's label and
// always leaves the row showing a binding. Accepted bindings are stored at once.
//
// Rows are buttons named "Btn_" + action + "_J" + player (tag "btnRemapInput") with a "txt"
// child; "Btn_Choose_Controller_J1/J2" and "Btn_DefaultValue" carry "btnNavigationInputMenu".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/binding_model.hpp"
#include "input/default_inputs_values.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"

namespace tarmac {

class Input;

namespace ui {
class EventSystem;
class Text;
}  // namespace ui

class SetupInputs : public Component {
    TARMAC_COMPONENT(SetupInputs)

    // One player's objects on the screen, each list indexed by action.
    struct _ListOfVisualizationObjects {
        std::vector<Ref<SceneObject>> Names;     // row captions
        std::vector<Ref<SceneObject>> Buttons;   // row buttons
        std::vector<Ref<SceneObject>> Shadow;    // row decorations
        std::vector<Ref<ui::Text>> InputNames;  // row binding labels
        Ref<ui::Text> Info;                      // the player's message label
        static void describe(FieldList<_ListOfVisualizationObjects>& f);
    };
    using _ListOfInputs = BindingLists;

    bool b_Enabled = false;
    Ref<ui::Text> m_Text;  // the binding label of the row being captured
    bool b_WaitForInputs = false;
    Ref<ui::EventSystem> eventSystem;
    std::vector<std::string> l_gamepadNames;
    std::string s_ControllerType = "Keyboard";
    std::string s_ControllerTypeP2 = "Keyboard";
    std::string s_currentButtonToModify;
    std::vector<_ListOfInputs> ListOfInputs;  // record 0 player 1, record 1 player 2
    std::vector<_ListOfVisualizationObjects> ListOfVisualizationObjects;
    Ref<DefaultInputsValues> defaultInputsValues;

    static constexpr std::string_view kKeyboard = "Keyboard";
    static constexpr std::string_view kGamepad = "Gamepad";
    static constexpr std::string_view kPrompt = "press key";
    static constexpr double kMessageSeconds = 2.0;

    static void describe(FieldList<SetupInputs>& f);
    static void describeMethods(MethodList<SetupInputs>& m);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Opens the screen: stored bindings, both players on the keyboard.
    void InitWhenButtonInputsIsPressed();
    void EnableDisabled_SetupInput(bool newBool);
    // Toggles player 1 (0) or 2 (1) between keyboard and pad; needs that many pads.
    void ControllerType(int PlayerNumber);
    // Starts capturing for the selected row of player 1 or 2, `ui_Text` being its label.
    void ChangeInput(ui::Text* ui_Text, int PlayerNumber);
    // Redraw player 0 or 1's rows, or every player's (2), for the keyboard or the pad.
    void SwitchInputFromGamepadToDesktop(int PlayerNumber);
    void SwitchInputFromKeyboardToGamepad(int PlayerNumber);
    // Store a captured binding for the row named in s_currentButtonToModify.
    void UpdateSettingsKeyboardInputs(const std::string& _newString);
    void UpdateSettingsGamepadInputs(const std::string& _newString, int gamepadNumber);
    // Shows `newText` on `tmpText` for two seconds; a newer message replaces it.
    void NewTextInfo(ui::Text* tmpText, const std::string& newText);
    // Stops any capture and message and clears both message labels. A stopped capture ends as
    // a cancelled one: its row shows its binding again and navigation is back on.
    void StopAllSequences();
    // Restores the default bindings (stored and shown).
    void DefaultInputsParameters();
    void InputsData();
    void InputsNoData();
    void LoadInputsValues();

    // True while a keyboard or pad capture runs.
    bool capturing() const;

private:
    struct Row {
        int player;  // 1 or 2
        BindingAction action;
    };
    // The row a button name ("Btn_Left_J2") stands for.
    static std::optional<Row> rowOf(std::string_view buttonName);

    Input* input() const;
    std::string& binding(int player, BindingDevice device, BindingAction action);
    const std::string& controllerType(int player) const;
    BindingDevice deviceOf(int player) const;
    ui::Text* rowLabel(int player, BindingAction action) const;
    ui::Text* infoLabel(int player) const;
    int connectedPads() const;
    void rebuildGamepadNames();
    void setNavigation(bool on) const;

    void showRows(int player, BindingDevice device);
    void showRowsOfBoth();
    void writeControllerLabels() const;
    // The captured row's label shows its stored binding again.
    void redrawCaptured(BindingDevice device);
    // Ends a capture with a message on the captured row's player's label.
    void refuse(BindingDevice device, const std::string& message);
    void applyDefaults(const BindingTable& table);
    void handleRowPress(SceneObject& row, std::string_view key);
    void handleNavigationPress(SceneObject& selected);

    Sequence IE_KeyboardCapture();
    Sequence IE_GamepadCapture();
    Sequence IE_NewTextInfo(Ref<ui::Text> label);

    Ref<ui::Text> messageLabel_;  // the label of the message on show
};

}  // namespace tarmac
