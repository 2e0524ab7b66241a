#pragma once
// The championship manager, on "championshipManager": one object for the whole run of the
// program (a second one met in a later scene destroys itself) that carries the championship
// being played, its track, the cars' points so far and which championships are open. It loads
// the championship's tracks itself, so that the load outlives the scene that asked for it. It
// also holds the race-wide skid-mark switch that the cars read.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace tarmac {

class championshipInventory;
struct _Championship;
struct SceneLoad;

class championshipM : public Component {
    TARMAC_COMPONENT(championshipM)

    // The live manager.
    static inline Ref<championshipM> instance;

    bool SeeInspector = false;                  // editor only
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
    static void describeMethods(MethodList<championshipM>& m);

    void Awake() override;
    void Start() override;

    void KVR_Load_ChampionshipData();
    void KVR_Save_ChampionshipData();
    // Adds a track's points (per board row: the car index and its points) to the totals and
    // shows the standings on the board "Result_Championship".
    void KVR_CalculateResult(const std::vector<int>& listCarPosition, const std::vector<int>& listPoints);
    // Stores every track of that championship as open in Arcade and Time Trial (when the
    // catalogue asks for it).
    void KVR_UnlockTrackInArcadeAndTimeTrialMode(int newChampionatUnlock);
    // From the first track again, with the points cleared.
    void KVR_Init_Championship();
    // Loads the track currentTrackInTheList of the current championship.
    void KVR_LoadASceneWhenPlayIsPressed_MainMenu();
    void AsynchronousLoad();

    // The CPU difficulty the catalogue prescribes for the track being played; nothing when the
    // catalogue has no such championship or track.
    std::optional<int> currentTrackDifficulty() const;
    // The current championship's record, or null.
    const _Championship* currentChampionship() const;
    int championshipCount() const;
    bool isUnlocked(int championship) const;
    // True when every track scene of that championship exists; the first time one is missing
    // it is reported as a scene error naming the championship and the scene.
    bool canBeStarted(int championship);

    // The unlock list as stored: "True," or "False," per entry.
    static std::string stateText(const std::vector<bool>& states);
    // The stored text read back: "True" and "False" pieces, anything else skipped.
    static std::vector<bool> parseStateText(const std::string& text);

private:
    Sequence I_AsynchronousLoad();
    std::shared_ptr<SceneLoad> load_;
    std::vector<int> reportedBroken_;  // championships already reported with a missing scene
};

}  // namespace tarmac
