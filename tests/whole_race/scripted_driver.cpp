/*
 * Plays player 1 by pressing keys on the scripted input device. Update retries takeTheWheel until
 * both the car and its target are found, then turns the target's bearing into a left key, a right
 * key or neither. The throttle is pressed once, at takeover, and is not released here.
 */
#include "whole_race/scripted_driver.hpp"

#include <cmath>

#include "input/binding_model.hpp"
#include "input/default_bindings.hpp"
#include "platform/core/core.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::whole_race_test {

void ScriptedDriver::takeTheWheel() {
    auto* gm = Game_Manager::instance.get();
    const auto* store = engine().service<SettingsStore>();
    // Returning early leaves the refs unset, so the next Update tries again.
    if (!gm || !gm->b_initDone || gm->list_Cars.empty() || !store) return;
    car_ = gm->list_Cars[0];
    target_ = scene().find("P1_Target");
    // The keys player 1 is bound to, as stored when the scene started.
    throttle_ = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Acceleration);
    left_ = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Left);
    right_ = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Right);
    if (keys && driving()) keys->press(throttle_);
}

void ScriptedDriver::Update() {
    if (!keys) return;
    if (!driving()) takeTheWheel();
    if (!driving()) return;
    // In the car's frame, x = 1 and z = 10 give about 5.7 degrees, past the default 3, so right is
    // pressed.
    const Vec3 local = car_->transform().inverseTransformPoint(target_->transform().position());
    const float angle = glm::degrees(std::atan2(local.x, local.z));  // positive: the target is on the right
    const bool right = angle > deadZoneDegrees;
    const bool left = angle < -deadZoneDegrees;
    if (right) keys->press(right_);
    else keys->release(right_);
    if (left) keys->press(left_);
    else keys->release(left_);
    if (left || right) ++steeringFrames;
}

}  // namespace tarmac::whole_race_test
