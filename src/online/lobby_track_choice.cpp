// The master's track chooser and the start of the race for the whole room.
#include "online/car_list_qxn_kvr.hpp"
#include "online/inventory_online_tracks.hpp"
#include "online/lobby_main_panel_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"

namespace tarmac {

namespace {

// Null while there is no roster or the roster has no catalogue; each caller tests for that.
const inventoryOnlineTracks* catalogue() {
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    return roster ? roster->inventoryOnlineTracks.get() : nullptr;
}

}  // namespace

// Only the index travels, so the clients' catalogues have to list their tracks in the same order
// for all to see the same one.
void LobbyMainPanel_KVR_Custom::announceTrack() const {
    if (net::NetworkView* v = view())
        v->rpc("RPCUpdateSelectedTrack", net::CallTarget::All, {currentSelectedTrack});
}

void LobbyMainPanel_KVR_Custom::nextTrackImage() {
    const inventoryOnlineTracks* tracks = catalogue();
    const net::NetSession* s = session();
    // The count test also protects the remainder below from a division by zero.
    if (!tracks || tracks->trackCount() <= 0 || !s || !s->client().isMasterClient()) return;
    // Wraps at the end: with 3 tracks, index 2 gives (2 + 1) % 3 = 0.
    currentSelectedTrack = (currentSelectedTrack + 1) % tracks->trackCount();
    announceTrack();
}

void LobbyMainPanel_KVR_Custom::previousTrackImage() {
    const inventoryOnlineTracks* tracks = catalogue();
    const net::NetSession* s = session();
    if (!tracks || tracks->trackCount() <= 0 || !s || !s->client().isMasterClient()) return;
    currentSelectedTrack -= 1;
    // Wraps at the start: with 3 tracks, index 0 drops to -1 and becomes 2.
    if (currentSelectedTrack < 0) currentSelectedTrack = tracks->trackCount() - 1;
    announceTrack();
}

// Shows the track without making it this client's choice.
void LobbyMainPanel_KVR_Custom::UpdateSelectedTrack(int selectedTrack) {
    const inventoryOnlineTracks* tracks = catalogue();
    if (!tracks) return;
    // Picture and name are looked up separately, so when one has no entry the other is still shown
    // and the missing one keeps its previous content.
    if (const auto* picture = inventoryOnlineTracks::entry(tracks->MultiPlayerTrackImageList, selectedTrack);
        picture && currentTrack_Image)
        currentTrack_Image->sprite = *picture;
    if (const auto* name = inventoryOnlineTracks::entry(tracks->MultiPlayerTrackDisplayedNameList, selectedTrack);
        name && currentTrack_Name)
        currentTrack_Name->text = *name;
}

void LobbyMainPanel_KVR_Custom::OnStartGameButtonClicked() {
    net::NetSession* s = session();
    // A second click while the sequence is running is dropped, so the loading screen is announced
    // once per start.
    if (!s || !s->client().isMasterClient() || isSequenceRunning("I_StartGame")) return;
    if (net::NetworkView* v = view()) v->rpc("DisplayLoadingScreen", net::CallTarget::All);
    startSequence("I_StartGame", I_StartGame());
}

Sequence LobbyMainPanel_KVR_Custom::I_StartGame() {
    co_await seconds(1.0);
    // The session is fetched again after the wait, because it may have gone in that second.
    net::NetSession* s = session();
    if (!s) co_return;
    // The room is closed and hidden before the level loads, so nobody joins or finds it once the
    // race is starting.
    s->client().setRoomOpen(false);
    s->client().setRoomVisible(false);
    const inventoryOnlineTracks* tracks = catalogue();
    // The index is read after the wait and picks the scene name, which is a separate list from the
    // displayed name.
    const std::string* scene =
        tracks ? inventoryOnlineTracks::entry(tracks->MultiPlayerTrackNameList, currentSelectedTrack) : nullptr;
    if (scene) s->loadLevel(*scene);
}

}  // namespace tarmac
