/*
 * Passes one registry through the registration function of each game module. It fits the
 * RegisterGameComponents callback, which createGame calls after registering the platform's
 * components and before installing the track generator.
 */
#include "app/game_components.hpp"

#include "ai/ai_components.hpp"
#include "championship/register_championship_components.hpp"
#include "frontend/frontend_components.hpp"
#include "frontend/register_menu_effect_components.hpp"
#include "input/register_game_input_components.hpp"
#include "online/online_components.hpp"
#include "race/register_camera_components.hpp"
#include "race/register_race_components.hpp"
#include "vehicle/tuning_readout.hpp"
#include "vehicle/vehicle_components.hpp"

namespace tarmac::app {

// A module needs its call here for its classes to be offered to the data files.
void registerGameComponents(ComponentRegistry& registry) {
    registerVehicleComponents(registry);
    registerTuningReadout(registry);
    registerAiComponents(registry);
    registerRaceComponents(registry);
    registerCameraComponents(registry);
    registerGameInputComponents(registry);
    registerChampionshipComponents(registry);
    registerFrontendComponents(registry);
    registerMenuEffectComponents(registry);
    registerOnlineComponents(registry);
}

}  // namespace tarmac::app
