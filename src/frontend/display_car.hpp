#pragma once
// A car template copied to be looked at (the menu's car page, the lobby's previews): the copy
// is frozen before it joins a scene, so that nothing of it drives, falls or sounds even for a
// frame (a kinematic body, no controller, no CPU driver, muted sounds), and it stands on its
// display point through its own selection pivot, so that it is centred there whatever the
// template's origin.
#include <memory>
#include <string>

#include "platform/core/scene_object.hpp"

namespace tarmac {

struct DisplayCar {
    std::unique_ptr<SceneObject> car;
    SceneObject* pivot = nullptr;  // the car controller's pivotCarSelection inside `car`, or null
};

// A frozen copy of `source`, named without "(Clone)".
DisplayCar frozenDisplayCopy(const SceneObject& source);

// Puts the copy on `display` (its pivot a child of `display` at its origin, the car under the
// pivot); returns the car.
SceneObject& hangOnDisplay(SceneObject& display, DisplayCar copy);

// A name with its first "(Clone)" taken out.
std::string withoutCloneSuffix(std::string name);

}  // namespace tarmac
