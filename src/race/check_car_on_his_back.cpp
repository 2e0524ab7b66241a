/*
 * Turns contact on the roof trigger into a respawn: an enter starts a timer sequence, an exit
 * stops it, and a full count calls RespawnTheCar on the car.
 */
#include "race/check_car_on_his_back.hpp"

#include "platform/core/core.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void CheckCarOnHisBack::describe(FieldList<CheckCarOnHisBack>& f) {
    f.field<&CheckCarOnHisBack::carController>("carController");
    f.field<&CheckCarOnHisBack::b_Pause>("b_Pause");
    f.field<&CheckCarOnHisBack::boxCollider>("boxCollider");
}

void CheckCarOnHisBack::Awake() {
    if (!boxCollider) boxCollider = get<BoxCollider>();
}

void CheckCarOnHisBack::OnTriggerEnter(Collider& other) {
    if (!boxCollider || !boxCollider->enabled() || !object().activeInHierarchy()) return;
    // The start line and the AI volumes are driven through, not landed on.
    if (other.object().compareTag("TriggerStart") || other.object().compareTag("TriggerAI")) return;
    startSequence("CarOnBackTimer", CarOnBackTimer());
}

void CheckCarOnHisBack::OnTriggerExit(Collider&) { stopSequence("CarOnBackTimer"); }

Sequence CheckCarOnHisBack::CarOnBackTimer() {
    float t = 0;
    while (t < kSecondsOnRoof) {
        // A paused frame keeps t but still yields below. Clamping at the limit ends the loop: t at
        // 1.99 plus a 0.02 s frame gives 2, not 2.01.
        if (!b_Pause) t = moveTowards(t, kSecondsOnRoof, time().deltaTime);
        co_await nextFrame();
    }
    if (carController) carController->RespawnTheCar();
}

}  // namespace tarmac
