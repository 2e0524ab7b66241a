// The lobby's fields, its start, the panels, login and the service callbacks' dispatch.
#include "online/lobby_main_panel_kvr_custom.hpp"

#include <string>
#include <variant>

#include "frontend/menu_manager.hpp"
#include "frontend/page_back_key.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/lobby_names.hpp"
#include "online/player_list_entry_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

// The room lists, the player lists and requestedRoomName are not registered: they are working
// state that the code fills while the lobby runs.
void LobbyMainPanel_KVR_Custom::describe(FieldList<LobbyMainPanel_KVR_Custom>& f) {
    using L = LobbyMainPanel_KVR_Custom;
    f.field<&L::eventSystem>("eventSystem");
    f.field<&L::LoginPanel>("LoginPanel");
    f.field<&L::SelectionPanel>("SelectionPanel");
    f.field<&L::RoomListPanel>("RoomListPanel");
    f.field<&L::InsideRoomPanel>("InsideRoomPanel");
    f.field<&L::btnLogin>("btnLogin");
    f.field<&L::btnBack>("btnBack");
    f.field<&L::btnCreateRoom>("btnCreateRoom");
    f.field<&L::btnBackRoomList>("btnBackRoomList");
    f.field<&L::btnNextTrack>("btnNextTrack");
    f.field<&L::btnPreviousTrack>("btnPreviousTrack");
    f.field<&L::PlayerNameInput>("PlayerNameInput");
    f.field<&L::RoomListContent>("RoomListContent");
    f.field<&L::RoomListEntryTemplate>("RoomListEntryTemplate");
    f.field<&L::txtSelectedTrack>("txtSelectedTrack");
    f.field<&L::StartGameButton>("StartGameButton");
    f.field<&L::PlayerListEntryTemplate>("PlayerListEntryTemplate");
    f.field<&L::roomName>("roomName");
    f.field<&L::txtRoomName>("txtRoomName");
    f.field<&L::HowManyPlayerInARoom>("HowManyPlayerInARoom");
    f.field<&L::SceneToLoad>("SceneToLoad");
    f.field<&L::currentTrack_Image>("currentTrack_Image");
    f.field<&L::currentTrack_Name>("currentTrack_Name");
    f.field<&L::currentSelectedTrack>("currentSelectedTrack");
    f.field<&L::txtLoginMessage>("txtLoginMessage");
}

void LobbyMainPanel_KVR_Custom::describeMethods(MethodList<LobbyMainPanel_KVR_Custom>& m) {
    using L = LobbyMainPanel_KVR_Custom;
    m.method<&L::OnLoginButtonClicked>("OnLoginButtonClicked");
    m.method<&L::OnCreateRoomButtonClicked>("OnCreateRoomButtonClicked");
    m.method<&L::OnRoomListButtonClicked>("OnRoomListButtonClicked");
    m.method<&L::OnBackButtonClicked>("OnBackButtonClicked");
    m.method<&L::OnLeaveGameButtonClicked>("OnLeaveGameButtonClicked");
    m.method<&L::OnLeaveCreateRoomClicked>("OnLeaveCreateRoomClicked");
    m.method<&L::OnClickBackToLoggin>("OnClickBackToLoggin");
    m.method<&L::OnStartGameButtonClicked>("OnStartGameButtonClicked");
    m.method<&L::nextTrackImage>("nextTrackImage");
    m.method<&L::previousTrackImage>("previousTrackImage");
    m.method<&L::SetSelectedObject_KVR>("SetSelectedObject_KVR");
    m.method<&L::SetActivePanel>("SetActivePanel");
}

net::NetSession* LobbyMainPanel_KVR_Custom::session() const { return engine().service<net::NetSession>(); }
net::NetworkView* LobbyMainPanel_KVR_Custom::view() const { return get<net::NetworkView>(); }

// Subscribes to the service events and the remote calls here, ahead of Start, because Start may go
// straight into OnJoinedRoom, which sends RPCLoadNewCar to every client including this one.
void LobbyMainPanel_KVR_Custom::Awake() {
    net::NetSession* s = session();
    if (s) s->client().setAutomaticallySyncScene(true);
    cachedRoomList.clear();
    roomListEntries.clear();
    if (PlayerNameInput) PlayerNameInput->setText("Player " + std::to_string(lobby::nameNumber()));
    if (auto* store = engine().service<SettingsStore>())
        store->setString(keys::WhichGameMode, keys::mode::OnlineMultiPlayer);
    // The lookup by name is only a fallback for an event system that the field does not already
    // give.
    if (!eventSystem)
        if (Ref<SceneObject> found = scene().find("EventSystem")) eventSystem = found->get<ui::EventSystem>();
    if (s) s->subscribe(*this, [this](const net::NetEvent& e) { onEvent(e); });
    if (net::NetworkView* v = view()) {
        // The three names share one handler that branches on call.name, so a name added here also
        // needs its branch in onCall.
        v->onCall("RPCUpdateSelectedTrack", [this](const net::event::Call& c) { onCall(c); });
        v->onCall("RPCLoadNewCar", [this](const net::event::Call& c) { onCall(c); });
        v->onCall("DisplayLoadingScreen", [this](const net::event::Call& c) { onCall(c); });
    }
}

