/*
 * Looks up player 1's car, its path target and its stored desktop keys, then measures the signed
 * angle a driver steers by. The angle dereferences both car and target, so it may be asked for
 * only while seated() is true.
 */
#include "whole_race/player_one_at_the_keys.hpp"

#include <cmath>

#include "input/binding_model.hpp"
#include "input/default_bindings.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::whole_race_test {

bool PlayerOneAtTheKeys::takeTheWheel(const Component& from) {
    auto* gm = Game_Manager::instance.get();
    const auto* store = from.engine().service<SettingsStore>();
    if (!gm || !gm->b_initDone || gm->list_Cars.empty() || !store) return false;
    car = gm->list_Cars[0];
    target = from.scene().find("P1_Target");
    throttle = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Acceleration);
    left = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Left);
    right = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Right);
    return seated();
}

float PlayerOneAtTheKeys::targetAngleDegrees() const {
    const Vec3 local = car->transform().inverseTransformPoint(target->transform().position());
    // Sideways over forward in the car's own axes: local (1, 0, 1) gives 45 degrees, (-1, 0, 1)
    // gives -45.
    return glm::degrees(std::atan2(local.x, local.z));
}

}  // namespace tarmac::whole_race_test
