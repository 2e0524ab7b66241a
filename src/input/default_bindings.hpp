#pragma once
// Writing and reading the stored bindings ("PP_" keys). The race session manager writes the
// defaults when a scene starts on a store without bindings:
//
//   if (!bindingsStored(*store)) writeDefaultBindings(*store, asset, &log());
//
// where `asset` is the scene's DefaultInputsValues or nullptr (the factory table).
#include <string_view>

#include "input/binding_model.hpp"

namespace tarmac {

class DefaultInputsValues;
class Log;
class SettingsStore;

// The factory default text of one binding (player 1 or 2); empty outside that range.
std::string_view factoryBinding(int player, BindingDevice device, BindingAction action);
// The whole factory table.
BindingTable factoryBindings();
// The defaults an asset gives: keyboard Left, Right, Acceleration, Break and Respawn from
// its Desktop entries, pad Left .. Break, Respawn, Validate, Back and Pause from its Gamepad
// entries; keyboard Other, Validate, Back and Pause and pad Other are always empty. Records
// or entries the asset lacks read as empty, each missing one logged once to `log` (if given)
// as a scene-authoring problem.
BindingTable assetBindings(const DefaultInputsValues& asset, Log* log = nullptr);
// The asset's defaults when it is given, else the factory table.
BindingTable defaultBindings(const DefaultInputsValues* asset, Log* log = nullptr);

// Stores all 36 texts of `table` under their keys.
void writeBindings(SettingsStore& store, const BindingTable& table);
// InputsNoData: stores the factory table.
void writeFactoryBindings(SettingsStore& store);
// InputsData: stores the asset's defaults.
void writeAssetBindings(SettingsStore& store, const DefaultInputsValues& asset, Log* log = nullptr);
// DefaultInputsParameters: the asset's defaults when it is given, else the factory table.
void writeDefaultBindings(SettingsStore& store, const DefaultInputsValues* asset, Log* log = nullptr);

// True when the sentinel "PP_1_Desktop_Left" exists: the whole set counts as written.
bool bindingsStored(const SettingsStore& store);
// Writes the defaults only when no bindings are stored; true when it wrote them.
bool writeDefaultBindingsIfAbsent(SettingsStore& store, const DefaultInputsValues* asset, Log* log = nullptr);

// The stored text of one binding; "" when absent.
std::string readBinding(const SettingsStore& store, int player, BindingDevice device, BindingAction action);
// LoadInputsValues for one player (1 or 2): Desktop entries 0 to 5 and Gamepad entries 0 to
// 8 of `record` from the player's stored keys (absent keys read as ""). Lists shorter than
// nine entries are first grown to nine.
void loadInputsValues(const SettingsStore& store, int player, BindingLists& record);

}  // namespace tarmac
