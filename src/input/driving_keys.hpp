#pragma once
// Tells the players their keys: the keyboard bindings of each player in the race, read from
// the store, written into a text. On the pause page the text is refreshed each time the page
// opens (a binding changed from the pause page shows at once); on the race view it is the
// first race's hint, shown during that race's countdown only and never again once seen.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

class SettingsStore;

// How a key's binding text is shown: arrows as arrows, an empty binding as "-".
std::string keyLabel(std::string_view binding);

// True when a player has bound the key "Escape" to one of his keyboard actions: Escape then
// belongs to that action and does not open or close the pause page.
bool escapeBoundToAnAction(const SettingsStore& store);

// One line per player (1 or 2 of them) with the driving keys, then the pause keys.
std::string drivingKeysText(const SettingsStore& store, int players);

class DrivingKeys : public Component {
    TARMAC_COMPONENT(DrivingKeys)

    // The text written; the Text on this object when not set.
    Ref<ui::Text> txt_Keys;
    // The race view's hint: shown on the first race's countdown, hidden at the start.
    bool b_FirstCountdownOnly = false;

    static void describe(FieldList<DrivingKeys>& f);

    void OnEnable() override;
    void Update() override;

private:
    void fill();
    bool raceStarted() const;
    // This race is the one that shows the hint.
    bool hintRace_ = false;
};

}  // namespace tarmac
