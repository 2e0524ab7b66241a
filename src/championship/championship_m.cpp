/*
 * Carries championship progress from scene to scene and loads the tracks. Unlock flags move
 * between listChampionshipState and the settings store as text, while points gather in listScore,
 * in memory only. KVR_CalculateResult adds one track's points and passes the ranked totals to the
 * result board. Both load entry points go through AsynchronousLoad, which vets the selected
 * championship and then starts a sequence that reads currentTrackInTheList. That index is only
 * reset to zero here, so a caller must advance it before asking for the next track.
 */
#include "championship/championship_m.hpp"

#include <algorithm>

#include "championship/car_position_compare.hpp"
#include "championship/championship_inventory.hpp"
#include "frontend/ui_buttons.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "race/settings_keys.hpp"
#include "race/time_result.hpp"

namespace tarmac {

namespace {
constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";
// The physics layer of the walls (the cars' ray casts and the CPU drivers' sensors see it).
constexpr int kWallLayer = 16;
}  // namespace

void championshipM::describe(FieldList<championshipM>& f) {
    f.field<&championshipM::SeeInspector>("SeeInspector");
    f.field<&championshipM::champInventory>("champInventory");
    f.field<&championshipM::listChampionshipState>("listChampionshipState");
    f.field<&championshipM::currentSelectedChampionship>("currentSelectedChampionship");
    f.field<&championshipM::currentTrackInTheList>("currentTrackInTheList");
    f.field<&championshipM::listScore>("listScore");
    f.field<&championshipM::b_InitSave>("b_InitSave");
    f.field<&championshipM::b_GlobalSkidMark>("b_GlobalSkidMark");
}

void championshipM::describeMethods(MethodList<championshipM>& m) {
    m.method<&championshipM::KVR_Init_Championship>("KVR_Init_Championship");
    m.method<&championshipM::KVR_LoadASceneWhenPlayIsPressed_MainMenu>("KVR_LoadASceneWhenPlayIsPressed_MainMenu");
    m.method<&championshipM::KVR_UnlockTrackInArcadeAndTimeTrialMode>("KVR_UnlockTrackInArcadeAndTimeTrialMode");
}

void championshipM::Awake() {
    // A duplicate's object goes, but the rest of the creation still runs on it.
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        object().destroy();
    }
    // This also runs on a duplicate, so a later scene that brings its own manager still gets its
    // walls onto the layer.
    for (const Ref<SceneObject>& wall : scene().findAllWithTag("Wall"))
        if (wall) wall->setLayer(kWallLayer);
    b_GlobalSkidMark = true;
}

void championshipM::Start() {
    object().dontDestroyOnLoad();
    // The key has to go before the load below: with no stored list, loading takes its first-run
    // branch, fills the flags from the catalogue's defaults and stores them again.
    if (b_InitSave)
        if (auto* store = engine().service<SettingsStore>()) store->deleteKey(keys::ChamionnshipState);
    KVR_Load_ChampionshipData();
}

// The last entry gets its comma too, so {true, false} becomes "True,False," and an empty list
// becomes an empty text.
std::string championshipM::stateText(const std::vector<bool>& states) {
    std::string text;
    for (bool open : states) {
        text += open ? kTrue : kFalse;
        text += ',';
    }
    return text;
}

std::vector<bool> championshipM::parseStateText(const std::string& text) {
    std::vector<bool> states;
    std::size_t begin = 0;
    // The bound includes text.size() so that the piece after the last comma is looked at as well.
    // For "True,False," that piece is empty and adds nothing; for "True,False" the min turns the
    // failed search into the text's end, and the final flag is still read.
    while (begin <= text.size()) {
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        const std::string_view piece(text.data() + begin, comma - begin);
        if (piece == kTrue) states.push_back(true);
        else if (piece == kFalse) states.push_back(false);
        // A skipped piece takes up no index: "True,x,False" gives two flags, with the false one at
        // index 1.
        begin = comma + 1;
    }
    return states;
}

