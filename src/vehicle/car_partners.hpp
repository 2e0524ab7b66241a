#pragma once
// The car's calls into components of the race session, the path targets, the CPU driver,
// the replication, the touch layer and the championship. Only this file pair names their
// classes' members, so the rest of the vehicle compiles whether or not they are built yet.
// A call marked PARTNER-SEAM in the .cpp answers "no partner" until its class is wired in.
#include "platform/core/ref.hpp"

namespace tarmac {

class CarAI;
class CarController;
class CarPathFollow;
class Game_Manager;
class SceneObject;
class TesselBodyView_KVR_Custom;
class respawnOrder;

namespace partners {

// Race session manager on `object` ("Game_Manager").
Ref<Game_Manager> gameManagerOn(const SceneObject& object);
bool useCountdown(const Game_Manager& manager);

// CPU driver of a car.
Ref<CarAI> driverOn(const SceneObject& car);
bool driverEnabled(const CarAI* driver);
float driverAngle(const CarAI& driver);
bool driverImpact(const CarAI& driver);
void setDriverImpact(CarAI& driver, bool impact);
void randomCarValues(CarAI& driver);
// Stops the driver's sequences, clears its back-up state and points it forwards again.
void resetDriverForRespawn(CarAI& driver);

// The car's own path follower.
Ref<CarPathFollow> pathFollowOn(const SceneObject& car);
// The path target object of a car's path follower, or nullptr.
SceneObject* pathTarget(const CarPathFollow& follow);

// Respawn queue on `object` ("RespawnOrderList").
Ref<respawnOrder> respawnQueueOn(const SceneObject& object);
void addCarToRespawnList(respawnOrder& queue, CarController& car, SceneObject* checkpoint);
bool carCanGoToRespawnPosition(respawnOrder& queue, CarController& car);
bool carCanRespawn(respawnOrder& queue, CarController& car);
bool updateCarToRespawn(respawnOrder& queue, CarController& car);

// Replication component of an object named "Tessel".
Ref<TesselBodyView_KVR_Custom> replicationOn(const SceneObject& object);
bool replicationIsMine(const TesselBodyView_KVR_Custom& view);

// Online: the first car of the race list whose nickname is this computer's player.
void initOnlineMobileButtons(CarController& car);
// Online: whether `car` is this computer's human player (owner nickname matches, driver off).
bool isLocalOnlineHuman(const CarController& car);

// Binds the touch controls on `canvas` ("Canvas_MobileButtons") to `car`.
void initMobileButtons(const SceneObject& canvas, SceneObject& car);

// True when a championship manager exists and its skid-mark switch is off.
bool globalSkidMarksOff();

}  // namespace partners
}  // namespace tarmac
