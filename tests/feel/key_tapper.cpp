/*
 * Tries each frame to take the wheel, then holds the throttle and steers by timed taps. A tap runs
 * its full time even if the target crosses the nose meanwhile, and the next direction is chosen a
 * frame after release.
 */
#include "feel/key_tapper.hpp"

#include <cmath>

#include "platform/core/core.hpp"
#include "platform/input/scripted_input.hpp"

namespace tarmac::whole_race_test {

void KeyTapper::Update() {
    if (!keys) return;
    if (!driving()) {
        if (!player_.takeTheWheel(*this)) return;
        keys->press(player_.throttle);
    }
    if (held_) {
        tapLeft_ -= time().deltaTime;
        if (tapLeft_ > 0) return;
        keys->release(*held_);  // the key comes up for at least a frame between taps
        held_ = nullptr;
        return;
    }
    const float angle = player_.targetAngleDegrees();
    if (std::fabs(angle) <= deadZoneDegrees) return;
    held_ = angle > 0 ? &player_.right : &player_.left;
    keys->press(*held_);
    tapLeft_ = tapSeconds;
    ++taps;
}

}  // namespace tarmac::whole_race_test
