#include "vehicle/car_partners.hpp"

// PARTNER-SEAM: each body below is the "no partner" answer until the partner's class is
// wired in here; the comment names the call it stands for.

namespace tarmac::partners {

// Game_Manager: object.get<Game_Manager>(), manager.b_UseCountdown.
Ref<Game_Manager> gameManagerOn(const SceneObject& /*object*/) { return {}; }
bool useCountdown(const Game_Manager& /*manager*/) { return false; }

// CarAI: car.get<CarAI>(), isActiveAndEnabled(), angle, b_Impact, F_RandomCarValues(),
// StopCo() + b_endBackward = false + CarMoveForward = true.
Ref<CarAI> driverOn(const SceneObject& /*car*/) { return {}; }
bool driverEnabled(const CarAI* /*driver*/) { return false; }
float driverAngle(const CarAI& /*driver*/) { return 0; }
bool driverImpact(const CarAI& /*driver*/) { return false; }
void setDriverImpact(CarAI& /*driver*/, bool /*impact*/) {}
void randomCarValues(CarAI& /*driver*/) {}
void resetDriverForRespawn(CarAI& /*driver*/) {}

// CarPathFollow: car.get<CarPathFollow>(), follow.target.
Ref<CarPathFollow> pathFollowOn(const SceneObject& /*car*/) { return {}; }
SceneObject* pathTarget(const CarPathFollow& /*follow*/) { return nullptr; }

// respawnOrder: the four queue operations.
Ref<respawnOrder> respawnQueueOn(const SceneObject& /*object*/) { return {}; }
void addCarToRespawnList(respawnOrder& /*queue*/, CarController& /*car*/, SceneObject* /*checkpoint*/) {}
bool carCanGoToRespawnPosition(respawnOrder& /*queue*/, CarController& /*car*/) { return true; }
bool carCanRespawn(respawnOrder& /*queue*/, CarController& /*car*/) { return false; }
bool updateCarToRespawn(respawnOrder& /*queue*/, CarController& /*car*/) { return true; }

// TesselBodyView_KVR_Custom: object.get<...>(), returnIsMine().
Ref<TesselBodyView_KVR_Custom> replicationOn(const SceneObject& /*object*/) { return {}; }
bool replicationIsMine(const TesselBodyView_KVR_Custom& /*view*/) { return false; }

// Online roster: "GM_Tessel" / GameManager_KVR_Tessel.tmpCarNickNameList and tmpCarList,
// carListQXN_KVR.instance->playerNameThisComputer, returnOwnerNickName().
void initOnlineMobileButtons(CarController& /*car*/) {}
bool isLocalOnlineHuman(const CarController& /*car*/) { return false; }

// InitMobileInputs: canvas.get<InitMobileInputs>()->F_InitMobileButtons(car).
void initMobileButtons(const SceneObject& /*canvas*/, SceneObject& /*car*/) {}

// championshipM: instance && !instance->b_GlobalSkidMark.
bool globalSkidMarksOff() { return false; }

}  // namespace tarmac::partners
