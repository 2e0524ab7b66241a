/*
 * Takes the car on the first frame it can, then turns the target angle into key states each frame.
 */
#include "whole_race/scripted_driver.hpp"

#include "platform/input/scripted_input.hpp"

namespace tarmac::whole_race_test {

void ScriptedDriver::Update() {
    if (!keys) return;
    if (!driving()) {
        if (!player_.takeTheWheel(*this)) return;
        // Pressed once, on taking the car; no later frame releases it.
        keys->press(player_.throttle);
    }
    const float angle = player_.targetAngleDegrees();
    const bool right = angle > deadZoneDegrees;
    const bool left = angle < -deadZoneDegrees;
    if (right)
        keys->press(player_.right);
    else
        keys->release(player_.right);
    if (left)
        keys->press(player_.left);
    else
        keys->release(player_.left);
    if (left || right) ++steeringFrames;
}

}  // namespace tarmac::whole_race_test
