/*
 * Keeps a working copy of both players' keyboard and pad bindings in ListOfInputs and shows it in
 * rows of labels. Opening fills the copy from the store, or from the defaults when nothing is
 * stored, and shows the keyboard for both players. On a press, Update looks at the tag of the
 * selected object and either starts a capture for that row or runs a navigation button. Applying
 * defaults goes through one path that brings the store, the copy, the rows and the input polling
 * up to date in that order.
 */
#include "input/setup_inputs.hpp"

#include <string>

#include "input/check_for_inputs.hpp"
#include "input/default_bindings.hpp"
#include "input/remap_rows.hpp"
#include "input/toolkit_submit.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/input/key_code.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

namespace {

using namespace remap;

// These two tags decide what Update does with a press: a row starts a capture, a navigation button
// acts at once.
constexpr std::string_view kRowTag = "btnRemapInput";
constexpr std::string_view kNavigationTag = "btnNavigationInputMenu";
// Object names matched exactly, both to write the chosen device on the buttons and to tell which
// navigation button was pressed.
constexpr std::string_view kChooseControllerJ1 = "Btn_Choose_Controller_J1";
constexpr std::string_view kChooseControllerJ2 = "Btn_Choose_Controller_J2";
constexpr std::string_view kDefaultValue = "Btn_DefaultValue";
// Validate, Back and Pause: remapped on the pad only, hidden in the keyboard display.
constexpr int kFirstPadOnlyAction = static_cast<int>(BindingAction::Validate);

// An object of the screen by name, shown or not (the screen may be set up before its page is
// shown); elsewhere in the scene when the screen does not hold it.
SceneObject* findOnScreen(const SceneObject& screen, std::string_view name) {
    // Depth first: a child is tested before its own children, and its whole branch before the next
    // sibling. With duplicate names the first one in that order wins.
    for (const auto& child : screen.children()) {
        if (child->name() == name) return child.get();
        if (SceneObject* found = findOnScreen(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void SetupInputs::_ListOfVisualizationObjects::describe(FieldList<_ListOfVisualizationObjects>& f) {
    f.field<&_ListOfVisualizationObjects::Names>("Names");
    f.field<&_ListOfVisualizationObjects::Buttons>("Buttons");
    f.field<&_ListOfVisualizationObjects::Shadow>("Shadow");
    f.field<&_ListOfVisualizationObjects::InputNames>("InputNames");
    f.field<&_ListOfVisualizationObjects::Info>("Info");
}

void SetupInputs::describe(FieldList<SetupInputs>& f) {
    // The quoted names are what data uses to reach the fields, so renaming one cuts existing scene
    // data off from it.
    f.field<&SetupInputs::b_Enabled>("b_Enabled");
    f.field<&SetupInputs::m_Text>("m_Text");
    f.field<&SetupInputs::b_WaitForInputs>("b_WaitForInputs");
    f.field<&SetupInputs::eventSystem>("eventSystem");
    f.field<&SetupInputs::l_gamepadNames>("l_gamepadNames");
    f.field<&SetupInputs::s_ControllerType>("s_ControllerType");
    f.field<&SetupInputs::s_ControllerTypeP2>("s_ControllerTypeP2");
    f.field<&SetupInputs::s_currentButtonToModify>("s_currentButtonToModify");
    f.field<&SetupInputs::ListOfInputs>("ListOfInputs");
    f.field<&SetupInputs::ListOfVisualizationObjects>("ListOfVisualizationObjects");
    f.field<&SetupInputs::defaultInputsValues>("defaultInputsValues");
}

void SetupInputs::describeMethods(MethodList<SetupInputs>& m) {
    m.method<&SetupInputs::InitWhenButtonInputsIsPressed>("InitWhenButtonInputsIsPressed");
    m.method<&SetupInputs::EnableDisabled_SetupInput>("EnableDisabled_SetupInput");
    m.method<&SetupInputs::ControllerType>("ControllerType");
    m.method<&SetupInputs::StopAllSequences>("StopAllSequences");
    m.method<&SetupInputs::DefaultInputsParameters>("DefaultInputsParameters");
}

// --- helpers --------------------------------------------------------------------------------

Input* SetupInputs::input() const { return engine().service<Input>(); }

// Builds each possible row name and compares, rather than parsing the text, so it stays in step
// with rowName. A name that matches no player and action gives nullopt.
std::optional<SetupInputs::Row> SetupInputs::rowOf(std::string_view buttonName) {
    for (int player = 1; player <= keys::BindingPlayerCount; ++player)
        for (int a = 0; a < kBindingActionCount; ++a)
            if (buttonName == rowName(static_cast<BindingAction>(a), player))
                return Row{player, static_cast<BindingAction>(a)};
    return std::nullopt;
}

// `player` counts from 1 and must not exceed BindingPlayerCount: player 2 reads record 1. Entries
// added by growing are empty, which the rows show as "-". Use the returned reference at once,
// since a later resize of the list can leave it dangling.
std::string& SetupInputs::binding(int player, BindingDevice device, BindingAction action) {
    // Scene data may give short records: they grow to one entry per action.
    if (ListOfInputs.size() < static_cast<std::size_t>(keys::BindingPlayerCount))
        ListOfInputs.resize(keys::BindingPlayerCount);
    _ListOfInputs& record = ListOfInputs[static_cast<std::size_t>(player - 1)];
    auto& list = device == BindingDevice::Desktop ? record.Desktop : record.Gamepad;
    if (list.size() < static_cast<std::size_t>(kBindingActionCount)) list.resize(kBindingActionCount);
    return list[static_cast<std::size_t>(action)];
}

const std::string& SetupInputs::controllerType(int player) const {
    return player == 1 ? s_ControllerType : s_ControllerTypeP2;
}

// The text shown on the chooser button is also the state: kGamepad means the pad, and any other
// text counts as the keyboard.
BindingDevice SetupInputs::deviceOf(int player) const {
    return controllerType(player) == kGamepad ? BindingDevice::Pad : BindingDevice::Desktop;
}

// Null when scene data lists fewer players or labels than expected; setText skips a null label. A
// player of 0 becomes a huge unsigned index and so fails the size test too.
ui::Text* SetupInputs::rowLabel(int player, BindingAction action) const {
    const auto p = static_cast<std::size_t>(player - 1);
    if (p >= ListOfVisualizationObjects.size()) return nullptr;
    const auto& labels = ListOfVisualizationObjects[p].InputNames;
    const auto a = static_cast<std::size_t>(action);
    return a < labels.size() ? labels[a].get() : nullptr;
}

ui::Text* SetupInputs::infoLabel(int player) const {
    const auto p = static_cast<std::size_t>(player - 1);
    return p < ListOfVisualizationObjects.size() ? ListOfVisualizationObjects[p].Info.get() : nullptr;
}

int SetupInputs::connectedPads() const {
    const Input* in = input();
    return in ? in->connectedPadCount() : 0;
}

void SetupInputs::rebuildGamepadNames() {
    l_gamepadNames.clear();
    const Input* in = input();
    if (!in) return;
    const auto& names = in->padNames();
    // The number is the pad's place in the list, from 0: a first pad called "Pad" is listed as
    // "Pad : 0".
    for (std::size_t i = 0; i < names.size(); ++i) l_gamepadNames.push_back(names[i] + " : " + std::to_string(i));
}

void SetupInputs::setNavigation(bool on) const {
    if (ui::EventSystem* events = eventSystem.get()) events->sendNavigationEvents = on;
}

// A running message does not count as a capture, so a row can be pressed again while the last
// message is still showing.
bool SetupInputs::capturing() const {
    return isSequenceRunning(kKeyboardCapture) || isSequenceRunning(kGamepadCapture);
}

// --- opening and display --------------------------------------------------------------------

void SetupInputs::Awake() {
    SceneObject* events = scene().find("EventSystem").get();
    eventSystem = events ? events->get<ui::EventSystem>() : nullptr;
    if (!events) log().warning("KVR Creator : You need an EventSystem gameObject on your scene");
    InitWhenButtonInputsIsPressed();
}

// The bindings must be in ListOfInputs before the last call, which draws the rows from them. Both
// players go back to the keyboard at each opening, so a pad chosen earlier has to be chosen again;
// the 2 stands for both players.
void SetupInputs::InitWhenButtonInputsIsPressed() {
    const SettingsStore* store = engine().service<SettingsStore>();
    if (store && bindingsStored(*store)) LoadInputsValues();
    else DefaultInputsParameters();
    s_ControllerType = kKeyboard;
    s_ControllerTypeP2 = kKeyboard;
    writeControllerLabels();
    SwitchInputFromGamepadToDesktop(2);
}

void SetupInputs::EnableDisabled_SetupInput(bool newBool) { b_Enabled = newBool; }

void SetupInputs::OnDisable() {
    // Leaving the screen (its page hidden) ends what runs on it.
    if (capturing() || isSequenceRunning(kMessage)) StopAllSequences();
}

void SetupInputs::LoadInputsValues() {
    const SettingsStore* store = engine().service<SettingsStore>();
    if (!store) return;
    // Growing first gives each player a record even when scene data has none. Records beyond
    // BindingPlayerCount are left alone.
    if (ListOfInputs.size() < static_cast<std::size_t>(keys::BindingPlayerCount))
        ListOfInputs.resize(keys::BindingPlayerCount);
    for (std::size_t i = 0; i < ListOfInputs.size() && i < static_cast<std::size_t>(keys::BindingPlayerCount); ++i)
        loadInputsValues(*store, static_cast<int>(i) + 1, ListOfInputs[i]);
}

void SetupInputs::writeControllerLabels() const {
    for (auto [name, type] : {std::pair{kChooseControllerJ1, &s_ControllerType}, {kChooseControllerJ2, &s_ControllerTypeP2}})
        if (SceneObject* button = findOnScreen(object(), name)) setText(labelOf(button), *type);
        else if (auto elsewhere = scene().find(name)) setText(labelOf(elsewhere.get()), *type);
}

void SetupInputs::showRows(int player, BindingDevice device) {
    const auto p = static_cast<std::size_t>(player - 1);
    if (p >= ListOfVisualizationObjects.size()) return;
    const auto& objects = ListOfVisualizationObjects[p];
    const bool padRowsShown = device == BindingDevice::Pad;
    for (int a = 0; a < kBindingActionCount; ++a) {
        const auto action = static_cast<BindingAction>(a);
        // Labels are written for hidden rows too, so they are already right when the rows are
        // shown.
        setText(rowLabel(player, action), shown(binding(player, device, action)));
        // Actions before Validate exist on both devices and keep their visibility. From Validate
        // on, the three lists are indexed by action, and each may be shorter than the others or
        // hold empty references.
        if (a < kFirstPadOnlyAction) continue;
        for (const auto* list : {&objects.Names, &objects.Buttons, &objects.Shadow})
            if (static_cast<std::size_t>(a) < list->size())
                if (SceneObject* o = (*list)[static_cast<std::size_t>(a)].get()) o->setActive(padRowsShown);
    }
}

// Draws each player's chosen device, so applying defaults while player 1 is on the pad keeps the
// pad rows on view.
void SetupInputs::showRowsOfBoth() {
    for (int player = 1; player <= keys::BindingPlayerCount; ++player) showRows(player, deviceOf(player));
}

// PlayerNumber counts from 0 here, unlike `player`: 0 is player 1, 1 is player 2 and 2 is both.
// Only the display changes; the chosen controller type is set by the callers.
void SetupInputs::SwitchInputFromGamepadToDesktop(int PlayerNumber) {
    for (int player = 1; player <= keys::BindingPlayerCount; ++player)
        if (PlayerNumber == 2 || PlayerNumber == player - 1) showRows(player, BindingDevice::Desktop);
}

void SetupInputs::SwitchInputFromKeyboardToGamepad(int PlayerNumber) {
    for (int player = 1; player <= keys::BindingPlayerCount; ++player)
        if (PlayerNumber == 2 || PlayerNumber == player - 1) showRows(player, BindingDevice::Pad);
}

void SetupInputs::ControllerType(int PlayerNumber) {
    if (PlayerNumber != 0 && PlayerNumber != 1) return;
    // Player 1 needs one connected pad and player 2 needs two: PlayerNumber 1 asks for at least 2.
    if (connectedPads() < PlayerNumber + 1) return;
    std::string& type = PlayerNumber == 0 ? s_ControllerType : s_ControllerTypeP2;
    type = type == kKeyboard ? std::string(kGamepad) : std::string(kKeyboard);
    if (type == kGamepad) SwitchInputFromKeyboardToGamepad(PlayerNumber);
    else SwitchInputFromGamepadToDesktop(PlayerNumber);
    // The new type is written on whatever is selected, which is taken to be the chooser button
    // just pressed.
    if (SceneObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr)
        setText(labelOf(selected), type);
}

// --- defaults -------------------------------------------------------------------------------

void SetupInputs::DefaultInputsParameters() {
    // The asset referenced by the scene takes precedence; the built-in table is used only when no
    // asset is set.
    if (defaultInputsValues) InputsData();
    else InputsNoData();
}

void SetupInputs::InputsData() {
    if (defaultInputsValues) applyDefaults(assetBindings(*defaultInputsValues, &log()));
}

void SetupInputs::InputsNoData() { applyDefaults(factoryBindings()); }

void SetupInputs::applyDefaults(const BindingTable& table) {
    // Without a store the defaults still reach the copy and the rows, but are not saved.
    if (SettingsStore* store = engine().service<SettingsStore>()) writeBindings(*store, table);
    for (int player = 1; player <= keys::BindingPlayerCount; ++player)
        for (int a = 0; a < kBindingActionCount; ++a)
            for (BindingDevice device : {BindingDevice::Desktop, BindingDevice::Pad}) {
                const auto action = static_cast<BindingAction>(a);
                binding(player, device, action) = table[static_cast<std::size_t>(player - 1)].text(device, action);
            }
    showRowsOfBoth();
    // Told last, once the store and the copy both hold the new table.
    if (auto polling = scene().find("Check_GamepadInputs"))
        if (auto* check = polling->get<CheckForInputs>()) check->updateInputs();
}

// --- per frame ------------------------------------------------------------------------------

void SetupInputs::Update() {
    const Input* in = input();
    if (!in || !in->anyWentDown()) return;
    // Only the first input that went down counts; others pressed in the same frame are ignored.
    const std::string_view key = keyName(in->firstWentDown());
    SceneObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
    if (!selected) return;

    // While a capture runs, a press on a row belongs to that capture and must not start a second
    // one.
    if (b_Enabled && !capturing() && selected->compareTag(kRowTag)) {
        handleRowPress(*selected, key);
        return;
    }
    // Only pad presses are handled here; mouse and keyboard presses on these buttons are left to
    // the toolkit.
    if (contains(key, "Joystick") && selected->compareTag(kNavigationTag)) {
        // A press that is also the toolkit's submit clicks the button, whose own call does the
        // same: it must act once.
        if (!toolkitSubmitsThisFrame(eventSystem.get(), in)) handleNavigationPress(*selected);
    }
}

void SetupInputs::handleRowPress(SceneObject& row, std::string_view key) {
    // The player comes from the row's name, as in the "_J2" that rowName appends. A tagged object
    // with neither mark is ignored.
    const int player = contains(row.name(), "J1") ? 1 : contains(row.name(), "J2") ? 2 : 0;
    if (player == 0) return;
    const bool returnOrMouse = key == "Return" || contains(key, "Mouse");
    // Return or a mouse press starts a capture on either device; a key whose name contains
    // "Button" does so only if that player has chosen the pad. With player 1 on the keyboard, a
    // pad button therefore leaves his row alone.
    const bool starts = controllerType(player) == kGamepad ? returnOrMouse || contains(key, "Button") : returnOrMouse;
    if (!starts) return;
    // Recorded before ChangeInput, so the row's name is already in place when the change begins.
    s_currentButtonToModify = row.name();
    ChangeInput(labelOf(&row), player);
}

void SetupInputs::handleNavigationPress(SceneObject& selected) {
    // Navigation events stay off while the button's action runs, then are turned on whatever their
    // state was before. A tagged button with another name does nothing else.
    setNavigation(false);
    if (selected.name() == kChooseControllerJ1) ControllerType(0);
    else if (selected.name() == kChooseControllerJ2) ControllerType(1);
    else if (selected.name() == kDefaultValue) DefaultInputsParameters();
    setNavigation(true);
}

}  // namespace tarmac