// A lobby met again after a race picks up where the client is: in its room, connected, or
// not yet logged in.
void LobbyMainPanel_KVR_Custom::Start() {
    if (const carListQXN_KVR* roster = carListQXN_KVR::instance.get()) HowManyPlayerInARoom = roster->maxPlayerByRoom;
    // The caption has to be saved before OnJoinedRoom can run, since that replaces the text with
    // kNotMasterCaption on a client that is not the master. OnMasterClientSwitched puts the saved
    // caption back when this client takes over.
    if (txtSelectedTrack) trackCaption_ = txtSelectedTrack->text;
    showLoginMessage("");
    const net::NetSession* s = session();
    const auto state = s ? s->client().state() : net::ConnectionState::Disconnected;
    // Without a session the state defaults to Disconnected, which leads to the login panel. A
    // connection still being made counts as not connected too.
    connected_ = state != net::ConnectionState::Disconnected && state != net::ConnectionState::Connecting;
    // The client is already in the room, so the handler is called directly instead of waiting for
    // a JoinedRoom event. It shows the inside-room panel itself and, with no player map yet,
    // builds the lists from empty.
    if (s && s->client().inRoom()) OnJoinedRoom();
    else if (connected_) SetActivePanel(lobby::kSelectionPanel);
    else SetActivePanel(lobby::kLoginPanel);
}

// Escape or a pad's Back presses the shown panel's "btn_Back", as in the menus.
void LobbyMainPanel_KVR_Custom::Update() {
    // While the nickname is being typed, the key is left to the input field.
    if (PlayerNameInput && PlayerNameInput->isFocused()) return;
    if (!backKeyWentDown(engine())) return;
    for (const Ref<SceneObject>* panel : {&LoginPanel, &SelectionPanel, &RoomListPanel, &InsideRoomPanel}) {
        if (!*panel || !(*panel)->activeInHierarchy()) continue;
        SceneObject* back = (*panel)->findChild(PageBackKey::kBackButton);
        auto* button = back && back->activeInHierarchy() ? back->get<ui::Button>() : nullptr;
        if (button && button->isInteractable()) button->press();
        // Only the first active panel is considered: the search ends here even when its back
        // button is missing, hidden or not interactable, so one key press never reaches a second
        // panel.
        return;
    }
}

void LobbyMainPanel_KVR_Custom::onEvent(const net::NetEvent& event) {
    namespace ev = net::event;
    // The branch is chosen at compile time for each event type, which is why a branch may read
    // members such as e.reason that other events lack. An event type without a branch is ignored.
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, ev::ConnectedToServer>) OnConnectedToMaster();
            else if constexpr (std::is_same_v<E, ev::Disconnected>) OnDisconnected(e.reason);
            else if constexpr (std::is_same_v<E, ev::RoomListUpdate>) OnRoomListUpdate(e.rooms);
            else if constexpr (std::is_same_v<E, ev::LeftLobby>) OnLeftLobby();
            else if constexpr (std::is_same_v<E, ev::CreateRoomFailed>) OnCreateRoomFailed();
            else if constexpr (std::is_same_v<E, ev::JoinRoomFailed>) OnJoinRoomFailed();
            else if constexpr (std::is_same_v<E, ev::JoinedRoom>) OnJoinedRoom();
            else if constexpr (std::is_same_v<E, ev::LeftRoom>) OnLeftRoom();
            else if constexpr (std::is_same_v<E, ev::PlayerEntered>) OnPlayerEnteredRoom(e.actor);
            else if constexpr (std::is_same_v<E, ev::PlayerLeft>) OnPlayerLeftRoom(e.actor);
            else if constexpr (std::is_same_v<E, ev::MasterSwitched>) OnMasterClientSwitched(e.actor);
            else if constexpr (std::is_same_v<E, ev::PlayerPropertiesChanged>) OnPlayerPropertiesUpdate(e.actor, e.changed);
        },
        event);
}

bool LobbyMainPanel_KVR_Custom::fromMaster(const net::event::Call& call) const {
    const net::NetSession* s = session();
    // Sender 0 is refused outright, so that it cannot match even if masterActor() were 0 as well.
    return s && call.sender != 0 && call.sender == s->client().masterActor();
}

