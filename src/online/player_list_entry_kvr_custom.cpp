/*
 * Runs one player's line in the room. Initialize ties the line to an actor number, and that number
 * decides both the slot whose camera is shown and whether Start wires the buttons or switches them
 * off. On the local line a car arrow changes the roster's selection, publishes it as a player
 * property and then asks the main panel to load the car for the room. The ready button flips the
 * flag, redraws the line and publishes the new state.
 */
#include "online/player_list_entry_kvr_custom.hpp"

#include <string>

#include "online/car_list_qxn_kvr.hpp"
#include "online/lobby_main_panel_kvr_custom.hpp"
#include "online/lobby_names.hpp"
#include "online/tessel_player_info.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/net/net_session.hpp"
#include "platform/render/camera.hpp"

namespace tarmac {

void PlayerListEntry_KVR_Custom::describe(FieldList<PlayerListEntry_KVR_Custom>& f) {
    f.field<&PlayerListEntry_KVR_Custom::PlayerNameText>("PlayerNameText");
    f.field<&PlayerListEntry_KVR_Custom::PlayerColorImage>("PlayerColorImage");
    f.field<&PlayerListEntry_KVR_Custom::PlayerReadyButton>("PlayerReadyButton");
    f.field<&PlayerListEntry_KVR_Custom::PlayerReadyImage>("PlayerReadyImage");
    f.field<&PlayerListEntry_KVR_Custom::ownerId>("ownerId");
    f.field<&PlayerListEntry_KVR_Custom::isPlayerReady>("isPlayerReady");
    f.field<&PlayerListEntry_KVR_Custom::btn_NextCar>("btn_NextCar");
    f.field<&PlayerListEntry_KVR_Custom::btn_PreviousCar>("btn_PreviousCar");
    f.field<&PlayerListEntry_KVR_Custom::rImage>("rImage");
    f.field<&PlayerListEntry_KVR_Custom::eventSystem>("eventSystem");
}

void PlayerListEntry_KVR_Custom::describeMethods(MethodList<PlayerListEntry_KVR_Custom>& m) {
    m.method<&PlayerListEntry_KVR_Custom::NextCar>("NextCar");
    m.method<&PlayerListEntry_KVR_Custom::PreviousCar>("PreviousCar");
    m.method<&PlayerListEntry_KVR_Custom::SetPlayerReady>("SetPlayerReady");
    m.method<&PlayerListEntry_KVR_Custom::SetSelectedObject_btn_NextCar>("SetSelectedObject_btn_NextCar");
    m.method<&PlayerListEntry_KVR_Custom::SetSelectedObject_btn_PreviousCar>("SetSelectedObject_btn_PreviousCar");
    m.method<&PlayerListEntry_KVR_Custom::SetSelectedObject_btn_PlayerReady>("SetSelectedObject_btn_PlayerReady");
}

net::NetSession* PlayerListEntry_KVR_Custom::session() const { return engine().service<net::NetSession>(); }

// An ownerId of 0 means that no player has been assigned yet, so such a line never counts as
// local. A true result also proves that the session exists, which callers rely on.
bool PlayerListEntry_KVR_Custom::isLocal() const {
    const net::NetSession* s = session();
    return s && ownerId != 0 && ownerId == s->client().localActor();
}

// The slot is the position in the player list, not the actor number: with actors 1, 4 and 7 in the
// list, actor 4 has slot 1 and so uses "Cam_Car_2". It can change when the list changes, so it is
// worked out on each call.
int PlayerListEntry_KVR_Custom::ownerSlot() const {
    const net::NetSession* s = session();
    if (!s) return -1;
    const auto& players = s->client().players();
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].actor == ownerId) return static_cast<int>(i);
    return -1;
}

void PlayerListEntry_KVR_Custom::Initialize(int playerId, const std::string& playerName) {
    // Must be set before initRendererTexture, which finds the slot through ownerId.
    ownerId = playerId;
    if (PlayerNameText) PlayerNameText->text = playerName;
    initRendererTexture();
}

void PlayerListEntry_KVR_Custom::initRendererTexture() {
    const int slot = ownerSlot();
    if (slot < 0 || !rImage) return;
    const Ref<SceneObject> cam = scene().find(lobby::cameraName(slot));
    // The line shares the camera's target texture by its identifier, so the picture follows
    // whatever that camera renders without being refreshed here.
    if (const auto* camera = cam ? cam->get<render::Camera>() : nullptr) rImage->renderTextureId = camera->targetTexture;
}

