// The result board's championship side: the next-page action that totals the track's points,
// the standings written over the rows, and the unlock check after the last track.
#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "championship/update_sprite_scale.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "race/lap_counter.hpp"
#include "race/settings_keys.hpp"
#include "race/time_result.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

// Searches by object name on each call and gives null when the object or its component is absent;
// the callers below check for that.
championshipM* findManager(const Scene& scene) {
    auto object = scene.find("championshipManager");
    return object ? object->get<championshipM>() : nullptr;
}

// Without a settings store the count is 0: standingsName then names no local player and the unlock
// check stops early.
int storedPlayers(const Engine& engine) {
    const auto* store = engine.service<SettingsStore>();
    return store ? store->getInt(keys::HowManyPlayers) : 0;
}

void select(const Scene& scene, ui::Button* button) {
    if (!button) return;
    if (auto events = scene.find("EventSystem"))
        if (auto* selection = events->get<ui::EventSystem>()) selection->SetSelectedGameObject(&button->object());
}

void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

void playStamp(objStamp* stamp) {
    if (!stamp) return;
    stamp->object().setActive(true);
    stamp->AP_LogoAnimation();
}

}  // namespace

void TimeResult::KVR_NextTrackOrRestartChampionship() {
    if (objStamp_01 && !objStamp_01->KVR_CheckIfAnimationEnded()) return;
    // Closing the board keeps Update from adding rows. completeBoard has to run before the manager
    // call because it adds the missing cars to the two lists handed over, in which entry i holds
    // the car and the points of row i.
    b_btn_NextTrack = true;
    completeBoard();
    if (auto* manager = findManager(scene())) manager->KVR_CalculateResult(listCarPosition, listPoints);
}

void TimeResult::completeBoard() {
    if (!lapCounter)
        if (auto line = scene().find("StartLine_lapCounter")) lapCounter = line->get<LapCounter>();
    if (!lapCounter) return;
    LapCounter& lap = *lapCounter;
    std::fill(lap.raceFinished.begin(), lap.raceFinished.end(), true);
    const int cars = lap.slotCount();
    // resize keeps the flags of cars that already have a row; clearing them would let those cars
    // be listed twice.
    if (static_cast<int>(TimeIsCalulated.size()) != cars) TimeIsCalulated.resize(static_cast<std::size_t>(cars), false);
    // Starts after the rows already present: with 2 rows and 4 cars, p takes 3 and 4. Each new row
    // gets its number and points from PositionCounter, not from p.
    for (int p = static_cast<int>(listScore.size()) + 1; p <= cars; ++p)
        for (int u = 0; u < cars && u < static_cast<int>(lap.carPosition.size()); ++u)
            if (lap.carPosition[static_cast<std::size_t>(u)] == p && !TimeIsCalulated[static_cast<std::size_t>(u)])
                KVR_InstantiateScoreTemplate(u);
}

void TimeResult::KVR_NextTrackOrRestartChampionship_Part2(const std::vector<int>& carName,
                                                           const std::vector<int>& carPoints) {
    setActive(objNextPage, false);
    b_btn_NextTrack = true;
    championshipM* manager = findManager(scene());
    const _Championship* record = manager ? manager->currentChampionship() : nullptr;
    const int tracks = record ? static_cast<int>(record->scenesName.size()) : 0;
    // Decided before the index moves on. With 3 tracks, index 1 gives 1 < 2, so another track
    // follows; index 2 gives 2 < 2, so this was the last. Without a manager the final-result
    // branch is taken.
    const bool moreTracks = manager && manager->currentTrackInTheList < tracks - 1;
    // After the last track the index now equals the track count. The unlock check at the end of
    // this method tests for that, so it has to run after this step.
    if (manager) ++manager->currentTrackInTheList;
    if (moreTracks) {
        setActive(objNextTrack, true);
        if (txt_ScreenTitle) txt_ScreenTitle->text = s_NewTitleGlobalresult;
        playStamp(objStamp_02.get());
        if (updateSpriteScale) updateSpriteScale->KVR_UpdateNextTrackSprite();
        select(scene(), btn_NextTrack.get());
        changeBtnNavigation.KVR_NewButtonNavigation(btn_MainMenu.get(), btn_NextTrack.get(), "Right");
    } else {
        setActive(objRestartChampionship, true);
        if (txt_ScreenTitle) txt_ScreenTitle->text = s_NewTitleFinalResult;
        playStamp(objStamp_03.get());
        if (updateSpriteScale) updateSpriteScale->KVR_UpdateTrackSprite();
        select(scene(), btn_MainMenu.get());
        changeBtnNavigation.KVR_NewButtonNavigation(btn_MainMenu.get(), btn_RestartChampionship.get(), "Right");
    }
    setActive(objTxt_Time, false);
    writeStandingsRows(carName, carPoints);
    KVR_checkIfNewChampionshipNeedToBeUnlocked(carName, carPoints);
}

