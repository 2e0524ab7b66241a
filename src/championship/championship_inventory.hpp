#pragma once
// The championship catalogue: the championships in menu order, each an ordered list of
// tracks with the CPU difficulty raced on each. Authored once as a template object carrying
// this component; the championship manager refers to it. The index of a championship in
// listOfChampionship is its number everywhere.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace tarmac {

// One championship: parallel lists, one entry per track in race order.
struct _Championship {
    std::string championshipName = "New Championship";
    std::vector<std::string> scenesName;  // the tracks' scenes
    std::vector<std::string> TracksName;  // their display names
    std::vector<int> AI_Difficulty;       // CPU difficulty index raced on each
    bool UnlockChampionship = true;       // open when nothing is stored yet

    static void describe(FieldList<_Championship>& f) {
        f.field<&_Championship::championshipName>("championshipName");
        f.field<&_Championship::scenesName>("scenesName");
        f.field<&_Championship::TracksName>("TracksName");
        f.field<&_Championship::AI_Difficulty>("AI_Difficulty");
        f.field<&_Championship::UnlockChampionship>("UnlockChampionship");
    }
};

class championshipInventory : public Component {
    TARMAC_COMPONENT(championshipInventory)

    std::vector<_Championship> listOfChampionship;
    // Opening a championship also opens its tracks in Arcade and Time Trial.
    bool UnlockTrackInArcadeAndTimeTrial = true;

    static void describe(FieldList<championshipInventory>& f) {
        f.field<&championshipInventory::listOfChampionship>("listOfChampionship");
        f.field<&championshipInventory::UnlockTrackInArcadeAndTimeTrial>("UnlockTrackInArcadeAndTimeTrial");
    }
};

}  // namespace tarmac
