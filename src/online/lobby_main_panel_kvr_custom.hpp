#pragma once
// The online lobby on "MainPanel": log in with a nickname, create a room or pick one from the
// room list, then wait inside the room with the other players, each shown as a player line
// with a live picture of his car. The room's master chooses the track and starts the race:
// every client shows its loading page and the master loads the track for the whole room.
//
// Four panels, exactly one shown: "LoginPanel", "SelectionPanel", "RoomListPanel",
// "InsideRoomPanel". Remote calls go to the network view on the same object (a scene view,
// viewId 1): "RPCUpdateSelectedTrack"(int track), "RPCLoadNewCar"(int actor, int car),
// "DisplayLoadingScreen"(). The five player lists are parallel, indexed by slot: the player's
// position in the room's player list, which is sorted by actor number on every client.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/net/net_events.hpp"
#include "platform/net/net_value.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

namespace net {
class NetClient;
class NetSession;
class NetworkView;
}  // namespace net

class PlayerListEntry_KVR_Custom;
class RoomListEntry_KVR_Custom;
class carListQXN_KVR;

class LobbyMainPanel_KVR_Custom : public Component {
    TARMAC_COMPONENT(LobbyMainPanel_KVR_Custom)

    static constexpr const char* kInvalidName = "Player Name is invalid.";
    static constexpr const char* kNotMasterCaption = "Selected Track";

    Ref<ui::EventSystem> eventSystem;  // looked up on "EventSystem"
    Ref<SceneObject> LoginPanel, SelectionPanel, RoomListPanel, InsideRoomPanel;
    Ref<SceneObject> btnLogin, btnBack, btnCreateRoom, btnBackRoomList, btnNextTrack, btnPreviousTrack;
    Ref<ui::InputField> PlayerNameInput;
    Ref<SceneObject> RoomListContent;        // parent of the room list lines
    Ref<SceneObject> RoomListEntryTemplate;  // one room list line
    Ref<ui::Text> txtSelectedTrack;          // the track chooser's caption
    Ref<SceneObject> StartGameButton;        // shown to the master when every player is ready
    Ref<SceneObject> PlayerListEntryTemplate;
    std::string roomName;  // the room this client created
    // The name the next created room takes (`tarmac online --create ROOM`); empty: "Room " and
    // a number from 1000 to 9999.
    std::string requestedRoomName;
    Ref<ui::Text> txtRoomName;
    int HowManyPlayerInARoom = 4;  // replaced at start by the roster's maxPlayerByRoom
    std::string SceneToLoad;       // not read
    Ref<ui::Image> currentTrack_Image;
    Ref<ui::Text> currentTrack_Name;
    int currentSelectedTrack = 0;  // index into the online track catalogue
    // Shown on the login panel when the service turns the login away (a refused nickname,
    // no server): what it said.
    Ref<ui::Text> txtLoginMessage;

    std::map<std::string, net::RoomInfo> cachedRoomList;
    std::map<std::string, Ref<SceneObject>> roomListEntries;
    std::optional<std::map<int, Ref<SceneObject>>> playerListEntries;  // none until a room is joined
    std::vector<int> playerActorNumbList;
    std::vector<std::string> playerActorNickNameList;
    std::vector<int> playerSelectedCarList;
    std::vector<Ref<SceneObject>> playerInstantiatedCarList;
    std::vector<Ref<PlayerListEntry_KVR_Custom>> entriesList;
    net::Properties hashSelectedCar;

    static void describe(FieldList<LobbyMainPanel_KVR_Custom>& f);
    static void describeMethods(MethodList<LobbyMainPanel_KVR_Custom>& m);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons.
    void OnLoginButtonClicked();
    void OnCreateRoomButtonClicked();
    void OnRoomListButtonClicked();
    void OnBackButtonClicked();
    void OnLeaveGameButtonClicked();
    void OnLeaveCreateRoomClicked();
    void OnClickBackToLoggin();
    void OnStartGameButtonClicked();
    void nextTrackImage();
    void previousTrackImage();
    // 1 btnLogin, 2 btnCreateRoom, 3 btnBack, 4 btnNextTrack, 5 btnBackRoomList; else nothing.
    void SetSelectedObject_KVR(int value);

    // Called by the player lines.
    void callRPCLoadNewCar(int playerNumber, int selectedCar);
    void LocalPlayerPropertiesUpdated();

    void SetActivePanel(const std::string& activePanel);
    bool CheckPlayersReady() const;
    void UpdateSelectedTrack(int selectedTrack);
    void _instantiateNewCar(int playerNumber, int selectedCar);
    void ClearRoomListView();
    void UpdateCachedRoomList(const std::vector<net::RoomInfo>& roomList);
    void UpdateRoomListView();

    // Service callbacks.
    void OnConnectedToMaster();
    void OnDisconnected(const std::string& reason);
    void OnRoomListUpdate(const std::vector<net::RoomInfo>& roomList);
    void OnLeftLobby();
    void OnCreateRoomFailed();
    void OnJoinRoomFailed();
    void OnJoinedRoom();
    void OnLeftRoom();
    void OnPlayerEnteredRoom(int actor);
    void OnPlayerLeftRoom(int actor);
    void OnMasterClientSwitched(int actor);
    void OnPlayerPropertiesUpdate(int actor, const net::Properties& changed);

private:
    net::NetSession* session() const;
    net::NetworkView* view() const;
    void onEvent(const net::NetEvent& event);
    void onCall(const net::event::Call& call);
    bool fromMaster(const net::event::Call& call) const;
    void select(const Ref<SceneObject>& target) const;
    void showLoginMessage(const std::string& text) const;

    // The player line of one player, under the first child of InsideRoomPanel.
    PlayerListEntry_KVR_Custom* createPlayerLine(int actor, const std::string& nickname);
    // Adds a joined or entering player to the five lists; returns the car recorded.
    int addPlayer(int actor, const std::string& nickname, PlayerListEntry_KVR_Custom* line);
    int slotOf(int actor) const;
    void refreshStartButton() const;
    void showTrackButtons(bool shown) const;
    void announceTrack() const;
    void removePreviewCars();
    void clearRoom();
    Sequence I_StartGame();

    std::string trackCaption_;  // the master's caption of the track chooser, as the scene set it
    int shownTrack_ = 0;        // the track the master last announced
    bool connected_ = false;    // welcomed by the service since the last login
};

}  // namespace tarmac
