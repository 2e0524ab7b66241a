#include "online/online_components.hpp"

#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/local_player_instance_kvr.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac {

void registerOnlineComponents(ComponentRegistry& registry) {
    registry.add<TesselBodyView_KVR_Custom>();
    registry.add<localPlayerInstance_KVR>();
    registry.add<GameManager_KVR_Tessel>();
    registry.add<carListQXN_KVR>();
}

}  // namespace tarmac
