#pragma once
// The result board: one row per car as it finishes, strictly in position order, with
// position, name, time and (Championship) the points earned. While the board is active the
// cars' engine, skid and impact sounds fade out.
#include <string>
#include <vector>

#include "frontend/kvr_change_button_navigation.hpp"
#include "frontend/obj_stamp.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class LapCounter;
class UpdateSpriteScale;
namespace ui {
class Button;
class Text;
}  // namespace ui

class TimeResult : public Component {
    TARMAC_COMPONENT(TimeResult)
    // Per slot: this car's row has been added.
    std::vector<bool> TimeIsCalulated;
    Ref<LapCounter> lapCounter;
    // CPU rows show the car's object name instead of a numbered label.
    bool useCarName = false;
    std::string stringForPlayerText = "P";
    std::string stringForCPUText = "CPU ";
    // The layout container of the rows, and the row template (four texts: position, name,
    // time, points).
    Ref<SceneObject> objScoreContent;
    Ref<SceneObject> objScore;
    // The position of the next row to add.
    int PositionCounter = 1;
    // The board is closed for new rows (the championship step sets it).
    bool b_btn_NextTrack = false;
    std::vector<Ref<SceneObject>> listScore;
    std::vector<int> listPoints;
    std::vector<int> listCarPosition;
    // Played when the board opens.
    Ref<objStamp> objStamp_01;
    // Engine-sound fade rate, volume units per second.
    float fadeSpeed = 0.1f;
    // Takes the keyboard and pad focus when the board opens.
    Ref<ui::Button> btn_NextPage;
    // Button navigation helper, made when the board opens (the championship step uses it).
    KVR_ChangeButtonNavigation changeBtnNavigation;

    // Championship: the board becomes the standings after the next-page action.
    Ref<SceneObject> objNextPage;             // the next-page button group
    Ref<SceneObject> objNextTrack;            // shown when more tracks follow
    Ref<SceneObject> objRestartChampionship;  // shown after the last track
    Ref<ui::Text> txt_ScreenTitle;
    std::string s_NewTitleGlobalresult = "Global Result";
    std::string s_NewTitleFinalResult = "Final Result";
    Ref<SceneObject> objTxt_Time;  // the time column's header
    Ref<SceneObject> grp_Medal;    // shown when the next championship opens
    Ref<objStamp> objStamp_02;     // next track
    Ref<objStamp> objStamp_03;     // championship finished
    Ref<UpdateSpriteScale> updateSpriteScale;
    Ref<ui::Button> btn_MainMenu;
    Ref<ui::Button> btn_NextTrack;
    Ref<ui::Button> btn_RestartChampionship;

    // Height of one row in the layout container.
    static constexpr float kRowHeight = 40;
    // The engine sound fades down to this volume.
    static constexpr float kEngineVolumeAtRest = 0.1f;

    static void describe(FieldList<TimeResult>& f);
    static void describeMethods(MethodList<TimeResult>& m);

    void Start() override;
    void Update() override;

    // Adds the row of grid slot `value`.
    void KVR_InstantiateScoreTemplate(int value);
    // Writes slot `value`'s name into objNameTxt.
    void PlayerName(int value, ui::Text* objNameTxt) const;
    // The name a row shows for slot `value`.
    std::string playerNameText(int value) const;
    // A time in seconds as the board writes it.
    static std::string F_Timer(float value);
    // A row's texts, one per child in child order: position, name, time, points.
    static std::vector<ui::Text*> rowTexts(const SceneObject& row);

    // Championship, the board's next-page action: closes the board, ranks the cars still
    // racing by their current position and hands the rows to the championship manager.
    // Nothing happens until the finish stamp has ended.
    void KVR_NextTrackOrRestartChampionship();
    // The standings (car indices and totals, leader first) written over the rows.
    void KVR_NextTrackOrRestartChampionship_Part2(const std::vector<int>& carName, const std::vector<int>& carPoints);
    // After the last track: opens the next championship when a local player leads.
    void KVR_checkIfNewChampionshipNeedToBeUnlocked(const std::vector<int>& carName, const std::vector<int>& carPoints);
    void KVR_RestartChampionship();
    void KVR_LoadNextChampionshipTrack();
    // The standings' name of car index `car`.
    std::string standingsName(int car, int howManyPlayers) const;

private:
    void addFinishedRows();
    void completeBoard();
    void writeStandingsRows(const std::vector<int>& carName, const std::vector<int>& carPoints);
    void fadeCarSounds();
};

}  // namespace tarmac
