#include "feel/key_tapper.hpp"

#include <cmath>

#include "input/binding_model.hpp"
#include "input/default_bindings.hpp"
#include "platform/core/core.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::whole_race_test {

void KeyTapper::takeTheWheel() {
    auto* gm = Game_Manager::instance.get();
    const auto* store = engine().service<SettingsStore>();
    if (!gm || !gm->b_initDone || gm->list_Cars.empty() || !store) return;
    car_ = gm->list_Cars[0];
    target_ = scene().find("P1_Target");
    throttle_ = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Acceleration);
    left_ = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Left);
    right_ = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Right);
    if (keys && driving()) keys->press(throttle_);
}

void KeyTapper::Update() {
    if (!keys) return;
    if (!driving()) takeTheWheel();
    if (!driving()) return;
    if (held_) {
        tapLeft_ -= time().deltaTime;
        if (tapLeft_ > 0) return;
        keys->release(*held_);  // the key comes up for at least a frame between taps
        held_ = nullptr;
        return;
    }
    const Vec3 local = car_->transform().inverseTransformPoint(target_->transform().position());
    const float angle = glm::degrees(std::atan2(local.x, local.z));  // positive: the target is on the right
    if (std::fabs(angle) <= deadZoneDegrees) return;
    held_ = angle > 0 ? &right_ : &left_;
    keys->press(*held_);
    tapLeft_ = tapSeconds;
    ++taps;
}

}  // namespace tarmac::whole_race_test