// The rows keep their places and are written over: row i now shows the car ranked i + 1, which may
// not be the car it showed before. The shortest of the three lists ends the loop.
void TimeResult::writeStandingsRows(const std::vector<int>& carName, const std::vector<int>& carPoints) {
    const int players = storedPlayers(engine());
    for (std::size_t i = 0; i < listScore.size() && i < carName.size() && i < carPoints.size(); ++i) {
        if (!listScore[i]) continue;
        const auto texts = rowTexts(*listScore[i]);
        if (texts.size() > 0) texts[0]->text = std::to_string(i + 1);
        if (texts.size() > 1) texts[1]->text = standingsName(carName[i], players);
        // Hidden like the column header objTxt_Time, since this time belongs to the car the row
        // showed before.
        if (texts.size() > 2) texts[2]->object().setActive(false);
        if (texts.size() > 3) texts[3]->text = std::to_string(carPoints[i]);
    }
}

// Car index 0 is player 1, and index 1 is player 2 when two play. With one player, index 1 falls
// through to the CPU naming and is numbered 2.
std::string TimeResult::standingsName(int car, int howManyPlayers) const {
    if (car == 0 && (howManyPlayers == 1 || howManyPlayers == 2)) return stringForPlayerText + "1";
    if (car == 1 && howManyPlayers == 2) return stringForPlayerText + "2";
    if (useCarName) {
        const CarController* controller = nullptr;
        if (lapCounter && car >= 0 && car < static_cast<int>(lapCounter->carController.size()))
            controller = lapCounter->carController[static_cast<std::size_t>(car)].get();
        return controller ? controller->object().name() : std::string();
    }
    return stringForCPUText + " " + std::to_string(car + 1);
}

void TimeResult::KVR_checkIfNewChampionshipNeedToBeUnlocked(const std::vector<int>& carName,
                                                             const std::vector<int>& /*carPoints*/) {
    championshipM* manager = findManager(scene());
    if (!manager) return;
    const int c = manager->currentSelectedChampionship;
    const _Championship* record = manager->currentChampionship();
    const int tracks = record ? static_cast<int>(record->scenesName.size()) : 0;
    // Goes on only after the last track and when a next championship exists: with 3 championships,
    // c = 2 gives 2 >= 2 and stops here.
    if (manager->currentTrackInTheList != tracks || c >= manager->championshipCount() - 1) {
        log().info("No more Championship not Available");
        return;
    }
    // The next championship is open already, so no medal is shown and nothing is saved.
    if (manager->isUnlocked(c + 1)) return;
    const int players = storedPlayers(engine());
    if (players != 1 && players != 2) return;
    // The standings come leader first, so entry 0 decides; an empty list counts as no win.
    const bool humanWon = !carName.empty() && (carName[0] == 0 || (players == 2 && carName[0] == 1));
    if (!humanWon) {
        log().info("New Championship not Available");
        return;
    }
    log().info("New Championship Available");
    setActive(grp_Medal, true);
    auto& states = manager->listChampionshipState;
    // Index c + 1 needs c + 2 entries: for c = 0, a list of one grows to two, the new entry
    // starting as false.
    if (static_cast<int>(states.size()) <= c + 1) states.resize(static_cast<std::size_t>(c) + 2, false);
    states[static_cast<std::size_t>(c) + 1] = true;
    manager->KVR_Save_ChampionshipData();
    manager->KVR_UnlockTrackInArcadeAndTimeTrialMode(c + 1);
}

void TimeResult::KVR_RestartChampionship() {
    if (auto* manager = findManager(scene())) manager->KVR_Init_Championship();
}

// No track is passed along: Part2 has already advanced the manager's currentTrackInTheList when it
// offered the next track.
void TimeResult::KVR_LoadNextChampionshipTrack() {
    if (auto* manager = findManager(scene())) manager->AsynchronousLoad();
}

}  // namespace tarmac
