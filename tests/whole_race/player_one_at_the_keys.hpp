#pragma once
// What a scripted keyboard player of player 1's car needs once the grid stands: the car, its
// path target "P1_Target", the keys player 1 is bound to (as stored when the scene started)
// and how far the target is off the car's nose.
#include <string>

#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {
class CarController;
class Component;
}  // namespace tarmac

namespace tarmac::whole_race_test {

struct PlayerOneAtTheKeys {
    Ref<CarController> car;
    Ref<SceneObject> target;
    std::string throttle, left, right;

    bool seated() const { return car && target; }
    // Takes player 1's car once the session manager has built the grid; false until then.
    bool takeTheWheel(const Component& from);
    // Degrees from the car's nose to its path target; positive: the target is on the right.
    float targetAngleDegrees() const;
};

}  // namespace tarmac::whole_race_test
