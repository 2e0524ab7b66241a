#pragma once
// Drives player 1's car the way a simple person at the keyboard would, through the scripted
// input device: the bound throttle key held, and each frame the bound left or right key
// pressed towards the car's path target "P1_Target" (none inside a small dead zone).
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {
class CarController;
class ScriptedInput;
}  // namespace tarmac

namespace tarmac::whole_race_test {

class ScriptedDriver : public Component {
    TARMAC_COMPONENT(ScriptedDriver)
    ScriptedInput* keys = nullptr;  // the game's device, not owned
    float deadZoneDegrees = 3;

    void Update() override;

    // Frames on which a steering key was held.
    int steeringFrames = 0;
    bool driving() const { return car_ && target_; }

private:
    void takeTheWheel();

    Ref<CarController> car_;
    Ref<SceneObject> target_;
    std::string throttle_, left_, right_;
};

}  // namespace tarmac::whole_race_test
