/*
 * Fills the result board as cars finish and quietens their sounds. Update finds the lap counter,
 * adds a row for each finished car whose position is next in line, and then fades the sounds. Each
 * new row appends one entry to listScore, listPoints and listCarPosition and moves PositionCounter
 * on, so the three lists stay parallel. The championship step hands the car and points lists on
 * and sets b_btn_NextTrack, which stops Update from adding rows while the fade continues.
 */
#include "race/time_result.hpp"

#include "ai/car_ai.hpp"
#include "championship/update_sprite_scale.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/core.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "race/game_mode.hpp"
#include "race/lap_counter.hpp"
#include "race/race_clock_text.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

// Each field is bound to a text that repeats the member's spelling. changeBtnNavigation is not
// bound; Start gives it a fresh value.
void TimeResult::describe(FieldList<TimeResult>& f) {
    f.field<&TimeResult::TimeIsCalulated>("TimeIsCalulated");
    f.field<&TimeResult::lapCounter>("lapCounter");
    f.field<&TimeResult::useCarName>("useCarName");
    f.field<&TimeResult::stringForPlayerText>("stringForPlayerText");
    f.field<&TimeResult::stringForCPUText>("stringForCPUText");
    f.field<&TimeResult::objScoreContent>("objScoreContent");
    f.field<&TimeResult::objScore>("objScore");
    f.field<&TimeResult::PositionCounter>("PositionCounter");
    f.field<&TimeResult::b_btn_NextTrack>("b_btn_NextTrack");
    f.field<&TimeResult::listScore>("listScore");
    f.field<&TimeResult::listPoints>("listPoints");
    f.field<&TimeResult::listCarPosition>("listCarPosition");
    f.field<&TimeResult::objStamp_01>("objStamp_01");
    f.field<&TimeResult::fadeSpeed>("fadeSpeed");
    f.field<&TimeResult::btn_NextPage>("btn_NextPage");
    f.field<&TimeResult::objNextPage>("objNextPage");
    f.field<&TimeResult::objNextTrack>("objNextTrack");
    f.field<&TimeResult::objRestartChampionship>("objRestartChampionship");
    f.field<&TimeResult::txt_ScreenTitle>("txt_ScreenTitle");
    f.field<&TimeResult::s_NewTitleGlobalresult>("s_NewTitleGlobalresult");
    f.field<&TimeResult::s_NewTitleFinalResult>("s_NewTitleFinalResult");
    f.field<&TimeResult::objTxt_Time>("objTxt_Time");
    f.field<&TimeResult::grp_Medal>("grp_Medal");
    f.field<&TimeResult::objStamp_02>("objStamp_02");
    f.field<&TimeResult::objStamp_03>("objStamp_03");
    f.field<&TimeResult::updateSpriteScale>("updateSpriteScale");
    f.field<&TimeResult::btn_MainMenu>("btn_MainMenu");
    f.field<&TimeResult::btn_NextTrack>("btn_NextTrack");
    f.field<&TimeResult::btn_RestartChampionship>("btn_RestartChampionship");
}

void TimeResult::describeMethods(MethodList<TimeResult>& m) {
    m.method<&TimeResult::KVR_InstantiateScoreTemplate>("KVR_InstantiateScoreTemplate");
    m.method<&TimeResult::KVR_NextTrackOrRestartChampionship>("KVR_NextTrackOrRestartChampionship");
    m.method<&TimeResult::KVR_RestartChampionship>("KVR_RestartChampionship");
    m.method<&TimeResult::KVR_LoadNextChampionshipTrack>("KVR_LoadNextChampionshipTrack");
}

std::string TimeResult::F_Timer(float value) { return raceClockText(value); }

void TimeResult::Start() {
    // KVR_NextTrackOrRestartChampionship does nothing until this stamp's animation has ended.
    if (objStamp_01) {
        objStamp_01->object().setActive(true);
        objStamp_01->AP_LogoAnimation();
    }
    changeBtnNavigation = KVR_ChangeButtonNavigation{};
    if (auto events = scene().find("EventSystem"); events && btn_NextPage)
        if (auto* selection = events->get<ui::EventSystem>()) selection->SetSelectedGameObject(&btn_NextPage->object());
    // No advertising service exists on this platform: no interstitial advert is asked for.
}

void TimeResult::Update() {
    // Looked up by object name each frame until found; until then no row is added and no sound
    // fades.
    if (!lapCounter)
        if (auto line = scene().find("StartLine_lapCounter")) lapCounter = line->get<LapCounter>();
    if (!b_btn_NextTrack && lapCounter) addFinishedRows();
    fadeCarSounds();
}

