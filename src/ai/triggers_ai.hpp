#pragma once
// An AI trigger volume on the track (tagged "TriggerAI"): when a CPU car passes, it may set
// that car's sideways aim offset and switch its random draws on or off. The per-car lists
// are indexed like the race's car list.
#include <vector>

#include "platform/core/component.hpp"

namespace tarmac {

class CarAI;
class CarController;

class TriggersAI : public Component {
    TARMAC_COMPONENT(TriggersAI)

    std::vector<Ref<CarAI>> l_Cars;
    std::vector<bool> l_allowRandomValue;
    std::vector<float> l_targetsValues;
    // Chance, in percent, that the trigger applies to the car.
    std::vector<int> successRate_BestTargetPos;

    static void describe(FieldList<TriggersAI>& f);

    // Appends the driver of every car of the race's list, in order (empty entries skipped).
    void InitTriggersAI(const std::vector<Ref<CarController>>& cars);

    void OnTriggerEnter(Collider& other) override;

private:
    bool warnedShortLists_ = false;
};

}  // namespace tarmac
