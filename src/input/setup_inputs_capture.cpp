// The remapping screen's captures: watching the keyboard or the pads frame by frame after a
// row is chosen, refusing what does not fit with a message, and storing what is accepted.
#include <string>
#include <vector>

#include "input/check_for_inputs.hpp"
#include "input/remap_rows.hpp"
#include "input/setup_inputs.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/input/key_code.hpp"
#include "platform/input/pad_names.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

namespace {

using namespace remap;

constexpr int kAxesRead = 10;
constexpr int kPadsWithAxes = 2;

// Actions that only take a pad button, never an axis.
bool needsButton(BindingAction action) {
    return action == BindingAction::Respawn || action == BindingAction::Validate || action == BindingAction::Back ||
           action == BindingAction::Pause;
}

}  // namespace

// --- capture --------------------------------------------------------------------------------

void SetupInputs::ChangeInput(ui::Text* ui_Text, int PlayerNumber) {
    m_Text = ui_Text;
    setNavigation(false);
    b_WaitForInputs = true;
    setText(ui_Text, std::string(kPrompt));

    // Every other row shows its binding: only the captured one prompts.
    for (int player = 1; player <= keys::BindingPlayerCount; ++player)
        for (int a = 0; a < kBindingActionCount; ++a) {
            const auto action = static_cast<BindingAction>(a);
            ui::Text* label = rowLabel(player, action);
            if (label && label != ui_Text) label->text = shown(binding(player, deviceOf(player), action));
        }
    rebuildGamepadNames();
    // The key that started the capture is not the one captured.
    if (Input* in = input()) in->resetInputAxes();

    if (PlayerNumber != 1 && PlayerNumber != 2) return;
    if (controllerType(PlayerNumber) == kGamepad) startSequence(kGamepadCapture, IE_GamepadCapture());
    else startSequence(kKeyboardCapture, IE_KeyboardCapture());
}

void SetupInputs::redrawCaptured(BindingDevice device) {
    const auto row = rowOf(s_currentButtonToModify);
    if (!row) return;
    ui::Text* label = m_Text ? m_Text.get() : rowLabel(row->player, row->action);
    setText(label, shown(binding(row->player, device, row->action)));
}

void SetupInputs::refuse(BindingDevice device, const std::string& message) {
    b_WaitForInputs = false;
    redrawCaptured(device);
    const auto row = rowOf(s_currentButtonToModify);
    if (row) NewTextInfo(infoLabel(row->player), message);
}

Sequence SetupInputs::IE_KeyboardCapture() {
    for (;;) {
        const Input* in = input();
        if (!in) co_return;
        if (!in->anyWentDown()) {
            co_await nextFrame();
            continue;
        }
        b_WaitForInputs = false;
        // The key pressed now, not one still held from before (the Return that opened the
        // capture, held a little long, would otherwise be taken).
        const std::string name(keyName(in->firstWentDown()));
        bool used = false;
        for (int player = 1; player <= keys::BindingPlayerCount && !used; ++player)
            for (int a = 0; a < kBindingActionCount && !used; ++a)
                used = binding(player, BindingDevice::Desktop, static_cast<BindingAction>(a)) == name;

        if (used) {
            refuse(BindingDevice::Desktop, "Key is already used");
        } else if (contains(name, "Button")) {
            refuse(BindingDevice::Desktop, "Joystick button is not allowed");
        } else if (contains(name, "Mouse")) {
            refuse(BindingDevice::Desktop, "Mouse button is not allowed");
            // A click that cleared the selection: every row shows its binding.
            if (!eventSystem || !eventSystem->currentSelectedGameObject()) showRowsOfBoth();
        } else if (name == keyName(KeyCode::Escape)) {
            refuse(BindingDevice::Desktop, "Input canceled");
        } else {
            setText(m_Text.get(), name);
            if (SceneObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr)
                s_currentButtonToModify = selected->name();
            UpdateSettingsKeyboardInputs(name);
        }
        setNavigation(true);
        co_return;
    }
}

void SetupInputs::UpdateSettingsKeyboardInputs(const std::string& _newString) {
    const auto row = rowOf(s_currentButtonToModify);
    if (!row) return;
    if (SettingsStore* store = engine().service<SettingsStore>())
        store->setString(bindingKey(row->player, BindingDevice::Desktop, row->action), _newString);
    binding(row->player, BindingDevice::Desktop, row->action) = _newString;
}

