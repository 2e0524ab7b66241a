#pragma once
// Drives player 1's car the way a simple person at the keyboard would, through the scripted
// input device: the bound throttle key held, and each frame the bound left or right key
// pressed towards the car's path target "P1_Target" (none inside a small dead zone).
#include "platform/core/component.hpp"
#include "whole_race/player_one_at_the_keys.hpp"

namespace tarmac {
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
    bool driving() const { return player_.seated(); }

private:
    PlayerOneAtTheKeys player_;
};

}  // namespace tarmac::whole_race_test
