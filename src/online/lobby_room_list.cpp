// The lobby's room creation and room list: the cache of listed rooms, merged from every
// update, and one line per cached room.
#include <algorithm>

#include "online/lobby_main_panel_kvr_custom.hpp"
#include "online/lobby_names.hpp"
#include "online/room_list_entry_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac {

// Does nothing without a session. A failed creation ends in OnCreateRoomFailed, which goes back to
// the selection panel.
void LobbyMainPanel_KVR_Custom::OnCreateRoomButtonClicked() {
    net::NetSession* s = session();
    if (!s) return;
    // With no name requested the room gets one like "Room 4821"; the chosen name is kept in
    // roomName as well as sent.
    roomName = requestedRoomName.empty() ? "Room " + std::to_string(lobby::nameNumber()) : requestedRoomName;
    net::RoomOptions options;
    // A setting of 300 becomes 255 and -1 becomes 0, so the value cannot wrap around when it is
    // narrowed to a byte.
    options.maxPlayers = std::clamp(HowManyPlayerInARoom, 0, 255);  // the service keeps it in a byte
    s->client().createRoom(roomName, options);
}

void LobbyMainPanel_KVR_Custom::OnCreateRoomFailed() { SetActivePanel(lobby::kSelectionPanel); }
void LobbyMainPanel_KVR_Custom::OnJoinRoomFailed() { SetActivePanel(lobby::kSelectionPanel); }

void LobbyMainPanel_KVR_Custom::OnRoomListButtonClicked() {
    net::NetSession* s = session();
    if (s && !s->client().inLobby()) s->client().joinLobby();
    SetActivePanel(lobby::kRoomListPanel);
    select(btnBackRoomList);
}

void LobbyMainPanel_KVR_Custom::OnBackButtonClicked() {
    net::NetSession* s = session();
    if (s && s->client().inLobby()) s->client().leaveLobby();
    SetActivePanel(lobby::kSelectionPanel);
}

void LobbyMainPanel_KVR_Custom::OnRoomListUpdate(const std::vector<net::RoomInfo>& roomList) {
    // The old lines go first: UpdateRoomListView overwrites the pointers in roomListEntries, and a
    // line still in the scene would then have nothing left to destroy it through.
    ClearRoomListView();
    UpdateCachedRoomList(roomList);
    UpdateRoomListView();
}

void LobbyMainPanel_KVR_Custom::OnLeftLobby() {
    // Updates are merged into the cache, so rooms kept from an earlier stay could linger after
    // they had closed.
    cachedRoomList.clear();
    ClearRoomListView();
}

void LobbyMainPanel_KVR_Custom::ClearRoomListView() {
    for (auto& [name, line] : roomListEntries)
        if (line) line->destroy();
    // The pointers are dropped together with the objects they name, so a second call finds nothing
    // to destroy.
    roomListEntries.clear();
}

// A room that is closed, hidden or gone leaves the cache; any other is added or replaced.
void LobbyMainPanel_KVR_Custom::UpdateCachedRoomList(const std::vector<net::RoomInfo>& roomList) {
    for (const net::RoomInfo& room : roomList) {
        // Erasing a name that was never cached does nothing, so an unlisted room needs no lookup
        // first.
        if (room.listed()) cachedRoomList[room.name] = room;
        else cachedRoomList.erase(room.name);
    }
}

void LobbyMainPanel_KVR_Custom::UpdateRoomListView() {
    if (!RoomListEntryTemplate || !RoomListContent) return;
    for (const auto& [name, room] : cachedRoomList) {
        SceneObject& line = scene().instantiate(*RoomListEntryTemplate, RoomListContent.get());
        line.transform().setLocalScale({1, 1, 1});
        if (auto* entry = line.get<RoomListEntry_KVR_Custom>()) entry->Initialize(room.name, room.playerCount, room.maxPlayers);
        roomListEntries[name] = &line;
    }
}

}  // namespace tarmac