Sequence SetupInputs::IE_GamepadCapture() {
    rebuildGamepadNames();
    struct Offer {
        std::string name;
        int pad;  // 0-based
    };
    bool running = true;
    std::vector<Offer> offers;
    for (;;) {
        if (!running) {
            setNavigation(true);
            co_return;
        }
        const Input* in = input();
        if (!in) co_return;
        offers.clear();

        // Escape and mouse buttons, whichever pad is there (a capture with no pad left can
        // still be left).
        if (in->wentDown(KeyCode::Escape)) {
            running = false;
            refuse(BindingDevice::Pad, "Input canceled");
        } else {
            for (int b = 0; b < key_codes::kMouseButtons && running; ++b)
                if (in->wentDown(mouseButton(b))) {
                    running = false;
                    refuse(BindingDevice::Pad, "Mouse button is not allowed");
                    if (!eventSystem || !eventSystem->currentSelectedGameObject()) showRowsOfBoth();
                }
        }

        const auto& pads = in->padNames();
        for (int i = 0; i < static_cast<int>(pads.size()) && running; ++i) {
            if (pads[static_cast<std::size_t>(i)].empty()) continue;  // a free number
            bool found = false;
            if (i < kPadsWithAxes)
                for (int k = 1; k <= kAxesRead; ++k) {
                    const float v = in->axisRaw(padAxisName(i + 1, k));
                    // Only a stick or trigger at its end stop counts.
                    if (v == 1.0f || v == -1.0f) {
                        found = true;
                        offers.push_back({padAxisName(i + 1, k), i});
                    }
                }
            // Buttons pressed now: one held since before the capture (the press that opened
            // it) is not taken.
            for (int b = 0; b < key_codes::kButtonsPerPad; ++b)
                if (in->wentDown(padButton(i + 1, b))) {
                    found = true;
                    offers.push_back({std::string(keyName(padButton(i + 1, b))), i});
                }
            if (found) running = false;
        }
        if (!offers.empty()) b_WaitForInputs = false;
        for (const Offer& offer : offers) UpdateSettingsGamepadInputs(offer.name, offer.pad);
        co_await nextFrame();
    }
}

void SetupInputs::UpdateSettingsGamepadInputs(const std::string& _newString, int gamepadNumber) {
    const auto row = rowOf(s_currentButtonToModify);
    if (!row) return;
    const Input* in = input();
    const auto& pads = in ? in->padNames() : std::vector<std::string>{};
    const std::string fromPad =
        gamepadNumber >= 0 && gamepadNumber < static_cast<int>(pads.size())
            ? pads[static_cast<std::size_t>(gamepadNumber)] + " : " + std::to_string(gamepadNumber)
            : std::string();
    const int slot = row->player - 1;
    // Only the player's own pad (pad p for player p + 1) binds his rows.
    const bool ownPad = slot < static_cast<int>(l_gamepadNames.size()) && !fromPad.empty() &&
                        l_gamepadNames[static_cast<std::size_t>(slot)] == fromPad;
    SettingsStore* store = engine().service<SettingsStore>();
    ui::Text* label = m_Text ? m_Text.get() : rowLabel(row->player, row->action);

    if (!ownPad) {
        setText(label, shown(binding(row->player, BindingDevice::Pad, row->action)));
        NewTextInfo(infoLabel(row->player), "You need to use Joystick " + std::to_string(row->player));
    } else if (needsButton(row->action) && isAxisBinding(_newString)) {
        setText(label, shown(binding(row->player, BindingDevice::Pad, row->action)));
        NewTextInfo(infoLabel(row->player), "You need to use a Joystick button");
    } else {
        const auto store1 = [&](BindingAction action) {
            if (store) store->setString(bindingKey(row->player, BindingDevice::Pad, action), _newString);
            binding(row->player, BindingDevice::Pad, action) = _newString;
        };
        store1(row->action);
        setText(label, _newString);
        // One axis covers both steering directions.
        const bool steering = row->action == BindingAction::Left || row->action == BindingAction::Right;
        if (steering && isAxisBinding(_newString)) {
            store1(row->action == BindingAction::Left ? BindingAction::Right : BindingAction::Left);
            showRows(row->player, BindingDevice::Pad);
        }
    }
    if (auto polling = scene().find("Check_GamepadInputs"))
        if (auto* check = polling->get<CheckForInputs>()) check->updateInputs();
}

// --- messages -------------------------------------------------------------------------------

void SetupInputs::NewTextInfo(ui::Text* tmpText, const std::string& newText) {
    stopSequence(kMessage);
    // One message at a time: the one replaced goes, whichever label it was on.
    if (messageLabel_ && messageLabel_.get() != tmpText) messageLabel_->text.clear();
    messageLabel_ = tmpText;
    if (!tmpText) return;
    tmpText->text = newText;
    startSequence(kMessage, IE_NewTextInfo(tmpText));
}

Sequence SetupInputs::IE_NewTextInfo(Ref<ui::Text> label) {
    co_await seconds(kMessageSeconds);
    if (label) label->text.clear();
}

void SetupInputs::StopAllSequences() {
    const bool wasCapturing = capturing();
    stopSequence(kKeyboardCapture);
    stopSequence(kGamepadCapture);
    stopSequence(kMessage);
    for (int player = 1; player <= keys::BindingPlayerCount; ++player) setText(infoLabel(player), "");
    messageLabel_ = nullptr;
    if (!wasCapturing) return;
    // A stopped capture ends as a cancel would: the row shows its binding, navigation is on.
    b_WaitForInputs = false;
    if (const auto row = rowOf(s_currentButtonToModify)) redrawCaptured(deviceOf(row->player));
    setNavigation(true);
}

}  // namespace tarmac