void TimeResult::addFinishedRows() {
    const auto& finished = lapCounter->raceFinished;
    // A changed slot count clears the flags and sizes the container for every car, finished or
    // not: 4 slots give 4 * 40 = 160.
    if (TimeIsCalulated.size() != finished.size()) {
        TimeIsCalulated.assign(finished.size(), false);
        if (objScoreContent)
            if (auto* rect = objScoreContent->get<ui::RectTransform>())
                rect->sizeDelta = {0, kRowHeight * static_cast<float>(finished.size())};
    }
    // A finished car waits until PositionCounter reaches its position. The counter moves on inside
    // the loop: with positions {1, 2} both rows appear in one pass, but with {2, 1} slot 1 is
    // added first and slot 0 on the next frame.
    for (std::size_t u = 0; u < finished.size(); ++u) {
        if (finished[u] && !TimeIsCalulated[u] && u < lapCounter->carPosition.size() &&
            lapCounter->carPosition[u] == PositionCounter)
            KVR_InstantiateScoreTemplate(static_cast<int>(u));
    }
}

void TimeResult::fadeCarSounds() {
    if (!lapCounter) return;
    const float dt = time().deltaTime;
    for (const auto& ref : lapCounter->carController) {
        auto* car = ref.get();
        if (!car) continue;
        // The engine does not fade to silence: at the default fadeSpeed of 0.1, going from 1.0 to
        // 0.1 takes 9 seconds. Skid and impact sounds fall by 1.0 per second to zero.
        if (car->audio_) car->audio_->volume = moveTowards(car->audio_->volume, kEngineVolumeAtRest, fadeSpeed * dt);
        if (car->objSkid_Sound) car->objSkid_Sound->volume = moveTowards(car->objSkid_Sound->volume, 0.0f, dt);
        if (car->obj_CarImpact_Sound)
            car->obj_CarImpact_Sound->volume = moveTowards(car->obj_CarImpact_Sound->volume, 0.0f, dt);
    }
}

namespace {

// Player 2 is a local player when the car's CPU driver is off.
bool drivenByPlayer(const CarController& car) {
    // A car without a CarAI component counts as player-driven too.
    const auto* ai = car.get<CarAI>();
    return !ai || !ai->enabled();
}

}  // namespace

std::vector<ui::Text*> TimeResult::rowTexts(const SceneObject& row) {
    std::vector<ui::Text*> texts;
    // A child without a text adds nothing, so later texts move up one index; callers check the
    // size before using each index.
    for (const auto& child : row.children())
        if (auto* text = child->getInChildren<ui::Text>(true)) texts.push_back(text);
    return texts;
}

void TimeResult::KVR_InstantiateScoreTemplate(int value) {
    if (!lapCounter || value < 0 || value >= lapCounter->slotCount()) return;
    const auto slot = static_cast<std::size_t>(value);
    if (slot >= TimeIsCalulated.size()) TimeIsCalulated.resize(lapCounter->raceFinished.size(), false);
    // Marked here so that neither addFinishedRows nor completeBoard gives this slot a second row.
    TimeIsCalulated[slot] = true;

    const int slots = lapCounter->slotCount();
    // With 4 slots, position 1 earns 4 + 1 - 1 = 4 points and position 4 earns 1.
    const int points = slots + 1 - PositionCounter;
    SceneObject* row = nullptr;
    if (objScore) {
        row = &scene().instantiate(*objScore, objScoreContent.get());
        row->setName(std::to_string(PositionCounter));
        const auto texts = rowTexts(*row);
        if (texts.size() > 0) texts[0]->text = std::to_string(PositionCounter);
        if (texts.size() > 1) PlayerName(value, texts[1]);
        if (texts.size() > 2) texts[2]->text = F_Timer(lapCounter->carTime[slot]);
        if (texts.size() > 3 && storedGameMode(engine()) == GameMode::Championship)
            texts[3]->text = "+" + std::to_string(points);
    }
    // Appended even when there is no template and row is null, so index i means the same car in
    // all three lists. writeStandingsRows skips null rows.
    listScore.emplace_back(row);
    listPoints.push_back(points);
    listCarPosition.push_back(value);
    ++PositionCounter;
}

std::string TimeResult::playerNameText(int value) const {
    const CarController* car = nullptr;
    if (lapCounter && value >= 0 && value < static_cast<int>(lapCounter->carController.size()))
        car = lapCounter->carController[static_cast<std::size_t>(value)].get();
    // Goes by the car's playerNumber, whereas standingsName goes by car index and stored player
    // count. A car numbered 2 whose CPU driver is on falls through to the CPU naming, where slot 2
    // is numbered 3.
    if (car && car->playerNumber == 1) return stringForPlayerText + "1";
    if (car && car->playerNumber == 2 && drivenByPlayer(*car)) return stringForPlayerText + "2";
    if (!useCarName) return stringForCPUText + " " + std::to_string(value + 1);
    return car ? car->object().name() : std::string();
}

void TimeResult::PlayerName(int value, ui::Text* objNameTxt) const {
    if (objNameTxt) objNameTxt->text = playerNameText(value);
}

}  // namespace tarmac
