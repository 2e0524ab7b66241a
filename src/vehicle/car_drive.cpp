// The drive step of CarController, once per physics step: commands, body lean, suspension,
// drag and drive, drift, engine pitch, turning, speed cap and the stuck timer; the suspension
// is in car_drive_suspension.cpp. It allocates nothing: every state it smooths lives in the
// component's fields, the rest in the step on the stack.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicle/car_commands.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/car_drive_step.hpp"
#include "ai/car_ai.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"

namespace tarmac {

namespace {

// Whether the angle between u and w is under 90 degrees, taken as 0 when either is (nearly)
// zero; without the arc cosine where the cosine alone settles it: a cosine of 0 or less is at
// least 90 degrees, one of 1e-5 or more clearly less.
bool withinRightAngle(Vec3 u, Vec3 w) {
    const float denominator = std::sqrt(glm::dot(u, u) * glm::dot(w, w));
    if (denominator < 1e-15f) return true;  // the angle counts as 0
    const float c = glm::clamp(glm::dot(u, w) / denominator, -1.0f, 1.0f);
    if (c >= 1e-5f) return true;
    if (c <= 0) return false;
    return glm::degrees(std::acos(c)) < 90;
}

float lerp01(float a, float b, float s) { return a + (b - a) * glm::clamp(s, 0.0f, 1.0f); }

// The angle in degrees between the car's heading and its path over the ground.
float slipAngle(Vec3 forward, Vec3 velocity) {
    const Vec2 f(forward.x, forward.z);
    const Vec2 v(velocity.x, velocity.z);
    const float denominator = std::sqrt(glm::dot(f, f) * glm::dot(v, v));
    if (denominator < 1e-12f) return 0;
    return glm::degrees(std::acos(glm::clamp(glm::dot(f, v) / denominator, -1.0f, 1.0f)));
}

// A player's car at speed drifts at most this far off its path; steering further into the
// slide no longer turns the body, so a full-lock key press holds a drift instead of a spin.
constexpr float kMaxDriftAngle = 35.0f;
// Below this ground speed (m/s) the car turns freely: no slide to hold.
constexpr float kDriftSpeed = 1.0f;

}  // namespace

void CarController::KVR_carV1() {
    if (!rb) return;  // an incomplete car: nothing to drive
    Rigidbody& body = *rb;
    DriveStep step(body, transform(), time().deltaTime, b_AutoAcceleration);

    if (!b_Pause) {
        drive::PlayerDevices devices;
        if (!step.cpu) {
            devices = drive::readPlayerDevices(engine().service<Input>(), *this, bindings_);
            step.player = &devices;
        }
        askForRespawn(step);
        drive::applyThrottle(*this, step.player, step.h);
        drive::applySteering(*this, step.player, step.h);
        leanBody(step);

        step.physics = PhysicsWorld::of(engine());
        step.lv = step.self.inverseTransformDirection(step.v);
        holdOnWheels(step);
        checkLanding(step);

        step.topSpeed = MaxSpeed + randomSpeedOffset + offsetSpeedDifficultyManager + offsetSpeedForMobile;
        if (NumberOfWheelThatTouchGround < 2) {
            coastInTheAir(step.h);
        } else {
            dragAndDrive(step);
            driftOnFullLock(step);
            steerFrontWheels(step.h);
            tuneEngine(step);
        }

        // Airborne or not.
        const float boost = chooseDirection(step);
        rollOrHold(step);
        turnBody(step, boost);
        if (step.speed > step.topSpeed) body.setVelocity(step.v / step.speed * step.topSpeed);  // speed cap
    }

    // A stopped car grips sideways (also while paused), then the stuck timer.
    const float nowSpeed = glm::length(body.velocity());
    if (!b_CarAccelerate && nowSpeed < 0.5f) CoeffZ = moveTowards(CoeffZ, CoeffZWhenCarIsSlow, 40 * step.h);
    if (b_Pause || raceIsFinished || b_CountdownActivate) return;
    countStuckTime(step, nowSpeed);
}

// Respawn asked for by key, pad button or the on-screen button.
void CarController::askForRespawn(const DriveStep& step) {
    const drive::PlayerDevices* player = step.player;
    const bool askRespawn = (player && player->keyRespawn) || b_RespawnMobile ||
                            (player && playerNumber <= 2 && player->padRespawn);
    if (askRespawn && !raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning && !step.cpu) {
        b_RespawnMobile = false;
        log().info("Respawn");
        if (!isOnline() || simulatedHere()) RespawnTheCar();
    }
}

// The body leans out of a turn (visual only).
void CarController::leanBody(const DriveStep& step) {
    if (onlineNoFakeRotation || !Grp_BodyPlusBlobShadow) return;
    const bool cpu = step.cpu;
    const float speed = step.speed;
    const bool aimOff = !cpu || (carAI && std::fabs(carAI->angle) > 10);
    const float lean = cpu ? BodyRotationValue + 2 : BodyRotationValue;
    float target = 0;
    if (speed > 0.2f && turnDirection == 1 && aimOff) target = -lean;
    else if (speed > 0.2f && turnDirection == -1 && aimOff) target = lean;
    tmpFakeBodyRotation = moveTowards(tmpFakeBodyRotation, target, (cpu ? 10.0f : 100.0f) * step.h);
    Transform& group = Grp_BodyPlusBlobShadow->transform();
    // Setting the same lean again would change nothing. While nobody else turns the group, its
    // x and y angles are the ones the lean was last set with: the Euler angles are read back
    // from the rotation only when it was changed elsewhere.
    const bool ours = group.localRotation() == applied_.leanRotation;
    if (tmpFakeBodyRotation != applied_.lean || !ours) {
        if (!ours) {
            const Vec3 e = group.localEulerAngles();
            applied_.leanBase = Vec2(e.x, e.y);
        }
        group.setLocalEulerAngles(Vec3(applied_.leanBase, tmpFakeBodyRotation));
        applied_.lean = tmpFakeBodyRotation;
        applied_.leanRotation = group.localRotation();
    }
}

// Landing: a CPU car may draw new driving values (cheap tests first, then the ray).
void CarController::checkLanding(const DriveStep& step) {
    const PhysicsWorld* physics = step.physics;
    if (step.lv.y < -0.2f && NumberOfWheelThatTouchGround > 2 && b_allowRandomCarValue && physics &&
        physics->raycast(step.self.position(), -kUp, 0.3f, myLayerMask))
        startSequence("I_AllowRandomCarValue", I_AllowRandomCarValue());
}

// Fewer than two wheels on the ground: the engine idles down and the skid falls silent.
void CarController::coastInTheAir(float h) {
    if (audio_) audio_->pitch = moveTowards(audio_->pitch, 0.5f, h);
    if (Once && objSkid_Sound) {
        objSkid_Sound->mute = true;
        Once = false;
    }
}

// On the ground: drag along and across the car, the drive force and the spin damping.
void CarController::dragAndDrive(DriveStep& step) {
    Rigidbody& body = step.body;
    const float h = step.h;
    const Vec3 lw = -step.lv;
    body.addForce(step.bodyRotation() * (Vec3(lw.x * CoeffZ, lw.y, lw.z * Coeff) * BrakeForce));

    if (Input_Acceleration < 0) tmpmulti = lerp01(tmpmulti, 0.25f, 4 * h);
    else if (Input_Acceleration > 0) tmpmulti = lerp01(tmpmulti, 1, 4 * h);

    const bool held = drive::throttleHeld(*this, step.player);
    if (!held) ReachMaxRotationAcc = 0;
    if (held && !StopAcceleration) {
        ReachMaxRotationAcc = moveTowards(ReachMaxRotationAcc, 1, 2 * h);
        if (!raceIsFinished && !b_CountdownActivate) {
            if (step.cpu && b_MaxAccelerationAfterCountdown) {
                // A CPU car leaves the grid at once, with full throttle and grip.
                b_MaxAccelerationAfterCountdown = false;
                Input_Acceleration = 1;
                tmpmulti = 1;
                CoeffZ = refCoeffZ_Max;
                ReachMaxRotationAcc = 1;
            }
            if (b_IsMine && t_ApplyForce)
                body.addForceAtPosition(step.self.forward() * tmpmulti * Force *
                                            curveAcceleration.evaluate(ReachMaxRotationAcc) * Input_Acceleration,
                                        t_ApplyForce->transform().position());
        }
    }

    if (b_IsMine) body.addTorque(-body.angularVelocity() * BrakeForce * 0.01f);
}

// Drift: full lock held long enough drops the lateral grip, and a player's skid sounds.
void CarController::driftOnFullLock(const DriveStep& step) {
    const float h = step.h;
    const Vec3 lv = step.lv;
    float& drift = tmpAngle[0];
    float lockTarget = 0;
    if (btn_Rotation == 1.0f) {
        drift = moveTowards(drift, 20, 100 * h);
        lockTarget = 20;
    } else if (btn_Rotation == -1.0f) {
        drift = moveTowards(drift, -20, 70 * h);
        lockTarget = -20;
    } else {
        drift = moveTowards(drift, 0, 100 * h);
        CoeffZ = moveTowards(CoeffZ, refCoeffZ_Max, 10 * h);
        if (Once && objSkid_Sound && std::fabs(lv.z) > 0.4f) {
            objSkid_Sound->mute = true;
            Once = false;
        }
    }
    if (lockTarget != 0 && drift == lockTarget) {
        CoeffZ = moveTowards(CoeffZ, refCoeffZ_Min, 40 * h);
        if (!step.cpu && objSkid_Sound) {
            if (std::fabs(lv.z) > 0.4f) {
                if (!Once) {
                    objSkid_Sound->mute = false;
                    Once = true;
                }
            } else if (Once) {
                objSkid_Sound->mute = true;
                Once = false;
            }
        }
    }
}

// The front wheels turn with the steering command.
void CarController::steerFrontWheels(float h) {
    float& steer = tmpAngle[1];
    steer = moveTowards(steer, btn_Rotation > 0 ? 20.0f : (btn_Rotation < 0 ? -20.0f : 0.0f), 100 * h);
    if (steer != applied_.steer || applied_.steerRotation == Quat(0, 0, 0, 0)) {
        applied_.steer = steer;
        applied_.steerRotation = quatFromEuler(Vec3(0, steer, 0));
    }
    for (std::size_t i = 0; i < 2 && i < Wheel_X_Rotate.size(); ++i)
        if (Wheel_X_Rotate[i]) Wheel_X_Rotate[i]->transform().setLocalRotation(applied_.steerRotation);
}

// Engine pitch: revs with the throttle on the grid, with the speed in the race.
void CarController::tuneEngine(const DriveStep& step) {
    if (!audio_) return;
    const float topSpeed = step.topSpeed;
    float target = 0.5f;
    if (b_CountdownActivate) {
        if (Input_Acceleration >= 0) target = Input_Acceleration * MaxAudioPitch * MaxSpeed / topSpeed + 0.5f;
    } else {
        target = step.speed * MaxAudioPitch / topSpeed + 0.5f;
    }
    audio_->pitch = moveTowards(audio_->pitch, target, step.h);
}

// Forwards or backwards: the direction that flips the steering. Returns the steering boost: 1,
// or more while braking or reversing.
float CarController::chooseDirection(const DriveStep& step) {
    const float h = step.h;
    float boost = 1;
    if (Input_Acceleration > 0 || (Input_Acceleration == 0 && withinRightAngle(step.v, step.self.forward()))) {
        DirBackward_ = moveTowards(DirBackward_, 1, 7 * h);
    } else {
        DirBackward_ = moveTowards(DirBackward_, -1, 3 * h);
        boost = lerp01(1, 7, 4 * h);
    }
    return boost;
}

// A rolling car has its whole centre of mass, builds up its steering and spins its wheels; an
// almost still one has its centre of mass moved to the middle and loses its steering.
void CarController::rollOrHold(DriveStep& step) {
    Rigidbody& body = step.body;
    const Vec3 lv = step.lv;
    const float h = step.h;
    const Vec3 centre = std::fabs(lv.z) < 0.4f ? Vec3(com.x, com.y, 0) : com;
    if (body.centerOfMass() != centre) {
        body.setCenterOfMass(centre);
        step.forgetRotation();
    }
    if (std::fabs(lv.z) < 0.4f) {
        tmprotate = moveTowards(tmprotate, 0, 4 * h);
    } else {
        tmprotate = moveTowards(tmprotate, 1, 4 * h);
        spinWheels(lv.z, h);
    }
}

// The visible wheels spin with the forward speed: 0 and 2 forwards about their own x axis,
// 1 and 3 mirrored.
void CarController::spinWheels(float forwardSpeed, float h) {
    const float spin = 1000 * h * forwardSpeed;
    const Quat forwards = glm::angleAxis(glm::radians(spin), kRight);
    const Quat mirrored(forwards.w, -forwards.x, -forwards.y, -forwards.z);  // the same turn backwards
    for (std::size_t i = 0; i < Wheel_Z_Rotate.size() && i < 4; ++i)
        if (Wheel_Z_Rotate[i]) {
            Transform& wheel = Wheel_Z_Rotate[i]->transform();
            wheel.setLocalRotation(wheel.localRotation() * (i % 2 == 0 ? forwards : mirrored));
        }
}

// Turning: the steering, scaled by direction, boost and authority, and the turn off a wall.
void CarController::turnBody(DriveStep& step, float boost) {
    if (!b_IsMine) return;
    const float h = step.h;
    const Vec3 lv = step.lv;
    const float airborne = NumberOfWheelThatTouchGround > 0 ? 1.0f : (step.cpu ? 0.7f : 1.0f);
    Quat rotation = step.bodyRotation();
    bool turned = false;
    if (std::fabs(lv.z) > 0.1f && !b_CountdownActivate && btn_Rotation != 0) {
        Quat turn = quatFromEuler(eulerAngleVelocity * boost * tmprotate * h * btn_Rotation * DirBackward_ * airborne);
        if (!step.cpu) turn = holdDriftAngle(step, rotation, turn);
        rotation = rotation * turn;
        turned = true;
    }
    if (offsetRotationWall != 0) {
        rotation = rotation * quatFromEuler(eulerAngleVelocity * offsetRotationWall);
        turned = true;
    }
    if (turned) step.body.moveRotation(rotation);
}

// The part of this step's turn that keeps the slip angle within kMaxDriftAngle while the car
// rolls forwards: a turn that opens the slide past it is cut short; one that closes it stays.
Quat CarController::holdDriftAngle(DriveStep& step, Quat rotation, Quat turn) const {
    const Vec3 v = step.v;
    if (step.lv.z < kDriftSpeed) return turn;
    const float before = slipAngle(rotation * kForward, v);
    const float after = slipAngle(rotation * turn * kForward, v);
    if (after <= kMaxDriftAngle || after <= before) return turn;
    const float room = std::max(0.0f, kMaxDriftAngle - before);
    return glm::slerp(Quat(1, 0, 0, 0), turn, room / (after - before));
}

// A car stuck for three seconds (a CPU car on its wheels too, a player's only with none on the
// ground) is respawned.
void CarController::countStuckTime(const DriveStep& step, float nowSpeed) {
    // A CPU car that holds back at the start to leave a player's car room is waiting, not
    // stuck: respawning it would take it off the grid while the player still stands there.
    const bool waiting = step.cpu && carAI && carAI->enabled() && carAI->keepsRoomAtTheStart();
    const bool stuck = nowSpeed < 0.1f && !waiting && (step.cpu || NumberOfWheelThatTouchGround == 0);
    if (stuck && timerBeforeRespawn < 3) {
        timerBeforeRespawn = moveTowards(timerBeforeRespawn, 3, step.h);
        if (timerBeforeRespawn == 3) RespawnTheCar();
    } else {
        timerBeforeRespawn = 0;
    }
}

}  // namespace tarmac
