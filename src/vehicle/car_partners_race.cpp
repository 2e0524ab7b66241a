// Partner calls into the race session manager and the respawn queue (src/race).
#include "vehicle/car_partners.hpp"

#include "platform/core/scene_object.hpp"

#ifdef TARMAC_VEHICLE_HAS_RACE
#include "race/game_manager.hpp"
#include "race/respawn_order.hpp"
#endif

namespace tarmac::partners {

#ifdef TARMAC_VEHICLE_HAS_RACE

Ref<Game_Manager> gameManagerOn(const SceneObject& object) { return object.get<Game_Manager>(); }
bool useCountdown(const Game_Manager& manager) { return manager.b_UseCountdown; }

Ref<respawnOrder> respawnQueueOn(const SceneObject& object) { return object.get<respawnOrder>(); }
void addCarToRespawnList(respawnOrder& queue, CarController& car, SceneObject* checkpoint) {
    queue.KVR_AddCarToRespawnList(car, checkpoint);
}
bool carCanGoToRespawnPosition(respawnOrder& queue, CarController& car) { return queue.carCanGoToRespawnPosition(car); }
bool carCanRespawn(respawnOrder& queue, CarController& car) { return queue.carCanRespawn(car); }
bool updateCarToRespawn(respawnOrder& queue, CarController& car) { return queue.UpdateCarToRespawn(car); }

#else
// PARTNER-SEAM: built without src/race; no session manager, no respawn queue (a respawn
// then goes straight to the checkpoint).

Ref<Game_Manager> gameManagerOn(const SceneObject&) { return {}; }
bool useCountdown(const Game_Manager&) { return false; }
Ref<respawnOrder> respawnQueueOn(const SceneObject&) { return {}; }
void addCarToRespawnList(respawnOrder&, CarController&, SceneObject*) {}
bool carCanGoToRespawnPosition(respawnOrder&, CarController&) { return true; }
bool carCanRespawn(respawnOrder&, CarController&) { return false; }
bool updateCarToRespawn(respawnOrder&, CarController&) { return true; }

#endif

}  // namespace tarmac::partners
