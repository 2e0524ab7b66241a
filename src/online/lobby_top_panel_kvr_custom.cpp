/*
 * Rewrites the status text on each update from the configured prefix and the client's current
 * state name. It polls the client instead of subscribing to events, so it keeps no connection
 * state of its own.
 */
#include "online/lobby_top_panel_kvr_custom.hpp"

#include "platform/core/engine.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac {

void LobbyTopPanel_KVR_Custom::describe(FieldList<LobbyTopPanel_KVR_Custom>& f) {
    f.field<&LobbyTopPanel_KVR_Custom::connectionStatusMessage>("connectionStatusMessage");
    f.field<&LobbyTopPanel_KVR_Custom::ConnectionStatusText>("ConnectionStatusText");
}

void LobbyTopPanel_KVR_Custom::Update() {
    const auto* session = engine().service<net::NetSession>();
    if (!session || !ConnectionStatusText) return;
    ConnectionStatusText->text = connectionStatusMessage + session->client().stateName();
}

}  // namespace tarmac
