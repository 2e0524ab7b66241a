/*
 * Adds the race's component classes to the registry in a single call, together with the
 * scene-loading button component, and passes the same registry on for the camera group.
 */
#include "race/register_race_components.hpp"

#include "frontend/load_a_scene.hpp"
#include "platform/data/component_registry.hpp"
#include "race/check_car_on_his_back.hpp"
#include "race/countdown.hpp"
#include "race/game_manager.hpp"
#include "race/inventory_car.hpp"
#include "race/inventory_global_prefs.hpp"
#include "race/lap_counter.hpp"
#include "race/pause_manager.hpp"
#include "race/register_camera_components.hpp"
#include "race/respawn_order.hpp"
#include "race/split_screen_hud.hpp"
#include "race/time_result.hpp"

namespace tarmac {

// A new race component needs its header included above and an add here before the data loader can
// find it by name; camera components belong in registerCameraComponents.
void registerRaceComponents(ComponentRegistry& registry) {
    registry.add<Game_Manager>();
    registry.add<InventoryCar>();
    registry.add<InventoryGlobalPrefs>();
    registry.add<Countdown>();
    registry.add<LapCounter>();
    registry.add<respawnOrder>();
    registry.add<CheckCarOnHisBack>();
    registry.add<TimeResult>();
    registry.add<PauseManager>();
    registry.add<SplitScreenHud>();
    registry.add<MirrorText>();
    // The restart and quit buttons of the race pages.
    registry.add<LoadAScene>();
    // The follow camera and the speed read-out.
    registerCameraComponents(registry);
}

}  // namespace tarmac
