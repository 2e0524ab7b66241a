/*
 * Runs the score and next-track screens shown after an online race. Awake hides the buttons and
 * looks up the managers, then Update polls on the master client until the finish flags are all set
 * and brings up the score button. Rows come in through KVR_InstantiateOnlineScore and
 * KVR_TotalOnlineScore, which share _counter as the running rank, so ranks follow the order of the
 * calls. The click handlers change this page and pass the step on to TesselManager; the two
 * AllClient methods change this page alone.
 */
#include "online/result_page_online_multi_kvr.hpp"

#include <algorithm>

#include "frontend/obj_stamp.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/online_result_kvr.hpp"
#include "platform/core/core.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/standalone_input_module.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "race/game_mode.hpp"

namespace tarmac {

namespace {

// For a Ref<SceneObject> both overloads match, and the language prefers this non-template one;
// component references take the template below.
SceneObject* objectOf(const Ref<SceneObject>& object) { return object.get(); }
template <class T>
SceneObject* objectOf(const Ref<T>& component) {
    return component ? &component->object() : nullptr;
}

template <class T>
void setShown(const Ref<T>& element, bool shown) {
    // An element not assigned in the scene is skipped, so callers need no null checks.
    if (SceneObject* o = objectOf(element)) o->setActive(shown);
}

template <class T>
bool isShown(const Ref<T>& element) {
    // A missing element counts as hidden.
    const SceneObject* o = objectOf(element);
    return o && o->activeSelf();
}

}  // namespace

// The names repeat the members' spelling exactly, oddities included. online_ is left out because
// Awake works it out again.
void ResultPageOnlineMulti_KVR::describe(FieldList<ResultPageOnlineMulti_KVR>& f) {
    f.field<&ResultPageOnlineMulti_KVR::gameManager_KVR_Tessel>("gameManager_KVR_Tessel");
    f.field<&ResultPageOnlineMulti_KVR::TesselManager>("TesselManager");
    f.field<&ResultPageOnlineMulti_KVR::btnRestart>("btnRestart");
    f.field<&ResultPageOnlineMulti_KVR::btnScore>("btnScore");
    f.field<&ResultPageOnlineMulti_KVR::btnLeaveGame>("btnLeaveGame");
    f.field<&ResultPageOnlineMulti_KVR::btnAccessNewTrack>("btnAccessNewTrack");
    f.field<&ResultPageOnlineMulti_KVR::txtWaitingForOtherPlayers>("txtWaitingForOtherPlayers");
    f.field<&ResultPageOnlineMulti_KVR::gPanelSore>("gPanelSore");
    f.field<&ResultPageOnlineMulti_KVR::gPanelTrackSelection>("gPanelTrackSelection");
    f.field<&ResultPageOnlineMulti_KVR::ImTrackSelection>("ImTrackSelection");
    f.field<&ResultPageOnlineMulti_KVR::txtTrackSelection>("txtTrackSelection");
    f.field<&ResultPageOnlineMulti_KVR::txtTime>("txtTime");
    f.field<&ResultPageOnlineMulti_KVR::btnPreviousTrack>("btnPreviousTrack");
    f.field<&ResultPageOnlineMulti_KVR::btnNextTrack>("btnNextTrack");
    f.field<&ResultPageOnlineMulti_KVR::btnRandomTrack>("btnRandomTrack");
    f.field<&ResultPageOnlineMulti_KVR::OnlineResult>("OnlineResult");
    f.field<&ResultPageOnlineMulti_KVR::resultScrollView>("resultScrollView");
    f.field<&ResultPageOnlineMulti_KVR::gManager>("gManager");
    f.field<&ResultPageOnlineMulti_KVR::_OnlineResultList>("_OnlineResultList");
    f.field<&ResultPageOnlineMulti_KVR::_TotalOnlineResultList>("_TotalOnlineResultList");
    f.field<&ResultPageOnlineMulti_KVR::_counter>("_counter");
    f.field<&ResultPageOnlineMulti_KVR::objStamp_01>("objStamp_01");
    f.field<&ResultPageOnlineMulti_KVR::objStamp_02>("objStamp_02");
    f.field<&ResultPageOnlineMulti_KVR::b_ScoreDisplayer>("b_ScoreDisplayer");
    f.field<&ResultPageOnlineMulti_KVR::eventSystem>("eventSystem");
}

void ResultPageOnlineMulti_KVR::describeMethods(MethodList<ResultPageOnlineMulti_KVR>& m) {
    m.method<&ResultPageOnlineMulti_KVR::OnClickButtonLoadNewTrack>("OnClickButtonLoadNewTrack");
    m.method<&ResultPageOnlineMulti_KVR::OnClickButtonTotalScorOnline>("OnClickButtonTotalScorOnline");
    m.method<&ResultPageOnlineMulti_KVR::OnClickButtonTrackSelection>("OnClickButtonTrackSelection");
    m.method<&ResultPageOnlineMulti_KVR::ShowNextTrack>("ShowNextTrack");
    m.method<&ResultPageOnlineMulti_KVR::ShowPreviousTrack>("ShowPreviousTrack");
    m.method<&ResultPageOnlineMulti_KVR::ShowRandomTrack>("ShowRandomTrack");
}

void ResultPageOnlineMulti_KVR::Awake() {
    // Read once: a later change of the stored mode does not reach Update.
    online_ = storedGameMode(engine()) == GameMode::OnlineMultiPlayer;
    setShown(btnRestart, false);
    setShown(btnLeaveGame, false);
    setShown(btnScore, false);
    setShown(btnAccessNewTrack, false);
    setShown(txtWaitingForOtherPlayers, true);
    if (auto found = scene().find("Game_Manager")) gManager = found->get<Game_Manager>();
    // The manager may not be found yet; Update then repeats the lookup each frame.
    findOnlineManager();
    if (auto found = scene().find("EventSystem")) eventSystem = found->get<ui::EventSystem>();
}

// Sets both references together so that they name the same manager; without the object they keep
// their values.
void ResultPageOnlineMulti_KVR::findOnlineManager() {
    if (auto found = scene().find("GM_Tessel")) {
        TesselManager = found->get<GameManager_KVR_Tessel>();
        gameManager_KVR_Tessel = TesselManager;
    }
}

// An empty list counts as finished, since all_of over nothing is true; {true, false} gives false.
// The caller must have checked TesselManager, as Update does.
bool ResultPageOnlineMulti_KVR::everyHumanCarFinished() const {
    const auto& ended = TesselManager->tmpCarRaceEndedList;
    return std::all_of(ended.begin(), ended.end(), [](bool finished) { return finished; });
}

void ResultPageOnlineMulti_KVR::Update() {
    // Outside online play the manager removes itself: there is nothing to look for.
    if (!online_) return;
    if (!TesselManager) findOnlineManager();
    // A visible btnRestart means the track choice is open, so polling ends there. The manager
    // checks must come before everyHumanCarFinished and showFirstTrackChoice, which dereference
    // TesselManager unchecked.
    if (!TesselManager || !btnRestart || isShown(btnRestart) || !TesselManager->b_IsMasterClient || !gManager ||
        !gManager->b_initDone)
        return;
    // The two buttons serve as the page's state. With both hidden the master is still waiting;
    // showing btnScore below closes this branch on the next frame, and after the click
    // btnAccessNewTrack keeps it closed.
    if (everyHumanCarFinished() && !isShown(btnAccessNewTrack) && !isShown(btnScore)) {
        showFirstTrackChoice();
        setShown(btnScore, true);
        setShown(txtWaitingForOtherPlayers, false);
        KVR_SetSelectedObject(objectOf(btnScore));
        if (eventSystem)
            if (auto* module = eventSystem->object().get<ui::StandaloneInputModule>()) module->submitButton = "Submit";
    } else if (isShown(btnScore) && isShown(btnAccessNewTrack)) {
        // With both steps on offer the later one wins, and the score button goes.
        setShown(btnScore, false);
    }
}

void ResultPageOnlineMulti_KVR::showFirstTrackChoice() { TesselManager->initTrackImageInGame(); }

// The object is switched on before the animation starts, so a stamp kept hidden in the scene
// becomes visible.
void ResultPageOnlineMulti_KVR::playStamp(const Ref<objStamp>& stamp) const {
    if (!stamp) return;
    stamp->object().setActive(true);
    stamp->AP_LogoAnimation();
}

// Returns an empty reference when there is no template. Callers store the result either way, so
// users of the lists must check each entry.
Ref<OnlineResult_KVR> ResultPageOnlineMulti_KVR::addRow(int rank, const std::string& name, const std::string& time,
                                                        const std::string& points) {
    if (!OnlineResult) return {};
    SceneObject& row = scene().instantiate(*OnlineResult, resultScrollView.get());
    row.setName(std::to_string(rank));
    auto* result = row.get<OnlineResult_KVR>();
    if (result) result->show(rank, name, time, points);
    return result;
}

void ResultPageOnlineMulti_KVR::KVR_InstantiateOnlineScore(const std::string& _car, const std::string& raceDuration,
                                                           const std::string& _Points) {
    const auto* roster = carListQXN_KVR::instance.get();
    // The own finish is recognised by name, and the flag limits the stamp to the first match.
    // Without a roster there is no stamp, but the row is still added.
    if (!b_ScoreDisplayer && roster && _car == roster->playerNameThisComputer) {
        b_ScoreDisplayer = true;
        playStamp(objStamp_01);
    }
    // Raised before use, so the first row gets rank 1.
    ++_counter;
    _OnlineResultList.push_back(addRow(_counter, _car, raceDuration, _Points));
}

void ResultPageOnlineMulti_KVR::KVR_TotalOnlineScore(const std::string& _carName, const std::string& _score) {
    // Leftover race rows mark the first total. After three finishes _counter is 3; the first total
    // removes those rows, resets it to 0 and gets rank 1, and the second finds the list empty and
    // gets rank 2.
    if (!_OnlineResultList.empty()) {
        // Total rows carry no time, so the column header is blanked.
        if (txtTime) txtTime->text.clear();
        for (const auto& row : _OnlineResultList)
            if (row) row->object().destroy();
        // Must be emptied along with the destroyed rows, or each further total would restart the
        // ranking at 1.
        _OnlineResultList.clear();
        _counter = 0;
    }
    ++_counter;
    _TotalOnlineResultList.push_back(addRow(_counter, _carName, "", _score));
}

void ResultPageOnlineMulti_KVR::OnClickButtonTotalScorOnline() {
    setShown(btnScore, false);
    // Showing this button also keeps Update from offering the score button again.
    setShown(btnAccessNewTrack, true);
    setShown(btnRestart, false);
    setShown(btnLeaveGame, true);
    setShown(txtWaitingForOtherPlayers, false);
    playStamp(objStamp_02);
    // Without a manager the page still moves on, but no totals are requested.
    if (TesselManager) {
        TesselManager->displayOnlineTotalScore();
        TesselManager->totalScoreAllClient();
    }
    KVR_SetSelectedObject(objectOf(btnAccessNewTrack));
}

// Counterpart of OnClickButtonTotalScorOnline for an announced step; it makes no manager call, so
// the step is not sent on again from here.
void ResultPageOnlineMulti_KVR::TotalScorOnlineAllClient() {
    setShown(btnLeaveGame, true);
    setShown(txtWaitingForOtherPlayers, false);
    playStamp(objStamp_02);
    // The only button of this client's page: without the focus a keyboard or a pad could
    // not reach it.
    KVR_SetSelectedObject(objectOf(btnLeaveGame));
}

void ResultPageOnlineMulti_KVR::OnClickButtonTrackSelection() {
    setShown(gPanelSore, false);
    setShown(gPanelTrackSelection, true);
    setShown(btnScore, false);
    setShown(btnAccessNewTrack, false);
    // Besides offering the new race, this stops Update at its guard; otherwise, with the two
    // buttons above hidden, it would bring the score button back.
    setShown(btnRestart, true);
    setShown(btnLeaveGame, true);
    setShown(txtWaitingForOtherPlayers, false);
    if (TesselManager) TesselManager->TrackSelectionAllClientExceptMaster();
    KVR_SetSelectedObject(objectOf(btnNextTrack));
}

// The picture stays visible while the three choosing buttons go, so this client can watch but not
// pick. The leave button keeps its current state.
void ResultPageOnlineMulti_KVR::TrackSelectionAllClientExceptMaster() {
    setShown(gPanelSore, false);
    setShown(gPanelTrackSelection, true);
    setShown(btnPreviousTrack, false);
    setShown(btnNextTrack, false);
    setShown(btnRandomTrack, false);
}

// Like the next two handlers, leaves the choice to the manager and keeps no track index here.
void ResultPageOnlineMulti_KVR::ShowNextTrack() {
    if (TesselManager) TesselManager->nextTrackImage();
}

void ResultPageOnlineMulti_KVR::ShowPreviousTrack() {
    if (TesselManager) TesselManager->previousTrackImage();
}

void ResultPageOnlineMulti_KVR::ShowRandomTrack() {
    if (TesselManager) TesselManager->randomTrackImage();
}

void ResultPageOnlineMulti_KVR::OnClickButtonLoadNewTrack() {
    if (TesselManager) TesselManager->NewRaceButtonClicked();
}

// `obj` may be null, as objectOf gives for an unassigned button, and is passed on unchanged.
void ResultPageOnlineMulti_KVR::KVR_SetSelectedObject(SceneObject* obj) {
    if (eventSystem) eventSystem->SetSelectedGameObject(obj);
}

}  // namespace tarmac
