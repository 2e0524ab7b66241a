#pragma once
// The command side of the drive step: turning the car's flags, and for a player's car its
// keys and pad axes, into the throttle and steering states. A CPU car passes no devices and
// is driven by the flags alone, so keys, pads, touch buttons and the CPU driver all reach the
// car through the same fields.
#include "platform/input/key_code.hpp"
#include "vehicle/input_binding.hpp"

namespace tarmac {

class CarController;
class Input;

namespace drive {

// What a player's keys and pad say in this step.
struct PlayerDevices {
    bool keyUp = false;
    bool keyDown = false;
    bool keyLeft = false;
    bool keyRight = false;
    bool keyRespawn = false;
    bool padRespawn = false;
    float accelAxis = 0;  // Input_Accelerator
    float breakAxis = 0;  // Input_Break
    float leftAxis = 0;   // Input_Left
    float rightAxis = 0;  // Input_Right
};

// The car's bound pad names, resolved once per name.
struct Bindings {
    InputBinding accelerator, brake, left, right, respawn;
};

// Reads the car's bindings; everything reads released without an input service.
PlayerDevices readPlayerDevices(const Input* input, const CarController& car, Bindings& bindings);

// Per second: how fast a player's steering goes back to straight once let go (a CPU car's
// at 5). Keys are all or nothing, so a tap turns the car by about as long as it was held.
inline constexpr float kPlayerSteerRelease = 15.0f;

// `devices` is nullptr for a CPU car. h is the physics step.
void applyThrottle(CarController& car, const PlayerDevices* devices, float h);
void applySteering(CarController& car, const PlayerDevices* devices, float h);
// Throttle or brake held in a way that builds the drive up.
bool throttleHeld(const CarController& car, const PlayerDevices* devices);

}  // namespace drive
}  // namespace tarmac
