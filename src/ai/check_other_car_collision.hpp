#pragma once
// The hand-off point of the side-contact manoeuvre: another car's driver, giving way, moves
// this car's aim object sideways through here.
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class CarAI;

class CheckOtherCarCollision : public Component {
    TARMAC_COMPONENT(CheckOtherCarCollision)

    Ref<CarAI> car;
    Ref<SceneObject> CarTarget;

    static void describe(FieldList<CheckOtherCarCollision>& f);

    // The car's own driver, when the template did not name it.
    void Start() override;

    // The aim object's local position becomes (NewPosX, 0, 0).
    void ChangeCarTargetPosition(float NewPosX);

private:
    SceneObject* aimObject() const;
};

}  // namespace tarmac
