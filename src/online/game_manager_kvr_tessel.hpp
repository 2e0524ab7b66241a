#pragma once
// The online race manager, on "GM_Tessel": it turns the race session into a networked race.
// Every client publishes that it has loaded the track; when all have, the master sets the
// room's start time and the service's countdown, on expiry, has every client create its own
// car (the master also the CPU cars of the free grid slots). Once every human car exists on
// this client the cars go to the session manager's car list and the synchronised countdown
// runs. The master announces every finish with its points, the totals and the next track;
// every client acts on those announcements only when they come from the master.
//
// Leaving: a player who leaves loses his car; this client leaving the room, a master switch
// or quitting disconnects, and a disconnection takes the client back to the lobby scene.
//
// Grid slots: a human car takes the slot of its owner's service player number ("pNr" + 1),
// whatever the actor numbers are; CPU cars take the free slots after the humans'.
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/net/net_events.hpp"

namespace tarmac {

class CarController;
class ResultPageOnlineMulti_KVR;
namespace ui {
class Image;
class Text;
}  // namespace ui

class GameManager_KVR_Tessel : public Component {
    TARMAC_COMPONENT(GameManager_KVR_Tessel)

    // The live manager, set at creation.
    static inline Ref<GameManager_KVR_Tessel> Instance;

    Ref<ui::Text> InfoText;
    // The room's players when the scene started: actor number to nickname.
    std::map<int, std::string> playerListEntries;
    // This client was the master, and controlled the manager's network view, at scene start.
    bool b_IsMasterClient = false;
    bool b_IsMine = false;
    // Index into the online track catalogue of the next race.
    int currentSelectedTrack = 0;
    // The result page's next-track picture and name.
    Ref<ui::Image> currentTrack_Image;
    Ref<ui::Text> currentTrack_Name;
    // Human cars, in discovery order, with parallel lists: the owner's nickname, the car's
    // networked child and whether its finish has been announced.
    std::vector<Ref<CarController>> tmpCarList;
    std::vector<std::string> tmpCarNickNameList;
    std::vector<Ref<SceneObject>> tmpTesselManagerList;
    std::vector<bool> tmpCarRaceEndedList;
    std::vector<Ref<CarController>> tmpCarAIList;
    // CPU cars announced by the master: network view identifiers and object names, parallel.
    std::vector<int> carUsingAIList;
    std::vector<std::string> carUsingAINameList;
    Ref<ui::Text> ScoreTxt;
    int HowManyCarFinishTheRace = 0;
    Ref<ResultPageOnlineMulti_KVR> resultMultiObjRef;
    bool b_TotalScoreDisplayed = false;

    static void describe(FieldList<GameManager_KVR_Tessel>& f);
    static void describeMethods(MethodList<GameManager_KVR_Tessel>& m);

    void Awake() override;
    void Start() override;

    // ---- Start of the race (game_manager_kvr_tessel_start.cpp) --------------------------
    // Every player of the room has published "PlayerLoadedLevel" = true.
    bool CheckAllPlayerLoadedLevel() const;
    void StartGame() { KVR_Start(); }
    // Creates this client's car (and on the master the CPU cars), arms the countdown and
    // waits for every human car (AllCarAreInstantiated). Runs once per race.
    void KVR_Start();
    Sequence AllCarAreInstantiated();
    // Collects the human and CPU cars this client has; true once every player's car exists.
    bool checkIFALLCarsInstatiated();

    // ---- Finishes, totals and the next track (game_manager_kvr_tessel_finish.cpp) --------
    // Started as a timed sequence by the lap counter when `car` crosses the line for the last
    // time after `raceDuration` milliseconds.
    Sequence WinProcessOnlineMultiplayer(Ref<SceneObject> car, int raceDuration);
    // Milliseconds as text to minutes, seconds and milliseconds: "90005" -> "01:30:005".
    static std::string F_Timer(const std::string& duration);
    void Find_Page_Result_Multi();
    void KVRMultiDisplayResult();
    // The master: the roster's totals to every client, highest first.
    void displayOnlineTotalScore();
    void totalScoreAllClient();
    void TrackSelectionAllClientExceptMaster();
    void initTrackImageInGame();
    void nextTrackImage();
    void previousTrackImage();
    void randomTrackImage();
    // Shows the picture and name of track `index` of the catalogue.
    void UpdateSelectedTrack(int index);
    void NewRaceButtonClicked();

    // ---- Leaving -----------------------------------------------------------------------
    void LeaveRoom();

    // The car of the race's human list that `nickName` drives; nullptr when none does.
    CarController* carOf(const std::string& nickName) const;

private:
    void onServiceEvent(const net::NetEvent& event);
    void onPlayerPropertiesChanged(const net::event::PlayerPropertiesChanged& change);
    void onPlayerLeft(const net::event::PlayerLeft& left);
    void onDisconnected();
    void registerCalls();
    std::string nickNameOf(int actor) const;
    // This client's grid slot and that of every player: service player number, 0-based.
    int playerSlot(int actor) const;
    int lastHumanSlot() const;
    void createOwnCar();
    void createCpuCars();
    void handCarsToRaceSession();
    void sendTrackChoice(int index);
    // "RPCNewTrack": the next race of the room, loaded by the master once every player has
    // left this one.
    void loadNextTrack();
    bool everyPlayerLeftTheTrack() const;
    Sequence E_LoadNextTrack();

    // Finishes the master has announced in this race: the index into the points table.
    int finishesAnnounced_ = 0;
    bool started_ = false;
    bool leaving_ = false;
};

}  // namespace tarmac
