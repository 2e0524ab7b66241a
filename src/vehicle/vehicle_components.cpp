/*
 * Adds the car and its helper components to the registry. A new component of this kind needs its
 * own line here; TuningReadout is added separately by registerTuningReadout.
 */
#include "vehicle/vehicle_components.hpp"

#include "platform/data/component_registry.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/impact.hpp"
#include "vehicle/kvr_skid.hpp"
#include "vehicle/slow_down_car.hpp"
#include "vehicle/surface_probe.hpp"
#include "vehicle/surface_manager.hpp"

namespace tarmac {

void registerVehicleComponents(ComponentRegistry& registry) {
    registry.add<CarController>();
    registry.add<SurfaceManager>();
    registry.add<SlowDownCar>();
    registry.add<SurfaceProbe>();
    registry.add<KVR_Skid>();
    registry.add<impact>();
}

}  // namespace tarmac
