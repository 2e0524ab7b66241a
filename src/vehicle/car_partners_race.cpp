// Partner calls into the race session manager and the respawn queue (src/race).
#include "vehicle/car_partners.hpp"

#include "platform/core/scene_object.hpp"

#include "race/game_manager.hpp"
#include "race/respawn_order.hpp"

namespace tarmac::partners {

Ref<Game_Manager> gameManagerOn(const SceneObject& object) { return object.get<Game_Manager>(); }
bool useCountdown(const Game_Manager& manager) { return manager.b_UseCountdown; }

Ref<respawnOrder> respawnQueueOn(const SceneObject& object) { return object.get<respawnOrder>(); }
// The checkpoint can be null: RespawnTheCar passes on whatever FindClosestCheckpoint found, which
// is nothing in a scene without a tagged checkpoint.
void addCarToRespawnList(respawnOrder& queue, CarController& car, SceneObject* checkpoint) {
    queue.KVR_AddCarToRespawnList(car, checkpoint);
}
bool carCanGoToRespawnPosition(respawnOrder& queue, CarController& car) { return queue.carCanGoToRespawnPosition(car); }
// True means keep waiting: RepawnInitialization holds the car above its checkpoint while the queue
// answers true here.
bool carCanRespawn(respawnOrder& queue, CarController& car) { return queue.carCanRespawn(car); }
// Polled until it returns true; the respawn sequence then reactivates the car.
bool updateCarToRespawn(respawnOrder& queue, CarController& car) { return queue.UpdateCarToRespawn(car); }

}  // namespace tarmac::partners
