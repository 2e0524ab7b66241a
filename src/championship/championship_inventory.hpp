#pragma once
// The championship catalogue: the championships in menu order, each an ordered list of
// tracks with the CPU difficulty raced on each. Authored once as a template object carrying
// this component ("Championships"); the championship manager refers to it. The index of a
// championship in listOfChampionship is its number everywhere.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/sprite.hpp"

namespace tarmac {

// One championship: parallel lists, one entry per track in race order.
struct _Championship {
    std::string championshipName = "New Championship";
    std::vector<std::string> scenesName;                          // the tracks' scenes
    std::vector<std::shared_ptr<const ui::Sprite>> scenesSprite;  // their pictures
    std::vector<std::string> TracksName;                          // their display names
    std::vector<int> AI_Difficulty;                               // CPU difficulty index raced on each
    bool showInfoInCustomEditor = true;                           // editor only
    std::shared_ptr<const ui::Sprite> championshipIconOn;         // shown on the choice page
    std::shared_ptr<const ui::Sprite> championshipIconOff;        // not shown
    Vec2 championshipIconSize{0.5f, 0.5f};                        // scale of the icon slot
    bool UnlockChampionship = true;                               // open when nothing is stored yet

    static void describe(FieldList<_Championship>& f) {
        f.field<&_Championship::championshipName>("championshipName");
        f.field<&_Championship::scenesName>("scenesName");
        f.field<&_Championship::scenesSprite>("scenesSprite");
        f.field<&_Championship::TracksName>("TracksName");
        f.field<&_Championship::AI_Difficulty>("AI_Difficulty");
        f.field<&_Championship::showInfoInCustomEditor>("showInfoInCustomEditor");
        f.field<&_Championship::championshipIconOn>("championshipIconOn");
        f.field<&_Championship::championshipIconOff>("championshipIconOff");
        f.field<&_Championship::championshipIconSize>("championshipIconSize");
        f.field<&_Championship::UnlockChampionship>("UnlockChampionship");
    }
};

class championshipInventory : public Component {
    TARMAC_COMPONENT(championshipInventory)

    std::vector<_Championship> listOfChampionship;
    int CheckModification = 0;  // editor bookkeeping
    // Opening a championship also opens its tracks in Arcade and Time Trial.
    bool UnlockTrackInArcadeAndTimeTrial = true;

    static void describe(FieldList<championshipInventory>& f) {
        f.field<&championshipInventory::listOfChampionship>("listOfChampionship");
        f.field<&championshipInventory::CheckModification>("CheckModification");
        f.field<&championshipInventory::UnlockTrackInArcadeAndTimeTrial>("UnlockTrackInArcadeAndTimeTrial");
    }

    int championshipCount() const { return static_cast<int>(listOfChampionship.size()); }
    // The championship of that number, or null.
    const _Championship* championship(int index) const {
        return index >= 0 && index < championshipCount() ? &listOfChampionship[static_cast<std::size_t>(index)] : nullptr;
    }
};

}  // namespace tarmac
