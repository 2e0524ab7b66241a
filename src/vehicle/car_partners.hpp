#pragma once
// The car's calls into components of the race session, the path targets, the CPU driver,
// the replication, the touch layer and the championship. Only this file pair names their
// classes' members, so the rest of the vehicle compiles whether or not they are built yet.
// A call marked PARTNER-SEAM in the .cpp answers "no partner" until its class is wired in.
#include "ai/car_ai.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class CarController;
class Game_Manager;
class SceneObject;
class TesselBodyView_KVR_Custom;
class respawnOrder;

namespace partners {

// The CPU driver's steering angle.
inline float driverAngle(const CarAI& driver) { return driver.angle; }

// Replication component of an object named "Tessel".
Ref<TesselBodyView_KVR_Custom> replicationOn(const SceneObject& object);
bool replicationIsMine(const TesselBodyView_KVR_Custom& view);

// Online: the first car of the race list whose nickname is this computer's player.
void initOnlineMobileButtons(CarController& car);
// Online: whether `car` is this computer's human player (owner nickname matches, driver off).
bool isLocalOnlineHuman(const CarController& car);

// True when a championship manager exists and its skid-mark switch is off.
bool globalSkidMarksOff();

}  // namespace partners
}  // namespace tarmac