// Track announcements and the loading page are the master's to give: a call of either from
// another client is not acted on.
void LobbyMainPanel_KVR_Custom::onCall(const net::event::Call& call) {
    if (call.name == "RPCLoadNewCar") {
        if (call.arguments.size() < 2) return;
        // The first argument is an actor number, while the lists and display points go by slot.
        // With actors 2, 5 and 7 in the list, a call with 5 and 3 finds slot 1, records car 3
        // there and rebuilds the preview on that slot's point. An actor not in the list gives -1
        // and the call is dropped.
        const int slot = slotOf(call.arguments[0].asInt());
        if (slot < 0) return;
        const int car = call.arguments[1].asInt();
        // The slot found in playerActorNumbList is valid here because the five lists grow and
        // shrink together. The record must be kept current, as OnPlayerLeftRoom sends these cars
        // again when the slots shift.
        playerSelectedCarList[static_cast<std::size_t>(slot)] = car;
        _instantiateNewCar(slot, car);
    } else if (call.name == "RPCUpdateSelectedTrack") {
        if (!fromMaster(call) || call.arguments.empty()) return;
        // Remembered apart from currentSelectedTrack, so that a client which becomes master later
        // carries on from the track the room last saw.
        shownTrack_ = call.arguments[0].asInt();
        UpdateSelectedTrack(shownTrack_);
    } else if (call.name == "DisplayLoadingScreen") {
        if (!fromMaster(call)) return;
        const Ref<SceneObject> canvas = scene().find("Canvas_MainMenu");
        if (auto* pages = canvas ? canvas->get<Menu_Manager>() : nullptr) pages->GoToOtherPageWithHisNumber(1);
    }
}

// Panels are matched by their object's name, so renaming one in the scene breaks the match, and a
// name that fits none of the four hides them all.
void LobbyMainPanel_KVR_Custom::SetActivePanel(const std::string& activePanel) {
    for (const Ref<SceneObject>* panel : {&LoginPanel, &SelectionPanel, &RoomListPanel, &InsideRoomPanel})
        if (*panel) (*panel)->setActive((*panel)->name() == activePanel);
}

// A missing target leaves the focus where it was.
void LobbyMainPanel_KVR_Custom::select(const Ref<SceneObject>& target) const {
    if (eventSystem && target) eventSystem->SetSelectedGameObject(target.get());
}

void LobbyMainPanel_KVR_Custom::SetSelectedObject_KVR(int value) {
    switch (value) {
        case 1: select(btnLogin); break;
        case 2: select(btnCreateRoom); break;
        case 3: select(btnBack); break;
        case 4: select(btnNextTrack); break;
        case 5: select(btnBackRoomList); break;
        default: break;
    }
}

// Empty text hides the message object as well, so passing "" is the way to clear an earlier
// message.
void LobbyMainPanel_KVR_Custom::showLoginMessage(const std::string& text) const {
    if (!txtLoginMessage) return;
    txtLoginMessage->text = text;
    txtLoginMessage->object().setActive(!text.empty());
}

void LobbyMainPanel_KVR_Custom::OnLoginButtonClicked() {
    const std::string name = PlayerNameInput ? PlayerNameInput->text : std::string();
    // An empty name ends the attempt before anything is changed: no connection is started and the
    // roster keeps its name and scores.
    if (name.empty()) {
        log().error(kInvalidName);
        return;
    }
    net::NetSession* s = session();
    if (!s) return;
    showLoginMessage("");
    // Cleared before connecting, so that the flag does not carry over from an earlier login.
    // OnConnectedToMaster sets it again once the service answers.
    connected_ = false;
    s->connect(name);
    // The roster takes the name and has its scores reset as soon as the attempt is made, without
    // waiting for the login to succeed.
    if (carListQXN_KVR* roster = carListQXN_KVR::instance.get()) {
        roster->KVR_ResetPlayersScores();
        roster->playerNameThisComputer = name;
    }
}

// The selection panel is brought up first, and the focus then moves to creating a room.
void LobbyMainPanel_KVR_Custom::OnConnectedToMaster() {
    connected_ = true;
    SetActivePanel(lobby::kSelectionPanel);
    log().info("On Connect To Master");
    select(btnCreateRoom);
}

// The connection ended: back to the login panel, saying why unless this client asked for it
// (the service refusing the nickname ends the connection with its reason).
void LobbyMainPanel_KVR_Custom::OnDisconnected(const std::string& reason) {
    // The player map exists only between joining a room and clearRoom, so this is skipped when
    // OnLeftRoom has already cleaned up. Resetting the map matters for the next login:
    // OnJoinedRoom empties the lists only when it finds no map.
    if (playerListEntries) clearRoom();
    // The cached rooms came over the connection that has ended, so the next login starts without
    // them.
    cachedRoomList.clear();
    ClearRoomListView();
    SetActivePanel(lobby::kLoginPanel);
    // The reason "disconnected" marks an end this client asked for and shows nothing. Any other
    // reason is appended to the message, which stays until the next login attempt clears it.
    if (reason != "disconnected") showLoginMessage("Could not log in: " + reason);
    connected_ = false;
    select(btnLogin);
}

// The login panel is shown at once instead of waiting for the Disconnected event. Clearing the
// room and the room list is left to OnDisconnected, which sets the same panel again.
void LobbyMainPanel_KVR_Custom::OnLeaveCreateRoomClicked() {
    if (net::NetSession* s = session()) s->client().disconnect();
    SetActivePanel(lobby::kLoginPanel);
}

// Both names are registered in describeMethods, so each can be bound to a button while the action
// stays in one place.
void LobbyMainPanel_KVR_Custom::OnClickBackToLoggin() { OnLeaveCreateRoomClicked(); }

}  // namespace tarmac