void PlayerListEntry_KVR_Custom::Start() {
    // A reference that is already set is kept. The lookup comes before the ready button is
    // selected below, since select does nothing without an event system.
    if (!eventSystem)
        if (Ref<SceneObject> found = scene().find("EventSystem")) eventSystem = found->get<ui::EventSystem>();
    if (isLocal()) {
        // Resets only the look of the line; isPlayerReady is not touched and no property is sent.
        SetPlayerReady(false);
        // The session needs no test here because isLocal has just found it.
        session()->client().setScore(0);
        SetSelectedObject_btn_PlayerReady();
        if (PlayerReadyButton) PlayerReadyButton->onClick.addListener([this] { toggleReady(); });
        if (btn_NextCar) btn_NextCar->onClick.addListener([this] { NextCar(); });
        if (btn_PreviousCar) btn_PreviousCar->onClick.addListener([this] { PreviousCar(); });
        return;
    }
    if (PlayerReadyButton) PlayerReadyButton->object().setActive(false);
    // The arrows of a remote line stop reacting and their images are switched off too, so they are
    // not drawn as buttons that do nothing.
    for (const Ref<ui::Button>* arrow : {&btn_NextCar, &btn_PreviousCar}) {
        if (!*arrow) continue;
        (*arrow)->interactable = false;
        (*arrow)->setEnabled(false);
        if (auto* image = (*arrow)->object().get<ui::Image>()) image->setEnabled(false);
    }
}

// Display only: it changes neither isPlayerReady nor the published property, so it can also show a
// remote player's state. The label is expected on the button's first child.
void PlayerListEntry_KVR_Custom::SetPlayerReady(bool playerReady) {
    if (PlayerReadyButton && !PlayerReadyButton->object().children().empty())
        if (auto* label = PlayerReadyButton->object().children().front()->get<ui::Text>())
            label->text = playerReady ? kReadyText : kNotReadyText;
    if (PlayerReadyImage) PlayerReadyImage->object().setActive(playerReady);
}

void PlayerListEntry_KVR_Custom::toggleReady() {
    isPlayerReady = !isPlayerReady;
    SetPlayerReady(isPlayerReady);
    net::NetSession* s = session();
    if (!s) return;
    // Publishes the flag so that the other clients can show the tick on their copy of this line.
    s->client().setLocalPlayerProperties({{TesselPlayerInfo::PLAYER_READY, isPlayerReady}});
    // On the master the main panel is also told directly; other clients stop after publishing.
    if (!s->client().isMasterClient()) return;
    if (const Ref<SceneObject> panel = scene().find(lobby::kMainPanel))
        if (auto* lobbyPanel = panel->get<LobbyMainPanel_KVR_Custom>()) lobbyPanel->LocalPlayerPropertiesUpdated();
}

void PlayerListEntry_KVR_Custom::NextCar() { browse(true); }
void PlayerListEntry_KVR_Custom::PreviousCar() { browse(false); }

// Only the local line browses: a remote player's car is his own choice, and a call from his
// line here would replace his preview on every client.
void PlayerListEntry_KVR_Custom::browse(bool next) {
    carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    const int slot = ownerSlot();
    // The isLocal test also guarantees the session that is used without a check further down.
    if (!roster || slot < 0 || !isLocal()) return;
    if (next) roster->changeSelectedCar(slot);
    else roster->changeSelectedCarPrevious(slot);
    // Read after the roster call above, so that the new choice is published and not the previous
    // one.
    hashSelectedCar = {{lobby::kSelectedCar, roster->selectedCar}};
    session()->client().setPlayerProperties(ownerId, hashSelectedCar);
    LoadNewCar(slot, ownerId);
}

void PlayerListEntry_KVR_Custom::LoadNewCar(int playerNumber, int _ActorNumber) {
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    // Slot 0 needs "Pivot_Car1" in the scene; without the display point the request is logged and
    // not sent on.
    if (!scene().find(lobby::pivotName(playerNumber))) {
        log().info("Spawn point doesn't exist: playerNumber: " + std::to_string(playerNumber));
        return;
    }
    const Ref<SceneObject> panel = scene().find(lobby::kMainPanel);
    auto* lobbyPanel = panel ? panel->get<LobbyMainPanel_KVR_Custom>() : nullptr;
    // The car sent is the roster's current selection on this client, whatever actor number was
    // passed in, so the roster must be changed before this call.
    if (lobbyPanel && roster) lobbyPanel->callRPCLoadNewCar(_ActorNumber, roster->selectedCar);
}

// Without an event system or the button the current selection stays as it is.
void PlayerListEntry_KVR_Custom::select(const Ref<ui::Button>& button) const {
    if (eventSystem && button) eventSystem->SetSelectedGameObject(&button->object());
}

void PlayerListEntry_KVR_Custom::SetSelectedObject_btn_NextCar() { select(btn_NextCar); }
void PlayerListEntry_KVR_Custom::SetSelectedObject_btn_PreviousCar() { select(btn_PreviousCar); }
void PlayerListEntry_KVR_Custom::SetSelectedObject_btn_PlayerReady() { select(PlayerReadyButton); }

}  // namespace tarmac
