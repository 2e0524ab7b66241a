// The lobby inside a room: the player lines and the five parallel player lists, players
// entering and leaving, readiness and the start button, the master switch, leaving.
#include <algorithm>

#include "online/car_list_qxn_kvr.hpp"
#include "online/lobby_main_panel_kvr_custom.hpp"
#include "online/lobby_names.hpp"
#include "online/player_list_entry_kvr_custom.hpp"
#include "online/tessel_player_info.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/render/camera.hpp"

namespace tarmac {

namespace {

const bool* readyOf(const net::Properties& properties) {
    const auto it = properties.find(TesselPlayerInfo::PLAYER_READY);
    return it == properties.end() ? nullptr : it->second.get<bool>();
}

int selectedCarOf(const net::Player& player) {
    const auto it = player.properties.find(lobby::kSelectedCar);
    return it == player.properties.end() ? 0 : it->second.asInt(0);
}

template <class T>
void eraseAt(std::vector<T>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}

}  // namespace

int LobbyMainPanel_KVR_Custom::slotOf(int actor) const {
    const auto it = std::ranges::find(playerActorNumbList, actor);
    return it == playerActorNumbList.end() ? -1 : static_cast<int>(it - playerActorNumbList.begin());
}

PlayerListEntry_KVR_Custom* LobbyMainPanel_KVR_Custom::createPlayerLine(int actor, const std::string& nickname) {
    if (!PlayerListEntryTemplate || !InsideRoomPanel || InsideRoomPanel->children().empty()) return nullptr;
    SceneObject& line = scene().instantiate(*PlayerListEntryTemplate, InsideRoomPanel->children().front().get());
    line.transform().setLocalScale({1, 1, 1});
    auto* entry = line.get<PlayerListEntry_KVR_Custom>();
    if (entry) entry->Initialize(actor, nickname);
    if (const net::Player* player = session()->client().player(actor))
        if (const bool* ready = readyOf(player->properties); ready && entry) entry->SetPlayerReady(*ready);
    if (playerListEntries) (*playerListEntries)[actor] = &line;
    return entry;
}

// The car recorded for a player is his "SelectedCar" (0 when he has none), published again as
// his property (the service takes it from his own client only). The local player's roster
// choice follows what his slot shows, so that he races the car he saw.
int LobbyMainPanel_KVR_Custom::addPlayer(int actor, const std::string& nickname, PlayerListEntry_KVR_Custom* line) {
    net::NetClient& client = session()->client();
    const net::Player* player = client.player(actor);
    const int car = player ? selectedCarOf(*player) : 0;
    playerActorNumbList.push_back(actor);
    playerActorNickNameList.push_back(nickname);
    playerSelectedCarList.push_back(car);
    hashSelectedCar = {{lobby::kSelectedCar, car}};
    if (actor == client.localActor()) {
        client.setPlayerProperties(actor, hashSelectedCar);
        if (carListQXN_KVR* roster = carListQXN_KVR::instance.get()) roster->selectedCar = car;
    }
    playerInstantiatedCarList.emplace_back();
    entriesList.emplace_back(line);
    return car;
}

void LobbyMainPanel_KVR_Custom::OnJoinedRoom() {
    net::NetSession* s = session();
    if (!s) return;
    net::NetClient& client = s->client();
    log().info("Joined Room");
    SetActivePanel(lobby::kInsideRoomPanel);
    // The room's own name: a client that joined did not create it.
    if (txtRoomName) txtRoomName->text = client.roomName();
    if (!playerListEntries) {
        playerListEntries.emplace();
        playerActorNumbList.clear();
        playerActorNickNameList.clear();
        playerSelectedCarList.clear();
        playerInstantiatedCarList.clear();
        entriesList.clear();
    }
    const std::vector<net::Player> players = client.players();
    for (const net::Player& player : players) {
        PlayerListEntry_KVR_Custom* line = createPlayerLine(player.actor, player.nickname);
        const int car = addPlayer(player.actor, player.nickname, line);
        callRPCLoadNewCar(player.actor, car);
    }
    refreshStartButton();
    const bool master = client.isMasterClient();
    showTrackButtons(master);
    if (txtSelectedTrack) txtSelectedTrack->text = master ? trackCaption_ : kNotMasterCaption;
    client.setLocalPlayerProperties({{TesselPlayerInfo::PLAYER_LOADED_LEVEL, false}});
    if (master) announceTrack();
}

void LobbyMainPanel_KVR_Custom::OnPlayerEnteredRoom(int actor) {
    net::NetSession* s = session();
    const net::Player* player = s ? s->client().player(actor) : nullptr;
    if (!player || !playerListEntries) return;
    log().info("Enter the room");
    const std::string nickname = player->nickname;
    PlayerListEntry_KVR_Custom* line = createPlayerLine(actor, nickname);
    const int car = addPlayer(actor, nickname, line);
    log().info("_sCar: " + nickname + " : " + std::to_string(car));
    callRPCLoadNewCar(actor, 0);
    refreshStartButton();
    if (s->client().isMasterClient()) announceTrack();
}

// The leaver's line goes; every preview is rebuilt from the shifted lists, so that each
// remaining player's car moves to his new slot's display point and camera.
void LobbyMainPanel_KVR_Custom::OnPlayerLeftRoom(int actor) {
    if (!playerListEntries) return;
    if (const auto it = playerListEntries->find(actor); it != playerListEntries->end()) {
        if (it->second) it->second->destroy();
        playerListEntries->erase(it);
    }
    const int slot = slotOf(actor);
    if (slot >= 0) {
        removePreviewCars();
        eraseAt(playerActorNumbList, slot);
        eraseAt(playerActorNickNameList, slot);
        eraseAt(playerSelectedCarList, slot);
        eraseAt(playerInstantiatedCarList, slot);
        eraseAt(entriesList, slot);
    }
    for (std::size_t i = 0; i < playerActorNumbList.size(); ++i) {
        callRPCLoadNewCar(playerActorNumbList[i], playerSelectedCarList[i]);
        const Ref<SceneObject> cam = scene().find(lobby::cameraName(static_cast<int>(i)));
        const auto* camera = cam ? cam->get<render::Camera>() : nullptr;
        if (camera && entriesList[i] && entriesList[i]->rImage) entriesList[i]->rImage->renderTextureId = camera->targetTexture;
    }
    refreshStartButton();
}

void LobbyMainPanel_KVR_Custom::OnPlayerPropertiesUpdate(int actor, const net::Properties& changed) {
    if (!playerListEntries) playerListEntries.emplace();
    if (const auto it = playerListEntries->find(actor); it != playerListEntries->end() && it->second)
        if (const bool* ready = readyOf(changed))
            if (auto* line = it->second->get<PlayerListEntry_KVR_Custom>()) line->SetPlayerReady(*ready);
    refreshStartButton();
}

// The players stay in the room: the new master takes over the track chooser, on the track the
// room was shown last, and the start button.
void LobbyMainPanel_KVR_Custom::OnMasterClientSwitched(int actor) {
    net::NetSession* s = session();
    if (!s || actor != s->client().localActor()) return;
    refreshStartButton();
    showTrackButtons(true);
    if (txtSelectedTrack) txtSelectedTrack->text = trackCaption_;
    currentSelectedTrack = shownTrack_;
    announceTrack();
}

bool LobbyMainPanel_KVR_Custom::CheckPlayersReady() const {
    const net::NetSession* s = session();
    if (!s || !s->client().isMasterClient()) return false;
    return std::ranges::all_of(s->client().players(), [](const net::Player& p) {
        const bool* ready = readyOf(p.properties);
        return ready && *ready;
    });
}

void LobbyMainPanel_KVR_Custom::refreshStartButton() const {
    if (!StartGameButton) return;
    const bool shown = CheckPlayersReady();
    const bool appears = shown && !StartGameButton->activeSelf();
    StartGameButton->setActive(shown);
    // Starting is the master's next step once everyone is ready: the button takes the focus
    // as it appears, rather than lying two key presses away past LEAVE.
    if (appears) select(StartGameButton);
}

void LobbyMainPanel_KVR_Custom::LocalPlayerPropertiesUpdated() { refreshStartButton(); }

void LobbyMainPanel_KVR_Custom::showTrackButtons(bool shown) const {
    if (btnNextTrack) btnNextTrack->setActive(shown);
    if (btnPreviousTrack) btnPreviousTrack->setActive(shown);
}

void LobbyMainPanel_KVR_Custom::OnLeaveGameButtonClicked() {
    if (net::NetSession* s = session()) s->client().leaveRoom();
}

void LobbyMainPanel_KVR_Custom::OnLeftRoom() {
    SetActivePanel(lobby::kSelectionPanel);
    clearRoom();
    select(btnCreateRoom);
}

// Everything of the room goes, the map too, so that the next join rebuilds it all.
void LobbyMainPanel_KVR_Custom::clearRoom() {
    if (playerListEntries)
        for (auto& [actor, line] : *playerListEntries)
            if (line) line->destroy();
    removePreviewCars();
    playerActorNumbList.clear();
    playerActorNickNameList.clear();
    playerSelectedCarList.clear();
    playerInstantiatedCarList.clear();
    entriesList.clear();
    playerListEntries.reset();
}

}  // namespace tarmac
