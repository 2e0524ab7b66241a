/*
 * Adds up step times and has the car check its surface once interval is reached, then counts from
 * zero again.
 */
#include "vehicle/surface_probe.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void SurfaceProbe::FixedUpdate() {
    sinceLastCheck_ += time().deltaTime;
    if (sinceLastCheck_ < interval) return;
    sinceLastCheck_ = 0;
    if (auto* car = get<CarController>()) car->CheckSurface();
}

}  // namespace tarmac
