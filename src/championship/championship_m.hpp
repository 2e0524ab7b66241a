#pragma once
// The championship manager, on "championshipManager": one object for the whole run of the
// program (a second one met in a later scene destroys itself) that carries the championship
// being played, its track, the cars' points so far and which championships are open. It also
// holds the race-wide skid-mark switch that the cars read.
//
// The stored unlocks, the standings and the track loading come with the championship
// screens; until then the manager holds the run's state with its defaults.
#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class championshipInventory;

class championshipM : public Component {
    TARMAC_COMPONENT(championshipM)

    // The live manager.
    static inline Ref<championshipM> instance;

    Ref<championshipInventory> champInventory;  // the catalogue
    // Unlocked flag per championship of the catalogue, same index.
    std::vector<bool> listChampionshipState;
    int currentSelectedChampionship = 0;
    // The track being played (one past it once the standings are shown).
    int currentTrackInTheList = 0;
    // Points so far per car index (0 = player 1).
    std::vector<int> listScore;
    // Erase the stored unlocks at start.
    bool b_InitSave = false;
    // Off: no car leaves skid marks. Switched on again whenever a manager is created.
    bool b_GlobalSkidMark = true;

    static void describe(FieldList<championshipM>& f);

    void Awake() override;
    void Start() override;

    // The CPU difficulty the catalogue prescribes for the track being played; nothing when the
    // catalogue has no such championship or track.
    std::optional<int> currentTrackDifficulty() const;
};

}  // namespace tarmac
