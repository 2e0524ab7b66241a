#pragma once
// The car data shared by car selection, the race set-up and the lap counter: per grid slot,
// the car templates offered to it, plus the race-wide switches. Authored once as a template
// object carrying this component, referenced by name from the scenes.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

// The car templates of one grid slot; a stored car choice is an index into Cars.
struct ItemCar {
    std::vector<Ref<SceneObject>> Cars;

    static void describe(FieldList<ItemCar>& f) { f.field<&ItemCar::Cars>("Cars"); }
};

class InventoryCar : public Component {
    TARMAC_COMPONENT(InventoryCar)
    // Entry i is the car list of grid slot i.
    std::vector<ItemCar> inventoryItem;
    // Mobile build: every car gets the two offsets below.
    bool b_mobile = false;
    float mobileMaxSpeedOffset = 0;
    float mobileWheelStearingOffsetReactivity = 0;
    bool b_Countdown = true;
    bool b_LapCounter = true;

    static void describe(FieldList<InventoryCar>& f) {
        f.field<&InventoryCar::inventoryItem>("inventoryItem");
        f.field<&InventoryCar::b_mobile>("b_mobile");
        f.field<&InventoryCar::mobileMaxSpeedOffset>("mobileMaxSpeedOffset");
        f.field<&InventoryCar::mobileWheelStearingOffsetReactivity>("mobileWheelStearingOffsetReactivity");
        f.field<&InventoryCar::b_Countdown>("b_Countdown");
        f.field<&InventoryCar::b_LapCounter>("b_LapCounter");
    }
};

}  // namespace tarmac
