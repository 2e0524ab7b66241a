/*
 * Turns button flags, keys and pad axes into a car's throttle and steering states, one physics
 * step at a time. readPlayerDevices takes a snapshot of the devices, which applyThrottle,
 * applySteering and throttleHeld then combine with the car's flags. The states move towards their
 * targets at rates scaled by h, and turnDirection carries the current steering side from one step
 * to the next.
 */
#include "vehicle/car_commands.hpp"

#include <cmath>

#include "platform/core/math.hpp"
#include "platform/input/input.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::drive {

PlayerDevices readPlayerDevices(const Input* input, const CarController& car, Bindings& b) {
    PlayerDevices d;
    if (!input) return d;
    d.keyUp = input->held(car.key_Up);
    d.keyDown = input->held(car.key_Down);
    d.keyLeft = input->held(car.key_Left);
    d.keyRight = input->held(car.key_Right);
    d.keyRespawn = input->held(car.key_Respawn);
    d.padRespawn = b.respawn.button(*input, car.Respawn);
    d.accelAxis = b.accelerator.axis(*input, car.Input_Accelerator);
    // With one name bound to both actions a single axis carries both, so its value is copied and
    // the brake binding is not read.
    d.breakAxis = car.Input_Break == car.Input_Accelerator ? d.accelAxis : b.brake.axis(*input, car.Input_Break);
    d.leftAxis = b.left.axis(*input, car.Input_Left);
    d.rightAxis = car.Input_Right == car.Input_Left ? d.leftAxis : b.right.axis(*input, car.Input_Right);
    return d;
}

// Accelerating wins when both pedals are held. With h = 0.02 the throttle rises by 0.16 a step, so
// 0 to 1 takes 7 steps; braking or letting go moves it by 0.08, so 0 to -1 takes 13.
void applyThrottle(CarController& car, const PlayerDevices* devices, float h) {
    const bool separate = car.Input_Accelerator != car.Input_Break;
    bool accelerate = car.b_btn_Acce;
    bool brake = car.b_btn_Break;
    if (devices) {
        if (separate) {
            // A pad trigger counts only when fully pressed.
            accelerate = accelerate || devices->accelAxis == 1.0f || devices->keyUp;
            brake = brake || devices->breakAxis > 0.0f || devices->keyDown;
        } else {
            // On a shared axis the negative half accelerates and the positive half brakes; values
            // from -0.5 to 0.5 do neither.
            accelerate = accelerate || devices->accelAxis < -0.5f || devices->keyUp;
            brake = brake || devices->accelAxis > 0.5f || devices->keyDown;
        }
    }
    if (accelerate) {
        car.Input_Acceleration = moveTowards(car.Input_Acceleration, 1, 8 * h);
        // Only separate bindings update the direction flag; with a shared axis it keeps its value.
        if (separate) car.b_CarMoveForward = true;
        car.b_CarAccelerate = true;
    } else if (brake) {
        car.Input_Acceleration = moveTowards(car.Input_Acceleration, -1, 4 * h);
        if (separate) car.b_CarMoveForward = false;
        car.b_CarAccelerate = true;
    } else {
        car.Input_Acceleration = moveTowards(car.Input_Acceleration, 0, 4 * h);
        car.b_CarAccelerate = false;
    }
}

namespace {

enum class Steer { Left, Right, Straight, Keep };

Steer playerSteer(const CarController& car, const PlayerDevices& d) {
    const bool separate = car.Input_Left != car.Input_Right;
    // A side is refused while the car is still turning to the other. If right is let go with the
    // left key held, this step gives Straight, which clears turnDirection, and the next one steers
    // left.
    const bool mayLeft = car.turnDirection != 1;
    const bool mayRight = car.turnDirection != -1;
    // Left is tried first, so holding both ways steers left; reversing needs a straight step.
    if (car.b_btn_Left && mayLeft) return Steer::Left;
    if ((separate ? d.leftAxis >= 0.4f : d.leftAxis <= -0.4f) && mayLeft) return Steer::Left;
    if (d.keyLeft && mayLeft) return Steer::Left;
    if (car.b_btn_Right && mayRight) return Steer::Right;
    if (d.rightAxis >= 0.4f && mayRight) return Steer::Right;
    if (d.keyRight && mayRight) return Steer::Right;
    if (!car.b_btn_Left && !car.b_btn_Right) return Steer::Straight;
    if (separate ? (d.leftAxis == 0.0f && d.rightAxis == 0.0f) : d.leftAxis == 0.0f) return Steer::Straight;
    if (!d.keyLeft && !d.keyRight) return Steer::Straight;
    // Reached when an on-screen steering flag is set, an axis is off centre and a steering key is
    // held, yet none of them may steer: the steering stays as it was.
    return Steer::Keep;
}

Steer cpuSteer(const CarController& car) {
    if (car.b_btn_Left) return Steer::Left;
    if (car.b_btn_Right) return Steer::Right;
    return Steer::Straight;
}

void turn(CarController& car, float direction, float h) {
    // The ramp advances before the curve is read, so the steering rate uses this step's value.
    car.ReachMaxRotation = moveTowards(car.ReachMaxRotation, 1, h * (car.CarRotationSpeed + car.offsetRotationForMobile));
    car.btn_Rotation = moveTowards(car.btn_Rotation, direction, 6 * h * car.curveRotation.evaluate(car.ReachMaxRotation));
    car.turnDirection = direction < 0 ? -1 : 1;
}

}  // namespace

void applySteering(CarController& car, const PlayerDevices* devices, float h) {
    switch (devices ? playerSteer(car, *devices) : cpuSteer(car)) {
        case Steer::Left:
            turn(car, -1, h);
            break;
        case Steer::Right:
            turn(car, 1, h);
            break;
        case Steer::Straight:
            // With h = 0.02 a player's full lock is gone in 4 steps of 0.3, a CPU car's in 10
            // steps of 0.1.
            car.btn_Rotation = moveTowards(car.btn_Rotation, 0, (devices ? kPlayerSteerRelease : 5.0f) * h);
            car.ReachMaxRotation = moveTowards(car.ReachMaxRotation, 0, 5 * h);
            car.turnDirection = 0;
            break;
        case Steer::Keep:
            break;
    }
}

bool throttleHeld(const CarController& car, const PlayerDevices* devices) {
    if (car.b_btn_Acce || car.b_btn_Break) return true;
    if (!devices) return false;
    // The absolute value lets both halves of a shared axis count. The up key does not count while
    // b_AccelerationImpact is set.
    return std::fabs(devices->accelAxis) > 0.5f || std::fabs(devices->breakAxis) > 0.5f ||
           (devices->keyUp && !car.b_AccelerationImpact) || devices->keyDown;
}

}  // namespace tarmac::drive
