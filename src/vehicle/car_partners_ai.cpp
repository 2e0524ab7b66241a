// Partner calls into the CPU driver and the path follower (src/ai).
#include "vehicle/car_partners.hpp"

#include "platform/core/scene_object.hpp"

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"

namespace tarmac::partners {

Ref<CarAI> driverOn(const SceneObject& car) { return car.get<CarAI>(); }
// A null driver reads as not enabled, so a lookup result can be passed in unchecked; the calls
// that take a reference need a driver that exists.
bool driverEnabled(const CarAI* driver) { return driver && driver->enabled(); }
float driverAngle(const CarAI& driver) { return driver.angle; }
bool driverImpact(const CarAI& driver) { return driver.b_Impact; }
void setDriverImpact(CarAI& driver, bool impact) { driver.b_Impact = impact; }
void randomCarValues(CarAI& driver) { driver.F_RandomCarValues(); }
// RepawnInitialization applies the same three steps, in this order, to its own carAI; change both
// together.
void resetDriverForRespawn(CarAI& driver) {
    driver.StopCo();
    driver.b_endBackward = false;
    driver.CarMoveForward = true;
}
Ref<CarPathFollow> pathFollowOn(const SceneObject& car) { return car.get<CarPathFollow>(); }
// Null when the follower has no target, so callers check before using it.
SceneObject* pathTarget(const CarPathFollow& follow) { return follow.target.get(); }

}  // namespace tarmac::partners
