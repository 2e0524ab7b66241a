// Partner calls into the online replication, the online roster and the championship, which
// are not built yet.
#include "vehicle/car_partners.hpp"

namespace tarmac::partners {

// PARTNER-SEAM: TesselBodyView_KVR_Custom: object.get<TesselBodyView_KVR_Custom>(),
// view.returnIsMine().
Ref<TesselBodyView_KVR_Custom> replicationOn(const SceneObject&) { return {}; }
bool replicationIsMine(const TesselBodyView_KVR_Custom&) { return false; }

// PARTNER-SEAM: "GM_Tessel" / GameManager_KVR_Tessel.tmpCarNickNameList and tmpCarList,
// carListQXN_KVR.instance->playerNameThisComputer, returnOwnerNickName().
void initOnlineMobileButtons(CarController&) {}
bool isLocalOnlineHuman(const CarController&) { return false; }

// PARTNER-SEAM: championshipM: instance && !instance->b_GlobalSkidMark.
bool globalSkidMarksOff() { return false; }

}  // namespace tarmac::partners
