/*
 * Turns the stored keyboard bindings into a hint text, one line per player and a closing pause
 * line, and puts it on a label. OnEnable first decides whether the hint may show and only then
 * fills it; Update hides a countdown hint once the lap counter's startTimer is set. The store
 * remembers across races that the hint was shown, while hintRace_ remembers it for this object
 * alone.
 */
#include "input/driving_keys.hpp"

#include <array>
#include <utility>

#include "input/binding_model.hpp"
#include "input/default_bindings.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_mode.hpp"
#include "race/lap_counter.hpp"

namespace tarmac {

namespace {

constexpr std::string_view kEscape = "Escape";

// The actions a driver needs, with the words the hint gives them.
constexpr std::array<std::pair<BindingAction, std::string_view>, 3> kDrive{{
    {BindingAction::Acceleration, "accelerate"},
    {BindingAction::Break, "brake"},
    {BindingAction::Respawn, "respawn"},
}};

}  // namespace

std::string keyLabel(std::string_view binding) {
    // An unbound action shows a dash, so its word in the hint still has something in front of it.
    // Names other than the four arrows are shown as stored.
    if (binding.empty()) return "-";
    if (binding == "LeftArrow") return "\u2190";
    if (binding == "RightArrow") return "\u2192";
    if (binding == "UpArrow") return "\u2191";
    if (binding == "DownArrow") return "\u2193";
    return std::string(binding);
}

bool escapeBoundToAnAction(const SettingsStore& store) {
    // Covers both players and all nine actions whatever the number of players racing, so a binding
    // of player 2 counts in a one-player race too.
    for (int player = 1; player <= keys::BindingPlayerCount; ++player)
        for (int a = 0; a < kBindingActionCount; ++a)
            if (readBinding(store, player, BindingDevice::Desktop, static_cast<BindingAction>(a)) == kEscape) return true;
    return false;
}

std::string drivingKeysText(const SettingsStore& store, int players) {
    std::string text;
    // Capped at the players that have bindings: a count of 4 gives two lines, and 0 leaves just
    // the pause line.
    for (int player = 1; player <= players && player <= keys::BindingPlayerCount; ++player) {
        auto key = [&](BindingAction a) { return keyLabel(readBinding(store, player, BindingDevice::Desktop, a)); };
        text += "P" + std::to_string(player) + "   " + key(BindingAction::Left) + " " + key(BindingAction::Right) +
                " steer";
        for (const auto& [action, word] : kDrive) text += "   " + key(action) + " " + std::string(word);
        text += "\n";
    }
    // Has to agree with CheckForInputs, which ignores Escape under this same condition.
    text += escapeBoundToAnAction(store) ? "P pause" : "Esc or P pause";
    return text;
}

void DrivingKeys::describe(FieldList<DrivingKeys>& f) {
    f.field<&DrivingKeys::txt_Keys>("txt_Keys");
    f.field<&DrivingKeys::b_FirstCountdownOnly>("b_FirstCountdownOnly");
}

void DrivingKeys::OnEnable() {
    // A label assigned in the scene wins; otherwise the text on this same object is used.
    if (!txt_Keys) txt_Keys = object().get<ui::Text>();
    auto* store = engine().service<SettingsStore>();
    if (b_FirstCountdownOnly) {
        // Seen in one race, the hint is not shown in another: the pause page keeps the keys.
        // In its own race it stays up until the start, a pause in the countdown included.
        if (!hintRace_ && store && store->getInt(keys::DrivingKeysShown) != 1) {
            // Kept in the object because the store reads 1 from here on: when a pause disables and
            // enables the hint again, this flag still lets it through.
            hintRace_ = true;
            store->setInt(keys::DrivingKeysShown, 1);
        }
        if (!hintRace_ || raceStarted()) {
            object().setActive(false);
            return;
        }
    }
    // Runs at each enable that shows the hint, so keys changed in the meantime appear the next
    // time it opens.
    fill();
}

void DrivingKeys::Update() {
    if (b_FirstCountdownOnly && raceStarted()) object().setActive(false);
}

void DrivingKeys::fill() {
    const auto* store = engine().service<SettingsStore>();
    if (!txt_Keys || !store) return;
    // Time Trial counts as one player even when the stored count is 2.
    const int players = storedGameMode(engine()) == GameMode::TimeTrial ? 1 : storedHowManyPlayers(engine());
    txt_Keys->text = drivingKeysText(*store, players == 2 ? 2 : 1);
}

bool DrivingKeys::raceStarted() const {
    const SceneObject* line = scene().find("StartLine_lapCounter").get();
    const auto* lap = line ? line->get<LapCounter>() : nullptr;
    // A scene without the start line or its lap counter counts as not started, so the hint stays
    // up.
    return lap && lap->startTimer;
}

}  // namespace tarmac
