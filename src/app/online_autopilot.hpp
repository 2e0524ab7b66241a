#pragma once
// --autopilot online: this computer's car is steered by its own CPU driver's logic while the
// driver stays switched off. Online a car counts as a CPU car exactly when its CPU driver is
// enabled (the discovery of the human cars and the finish announcements read that), so the
// car must stay a human car to the race: this component runs the disabled driver's first-frame
// set-up once the race is set up, and its physics step every step after, so the car is driven
// through the same command flags the driver would set.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {
class CarAI;
}

namespace tarmac::app {

class OnlineAutopilot : public Component {
    TARMAC_COMPONENT(OnlineAutopilot)

    void Update() override;
    void FixedUpdate() override;

    // The car this computer drives, once the race has handed it to the session.
    bool driving() const { return static_cast<bool>(driver_); }

private:
    Ref<CarAI> driver_;
};

}  // namespace tarmac::app
