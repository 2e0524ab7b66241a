/*
 * Fills one row of the room list and joins its room on a click. Initialize stores the name that
 * JoinRoom later sends, so it has to run before the button is used, while Start connects the
 * button and finds the event system.
 */
#include "online/room_list_entry_kvr_custom.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac {

void RoomListEntry_KVR_Custom::describe(FieldList<RoomListEntry_KVR_Custom>& f) {
    f.field<&RoomListEntry_KVR_Custom::RoomNameText>("RoomNameText");
    f.field<&RoomListEntry_KVR_Custom::RoomPlayersText>("RoomPlayersText");
    f.field<&RoomListEntry_KVR_Custom::JoinRoomButton>("JoinRoomButton");
    f.field<&RoomListEntry_KVR_Custom::roomName>("roomName");
    f.field<&RoomListEntry_KVR_Custom::eventSystem>("eventSystem");
}

void RoomListEntry_KVR_Custom::describeMethods(MethodList<RoomListEntry_KVR_Custom>& m) {
    m.method<&RoomListEntry_KVR_Custom::JoinRoom>("JoinRoom");
    m.method<&RoomListEntry_KVR_Custom::SetSelectedObject_btn_JoinRoomButton>("SetSelectedObject_btn_JoinRoomButton");
}

void RoomListEntry_KVR_Custom::Start() {
    // An event system that is already assigned is kept; the scene is searched only without one.
    if (!eventSystem)
        if (Ref<SceneObject> found = scene().find("EventSystem")) eventSystem = found->get<ui::EventSystem>();
    if (JoinRoomButton) JoinRoomButton->onClick.addListener([this] { JoinRoom(); });
}

void RoomListEntry_KVR_Custom::Initialize(const std::string& name, int currentPlayers, int maxPlayers) {
    roomName = name;
    if (RoomNameText) RoomNameText->text = name;
    // Two players in a room for four read "2 / 4".
    if (RoomPlayersText) RoomPlayersText->text = std::to_string(currentPlayers) + " / " + std::to_string(maxPlayers);
}

void RoomListEntry_KVR_Custom::JoinRoom() {
    auto* session = engine().service<net::NetSession>();
    if (!session) return;
    if (session->client().inLobby()) session->client().leaveLobby();
    // Uses the name stored by Initialize, not the label's text, so a row without a label can still
    // join.
    session->client().joinRoom(roomName);
}

void RoomListEntry_KVR_Custom::SetSelectedObject_btn_JoinRoomButton() {
    // Without an event system or a button the focus stays where it is.
    if (eventSystem && JoinRoomButton) eventSystem->SetSelectedGameObject(&JoinRoomButton->object());
}

}  // namespace tarmac
