/*
 * Applies a per-car setting to a CPU driver when its car enters a trigger volume. InitTriggersAI
 * fills the driver list; OnTriggerEnter finds the entering car in it and uses that index in the
 * parallel lists. One random draw decides whether the random switch and aim offset change.
 */
#include "ai/triggers_ai.hpp"

#include "ai/car_ai.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void TriggersAI::describe(FieldList<TriggersAI>& f) {
    f.field<&TriggersAI::l_Cars>("l_Cars");
    f.field<&TriggersAI::l_allowRandomValue>("l_allowRandomValue");
    f.field<&TriggersAI::l_targetsValues>("l_targetsValues");
    f.field<&TriggersAI::successRate_BestTargetPos>("successRate_BestTargetPos");
}

void TriggersAI::InitTriggersAI(const std::vector<Ref<CarController>>& cars) {
    // A car without a CarAI still takes a slot, which keeps later indices aligned; the trigger
    // loop skips the empty entry.
    for (const auto& car : cars)
        if (car) l_Cars.emplace_back(car->get<CarAI>());
}

void TriggersAI::OnTriggerEnter(Collider& other) {
    SceneObject& entering = other.object();
    if (!entering.compareTag("Car")) return;
    // A collider on a child of the car's body counts as the car.
    const Rigidbody* body = other.attachedRigidbody();
    const SceneObject* bodyObject = body ? &body->object() : &entering;

    const int a = random().range(0, 100);
    for (std::size_t i = 0; i < l_Cars.size() && i < l_allowRandomValue.size(); ++i) {
        CarAI* driver = l_Cars[i].get();
        if (!driver || !driver->enabled()) continue;
        if (&driver->object() != &entering && &driver->object() != bodyObject) continue;
        // The loop bound already covers the switch list; a gap in these two is logged once per
        // trigger.
        if (i >= l_targetsValues.size() || i >= successRate_BestTargetPos.size()) {
            if (!warnedShortLists_) {
                log().warning("KVR Creator : " + object().name() +
                              " : TriggersAI lists are shorter than its car list");
                warnedShortLists_ = true;
            }
            continue;
        }
        // A rate of 40 accepts draws up to 40 and rejects 41; 100 always passes.
        if (successRate_BestTargetPos[i] < a) continue;
        driver->allowRandomValues = l_allowRandomValue[i];
        if (driver->Target) driver->Target->transform().setLocalPosition(Vec3(l_targetsValues[i], 0, 0));
    }
}

}  // namespace tarmac