void championshipM::KVR_Load_ChampionshipData() {
    auto* store = engine().service<SettingsStore>();
    const championshipInventory* catalogue = champInventory.get();
    // A stored list wins over the catalogue's defaults. Without a catalogue its flags are taken as
    // read and nothing is written back.
    if (store && store->hasKey(keys::ChamionnshipState)) {
        listChampionshipState = parseStateText(store->getString(keys::ChamionnshipState));
        // Championships added since the list was stored take their own default; entries past
        // the catalogue's end are kept as they are.
        if (catalogue && static_cast<int>(listChampionshipState.size()) < catalogue->championshipCount()) {
            // With two stored flags and four championships, entries 2 and 3 are appended. The
            // index stays in step with the list because each pass adds exactly one flag.
            for (int c = static_cast<int>(listChampionshipState.size()); c < catalogue->championshipCount(); ++c)
                listChampionshipState.push_back(catalogue->championship(c)->UnlockChampionship);
            KVR_Save_ChampionshipData();
        }
        return;
    }
    log().info("List of unlock championship doesn't exist");
    if (catalogue)
        for (const _Championship& record : catalogue->listOfChampionship) listChampionshipState.push_back(record.UnlockChampionship);
    KVR_Save_ChampionshipData();
}

void championshipM::KVR_Save_ChampionshipData() {
    if (auto* store = engine().service<SettingsStore>()) store->setString(keys::ChamionnshipState, stateText(listChampionshipState));
}

void championshipM::KVR_CalculateResult(const std::vector<int>& listCarPosition, const std::vector<int>& listPoints) {
    // The list is empty on the first track, since KVR_Init_Championship clears it, and is then
    // sized to the race's cars. On later tracks it keeps its totals and the points below add up.
    if (listScore.empty())
        if (auto gm = scene().find("Game_Manager"))
            if (auto* manager = gm->get<Game_Manager>()) listScore.assign(manager->list_Cars.size(), 0);
    // The two lists are read in parallel, so the shorter one sets the row count.
    const std::size_t rows = std::min(listCarPosition.size(), listPoints.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const int car = listCarPosition[i];
        if (car < 0) continue;
        // A car index past the end grows the list with zeros instead of writing outside it. From
        // zeros, cars {2, 0, 1} with points {10, 6, 4} leave listScore as {6, 4, 10}.
        if (static_cast<std::size_t>(car) >= listScore.size()) listScore.resize(static_cast<std::size_t>(car) + 1, 0);
        listScore[static_cast<std::size_t>(car)] += listPoints[i];
    }
    // The board gets as many cars as there are rows, taken by car index from 0. Points of higher
    // indices stay in listScore but are not passed on. The min keeps the end iterator inside the
    // list when there are more rows than scores.
    std::vector<int> totals(listScore.begin(), listScore.begin() + static_cast<long>(std::min(rows, listScore.size())));
    std::vector<int> carName;
    std::vector<int> carPoints;
    for (const carPositionCompare& entry : standingsOf(totals)) {
        carName.push_back(entry.car);
        carPoints.push_back(entry.total);
    }
    // Both lists are in standings order, so entry k of each belongs to the same car.
    if (auto board = scene().find("Result_Championship"))
        if (auto* result = board->get<TimeResult>()) result->KVR_NextTrackOrRestartChampionship_Part2(carName, carPoints);
}

void championshipM::KVR_UnlockTrackInArcadeAndTimeTrialMode(int newChampionatUnlock) {
    const championshipInventory* catalogue = champInventory.get();
    if (!catalogue || !catalogue->UnlockTrackInArcadeAndTimeTrial) return;
    const _Championship* record = catalogue->championship(newChampionatUnlock);
    auto* store = engine().service<SettingsStore>();
    if (!record || !store) return;
    // Only the per-track locks are written; the championship's own flag in listChampionshipState
    // is left as it is. A repeated call writes the same values again.
    for (const std::string& scene : record->scenesName) store->setString(keys::trackLock(scene), keys::Unlocked);
}

// The resets come before the load because the sequence picks its scene from currentTrackInTheList.
// They stay in effect even when AsynchronousLoad declines to start.
void championshipM::KVR_Init_Championship() {
    listScore.clear();
    currentTrackInTheList = 0;
    AsynchronousLoad();
}

