#pragma once
// The online result page, on "ResultMultiObjRef" in every track scene: it lists the finishes
// of the race as the master announces them, lets the master show the total scores and choose
// the next track, and mirrors those steps on the other clients. The rows are OnlineResult_KVR
// copies of a template; the online race manager ("GM_Tessel") calls the operations below on
// every client as the announcements arrive, the page's buttons call the others.
//
// The master goes: waiting for the finishes -> score button (every human car finished) ->
// totals shown (next-track button) -> track choice (new race button). Another client:
// waiting -> totals shown (leave button) -> watching the master's choice.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class Game_Manager;
class GameManager_KVR_Tessel;
class OnlineResult_KVR;
class objStamp;
namespace ui {
class Button;
class EventSystem;
class Image;
class Text;
}  // namespace ui

class ResultPageOnlineMulti_KVR : public Component {
    TARMAC_COMPONENT(ResultPageOnlineMulti_KVR)

    // The online race manager on "GM_Tessel" (two names for the same one).
    Ref<GameManager_KVR_Tessel> gameManager_KVR_Tessel;
    Ref<GameManager_KVR_Tessel> TesselManager;
    // New race, total score, leave, open the next-track choice.
    Ref<ui::Button> btnRestart;
    Ref<ui::Button> btnScore;
    Ref<ui::Button> btnLeaveGame;
    Ref<ui::Button> btnAccessNewTrack;
    Ref<SceneObject> txtWaitingForOtherPlayers;
    // The score panel and the next-track panel.
    Ref<SceneObject> gPanelSore;
    Ref<SceneObject> gPanelTrackSelection;
    // The next track's picture and name (the manager writes them).
    Ref<ui::Image> ImTrackSelection;
    Ref<ui::Text> txtTrackSelection;
    // The score panel's time column header.
    Ref<ui::Text> txtTime;
    Ref<ui::Button> btnPreviousTrack;
    Ref<ui::Button> btnNextTrack;
    Ref<ui::Button> btnRandomTrack;
    // The row template (with OnlineResult_KVR) and the container the rows go in.
    Ref<SceneObject> OnlineResult;
    Ref<SceneObject> resultScrollView;
    Ref<Game_Manager> gManager;  // from "Game_Manager"
    // Rows of the race just run, and of the total score table.
    std::vector<Ref<OnlineResult_KVR>> _OnlineResultList;
    std::vector<Ref<OnlineResult_KVR>> _TotalOnlineResultList;
    int _counter = 0;  // rank of the last row added
    // The own-finish stamp and the total-score stamp.
    Ref<objStamp> objStamp_01;
    Ref<objStamp> objStamp_02;
    bool b_ScoreDisplayer = false;     // the local player's own finish has been stamped
    Ref<ui::EventSystem> eventSystem;  // from "EventSystem"

    static void describe(FieldList<ResultPageOnlineMulti_KVR>& f);
    static void describeMethods(MethodList<ResultPageOnlineMulti_KVR>& m);

    void Awake() override;
    void Update() override;

    // Buttons.
    void OnClickButtonLoadNewTrack();
    void OnClickButtonTotalScorOnline();
    void OnClickButtonTrackSelection();
    void ShowNextTrack();
    void ShowPreviousTrack();
    void ShowRandomTrack();
    // Gives `obj` the keyboard and pad focus when there is a selection owner.
    void KVR_SetSelectedObject(SceneObject* obj);

    // Announcements, on every client. A finish row: `raceDuration` is the time as the row
    // shows it, `_Points` the points text (" " for a CPU car).
    void KVR_InstantiateOnlineScore(const std::string& _car, const std::string& raceDuration,
                                    const std::string& _Points);
    // A total row; the first one replaces the race's rows.
    void KVR_TotalOnlineScore(const std::string& _carName, const std::string& _score);
    // The master showed the totals, or opened the next-track choice.
    void TotalScorOnlineAllClient();
    void TrackSelectionAllClientExceptMaster();

private:
    void findOnlineManager();
    // The completion check of the master: every human car of the manager finished.
    bool everyHumanCarFinished() const;
    void showFirstTrackChoice();
    Ref<OnlineResult_KVR> addRow(int rank, const std::string& name, const std::string& time, const std::string& points);
    void playStamp(const Ref<objStamp>& stamp) const;

    bool online_ = false;  // the stored game mode is the online one
};

}  // namespace tarmac
