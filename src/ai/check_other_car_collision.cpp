#include "ai/check_other_car_collision.hpp"

#include "ai/car_ai.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

void CheckOtherCarCollision::describe(FieldList<CheckOtherCarCollision>& f) {
    f.field<&CheckOtherCarCollision::car>("car");
    f.field<&CheckOtherCarCollision::CarTarget>("CarTarget");
}

void CheckOtherCarCollision::Start() {
    if (!car) car = get<CarAI>();
}

SceneObject* CheckOtherCarCollision::aimObject() const {
    if (CarTarget) return CarTarget.get();
    // The aim object is found by number when the race starts, so a car template cannot name
    // it; the driver's own reference stands in.
    return car ? car->Target.get() : nullptr;
}

void CheckOtherCarCollision::ChangeCarTargetPosition(float NewPosX) {
    if (SceneObject* aim = aimObject()) aim->transform().setLocalPosition(Vec3(NewPosX, 0, 0));
}

}  // namespace tarmac
