/*
 * Builds tables of default binding texts, either from constants or from a scene's asset, and moves
 * such texts between tables, the settings store and the lists of a player's record. Both sources
 * give the same BindingTable, and the write functions all end in writeBindings. One sentinel key
 * decides whether defaults are still due, so a later start leaves stored choices alone. Reading
 * goes key by key with no fallback to the defaults, so the defaults have to be written before
 * loadInputsValues is of use.
 */
#include "input/default_bindings.hpp"

#include <fmt/format.h>

#include "input/default_inputs_values.hpp"
#include "platform/core/log.hpp"
#include "platform/settings/settings_store.hpp"

namespace tarmac {

namespace {

using Column = std::array<std::string_view, kBindingActionCount>;

// The factory table, one column per player and family, rows in action order.
constexpr Column kPlayer1Desktop{"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "", "H", "", "", ""};
// Left and Right hold the same axis text, so the text alone does not tell the direction. The empty
// fifth entry keeps Respawn at index 5; dropping it would move the four button names to the wrong
// actions.
constexpr Column kPlayer1Pad{"Joystick1Axis1",    "Joystick1Axis1",    "Joystick1Axis6",
                             "Joystick1Axis5",    "",                  "Joystick1Button19",
                             "Joystick1Button16", "Joystick1Button17", "Joystick1Button9"};
constexpr Column kPlayer2Desktop{"S", "F", "E", "D", "", "C", "", "", ""};
constexpr Column kPlayer2Pad{"Joystick2Axis1",    "Joystick2Axis1",    "Joystick2Axis6",
                             "Joystick2Axis5",    "",                  "Joystick2Button19",
                             "Joystick2Button16", "Joystick2Button17", "Joystick2Button9"};

// Which asset entries give defaults; the other actions are always written empty.
constexpr std::array<BindingAction, 5> kAssetDesktopActions{BindingAction::Left, BindingAction::Right,
                                                            BindingAction::Acceleration, BindingAction::Break,
                                                            BindingAction::Respawn};
// Index 4 is left out, so whatever an asset's Gamepad list holds there is neither copied nor
// reported.
constexpr std::array<BindingAction, 8> kAssetPadActions{
    BindingAction::Left,    BindingAction::Right,    BindingAction::Acceleration, BindingAction::Break,
    BindingAction::Respawn, BindingAction::Validate, BindingAction::Back,         BindingAction::Pause};

// Limits the keyboard reads in loadInputsValues to indexes 0 to 5, while the pad side reads all
// nine.
constexpr int kLoadedDesktopEntries = 6;  // Left .. Respawn

// The result subscripts the columns directly, so the enumerators must keep the order of the rows,
// counted from 0.
std::size_t index(BindingAction action) { return static_cast<std::size_t>(action); }

}  // namespace

std::string_view factoryBinding(int player, BindingDevice device, BindingAction action) {
    // Stays null for a player other than 1 or 2, which ends in an empty view. For player 2, Pad
    // and Pause the row is 8, giving "Joystick2Button9". The view refers to a string literal, so
    // it stays valid after the call.
    const Column* column = nullptr;
    if (player == 1) column = device == BindingDevice::Desktop ? &kPlayer1Desktop : &kPlayer1Pad;
    else if (player == 2) column = device == BindingDevice::Desktop ? &kPlayer2Desktop : &kPlayer2Pad;
    return column ? (*column)[index(action)] : std::string_view{};
}

BindingTable factoryBindings() {
    BindingTable table;
    // Players count from 1 and table records from 0, so player 2 fills record 1.
    for (int p = 1; p <= keys::BindingPlayerCount; ++p)
        for (int a = 0; a < kBindingActionCount; ++a) {
            const auto action = static_cast<BindingAction>(a);
            for (BindingDevice d : {BindingDevice::Desktop, BindingDevice::Pad})
                table[static_cast<std::size_t>(p - 1)].text(d, action) = std::string(factoryBinding(p, d, action));
        }
    return table;
}

// Goes through the two action lists instead of all nine actions; an action outside them keeps the
// empty text of the fresh table.
BindingTable assetBindings(const DefaultInputsValues& asset, Log* log) {
    BindingTable table;
    const auto missing = [&](std::string what) {
        if (log) log->warning("KVR Creator : DefaultInputsValues lacks " + what + "; that binding is left empty");
    };
    for (int p = 1; p <= keys::BindingPlayerCount; ++p) {
        const auto record = static_cast<std::size_t>(p - 1);
        PlayerBindings& out = table[record];
        // A missing record gives one warning and skips the entry checks, so an asset with no
        // records logs two lines instead of one for each of its 26 entries.
        if (record >= asset.ListOfInputs.size()) {
            missing(fmt::format("the record of player {}", p));
            continue;
        }
        const BindingLists& lists = asset.ListOfInputs[record];
        for (BindingAction a : kAssetDesktopActions) {
            // Entries are found by action index, not by their place in the action list. Respawn
            // reads Desktop[5], so a list of five entries fills the four driving keys and logs
            // entry 5 as missing.
            if (index(a) < lists.Desktop.size()) out.text(BindingDevice::Desktop, a) = lists.Desktop[index(a)];
            else missing(fmt::format("Desktop entry {} of player {}", index(a), p));
        }
        for (BindingAction a : kAssetPadActions) {
            if (index(a) < lists.Gamepad.size()) out.text(BindingDevice::Pad, a) = lists.Gamepad[index(a)];
            else missing(fmt::format("Gamepad entry {} of player {}", index(a), p));
        }
    }
    return table;
}

// The two sources are not merged: a gap in a given asset stays empty and is not filled from the
// factory table.
BindingTable defaultBindings(const DefaultInputsValues* asset, Log* log) {
    return asset ? assetBindings(*asset, log) : factoryBindings();
}

// Empty texts are stored too, so a rewrite replaces an earlier binding even where the new default
// is empty.
void writeBindings(SettingsStore& store, const BindingTable& table) {
    for (int p = 1; p <= keys::BindingPlayerCount; ++p)
        for (BindingDevice d : {BindingDevice::Desktop, BindingDevice::Pad})
            for (int a = 0; a < kBindingActionCount; ++a) {
                const auto action = static_cast<BindingAction>(a);
                store.setString(bindingKey(p, d, action), table[static_cast<std::size_t>(p - 1)].text(d, action));
            }
}

void writeFactoryBindings(SettingsStore& store) { writeBindings(store, factoryBindings()); }

void writeAssetBindings(SettingsStore& store, const DefaultInputsValues& asset, Log* log) {
    writeBindings(store, assetBindings(asset, log));
}

void writeDefaultBindings(SettingsStore& store, const DefaultInputsValues* asset, Log* log) {
    writeBindings(store, defaultBindings(asset, log));
}

bool bindingsStored(const SettingsStore& store) { return store.hasKey(keys::BindingsSentinel); }

bool writeDefaultBindingsIfAbsent(SettingsStore& store, const DefaultInputsValues* asset, Log* log) {
    // The asset is not looked at when bindings exist, so changing it has no effect on a store that
    // already has them.
    if (bindingsStored(store)) return false;
    writeDefaultBindings(store, asset, log);
    return true;
}

std::string readBinding(const SettingsStore& store, int player, BindingDevice device, BindingAction action) {
    return store.getString(bindingKey(player, device, action));
}

void loadInputsValues(const SettingsStore& store, int player, BindingLists& record) {
    // The loop below writes by index and needs nine slots in both lists. Lists are only grown, so
    // a longer one keeps its tail.
    if (record.Desktop.size() < static_cast<std::size_t>(kBindingActionCount))
        record.Desktop.resize(kBindingActionCount);
    if (record.Gamepad.size() < static_cast<std::size_t>(kBindingActionCount))
        record.Gamepad.resize(kBindingActionCount);
    for (int a = 0; a < kBindingActionCount; ++a) {
        const auto action = static_cast<BindingAction>(a);
        const auto i = static_cast<std::size_t>(a);
        // Desktop entries 6 to 8 are not read: they keep what the record held, or the empty text
        // that resize gave them.
        if (a < kLoadedDesktopEntries) record.Desktop[i] = readBinding(store, player, BindingDevice::Desktop, action);
        record.Gamepad[i] = readBinding(store, player, BindingDevice::Pad, action);
    }
}

}  // namespace tarmac
