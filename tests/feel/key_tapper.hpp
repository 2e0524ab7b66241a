#pragma once
// A new player at the keyboard: the bound throttle key held all race, and steering by taps,
// each a full-lock press of the left or right key held for a fixed time towards the car's
// path target "P1_Target" whenever the target is off the nose by more than a dead zone.
#include <string>

#include "platform/core/component.hpp"
#include "whole_race/player_one_at_the_keys.hpp"

namespace tarmac {
class ScriptedInput;
}  // namespace tarmac

namespace tarmac::whole_race_test {

class KeyTapper : public Component {
    TARMAC_COMPONENT(KeyTapper)
    ScriptedInput* keys = nullptr;  // the game's device, not owned
    float deadZoneDegrees = 5;
    float tapSeconds = 0.15f;

    void Update() override;

    int taps = 0;
    bool driving() const { return player_.seated(); }

private:
    PlayerOneAtTheKeys player_;
    const std::string* held_ = nullptr;  // the steering key of the tap under way
    float tapLeft_ = 0;
};

}  // namespace tarmac::whole_race_test