void championshipM::KVR_LoadASceneWhenPlayIsPressed_MainMenu() { AsynchronousLoad(); }

void championshipM::AsynchronousLoad() {
    // A second press while a track loads would queue a second load behind the first.
    if (isSequenceRunning("AsynchronousLoad")) return;
    if (!canBeStarted(currentSelectedChampionship)) return;
    startSequence("AsynchronousLoad", I_AsynchronousLoad());
}

Sequence championshipM::I_AsynchronousLoad() {
    // The record and track are looked up after this wait, so a selection changed later in the same
    // frame is the one that loads.
    co_await endOfFrame();
    const _Championship* record = currentChampionship();
    // The upper bound matters after the last track: with three scenes the index can stand at 3,
    // and the sequence then ends without loading.
    if (!record || currentTrackInTheList < 0 || currentTrackInTheList >= static_cast<int>(record->scenesName.size())) co_return;
    load_ = engine().loadSceneAsync(record->scenesName[static_cast<std::size_t>(currentTrackInTheList)]);
    if (!load_) co_return;
    // Activation is held back so that the current scene, with its loading label, stays up while
    // the track loads.
    load_->allowSceneActivation = false;
    while (!load_->isDone) {
        // The menu's loading page shows how far the track is, as it does for a single race.
        if (auto label = scene().find("LoadingText"))
            if (auto* text = label->get<ui::Text>()) text->text = UIButtons::loadingText(load_->progress);
        // Allowing activation does not end the loop; it runs on until isDone reports the scene
        // change complete.
        if (load_->progress == SceneLoad::kReady) load_->allowSceneActivation = true;
        co_await nextFrame();
    }
    load_.reset();
}

std::optional<int> championshipM::currentTrackDifficulty() const {
    const _Championship* record = currentChampionship();
    if (!record || currentTrackInTheList < 0) return std::nullopt;
    const auto track = static_cast<std::size_t>(currentTrackInTheList);
    // The check uses the difficulty list's own length, as it may be shorter than the scene list:
    // with four scenes and three difficulties, track 3 yields nothing.
    if (track >= record->AI_Difficulty.size()) return std::nullopt;
    return record->AI_Difficulty[track];
}

// The pointer leads into the catalogue's vector, so it must not be kept across a change to that
// list.
const _Championship* championshipM::currentChampionship() const {
    const championshipInventory* catalogue = champInventory.get();
    return catalogue ? catalogue->championship(currentSelectedChampionship) : nullptr;
}

int championshipM::championshipCount() const {
    const championshipInventory* catalogue = champInventory.get();
    return catalogue ? catalogue->championshipCount() : 0;
}

// An index without a flag counts as locked, which also covers the time before the flags are
// loaded.
bool championshipM::isUnlocked(int championship) const {
    return championship >= 0 && championship < static_cast<int>(listChampionshipState.size()) &&
           listChampionshipState[static_cast<std::size_t>(championship)];
}

bool championshipM::canBeStarted(int championship) {
    const championshipInventory* catalogue = champInventory.get();
    const _Championship* record = catalogue ? catalogue->championship(championship) : nullptr;
    // A championship without scenes is refused quietly, as there is no track to load.
    if (!record || record->scenesName.empty()) return false;
    const SceneSource* source = engine().sceneSource();
    if (!source) return true;  // nothing to check against: the load itself reports
    for (const std::string& scene : record->scenesName) {
        if (source->sceneIndex(scene) >= 0) continue;
        // The list only limits the warning to one per championship; the answer is still false on
        // each call. The search stops at the first absent scene, so the warning names that one
        // alone.
        if (std::find(reportedBroken_.begin(), reportedBroken_.end(), championship) == reportedBroken_.end()) {
            reportedBroken_.push_back(championship);
            log().warning("KVR Creator : championship \"" + record->championshipName + "\" names the scene \"" + scene +
                          "\", which the build does not hold; it cannot be started");
        }
        return false;
    }
    return true;
}

}  // namespace tarmac
