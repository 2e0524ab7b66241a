/*
 * Enters the components of the lobby, the online race and its result pages in the registry handed
 * in by the caller. The work is one add call for each type, and nothing is created or kept here. A
 * new online component needs both its header above and an add call below.
 */
#include "online/online_components.hpp"

#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/inventory_online_tracks.hpp"
#include "online/kvr_tessel_countdown.hpp"
#include "online/lobby_main_panel_kvr_custom.hpp"
#include "online/lobby_top_panel_kvr_custom.hpp"
#include "online/local_player_instance_kvr.hpp"
#include "online/online_pause_kvr.hpp"
#include "online/online_result_kvr.hpp"
#include "online/player_list_entry_kvr_custom.hpp"
#include "online/player_overview_panel_kvr.hpp"
#include "online/result_page_online_multi_kvr.hpp"
#include "online/room_list_entry_kvr_custom.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac {

// The template calls take the full class types, which is why each component's header is included
// rather than forward declared.
void registerOnlineComponents(ComponentRegistry& registry) {
    registry.add<TesselBodyView_KVR_Custom>();
    registry.add<localPlayerInstance_KVR>();
    registry.add<GameManager_KVR_Tessel>();
    registry.add<carListQXN_KVR>();
    registry.add<inventoryOnlineTracks>();
    registry.add<KVRTesselCountdown>();
    registry.add<OnlinePause_KVR>();
    registry.add<ResultPageOnlineMulti_KVR>();
    registry.add<OnlineResult_KVR>();
    registry.add<LobbyMainPanel_KVR_Custom>();
    registry.add<LobbyTopPanel_KVR_Custom>();
    registry.add<RoomListEntry_KVR_Custom>();
    registry.add<PlayerListEntry_KVR_Custom>();
    registry.add<PlayerOverviewPanel_KVR>();
}

}  // namespace tarmac
