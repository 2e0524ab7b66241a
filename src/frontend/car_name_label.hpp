#pragma once
// A text that names the car standing on a display point of the menu's backdrop (car
// selection puts it there), so that a car page's label follows every change of car. Empty
// while the display point holds no car.
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class CarNameLabel : public Component {
    TARMAC_COMPONENT(CarNameLabel)

    Ref<SceneObject> displayPoint;

    static void describe(FieldList<CarNameLabel>& f);
    void Update() override;

    // The name of the car on a display point, "" when there is none.
    static std::string carOn(const SceneObject& displayPoint);
};

}  // namespace tarmac
