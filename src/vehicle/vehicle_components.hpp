#pragma once
// Offers the vehicle's components to the data loader by class name.
namespace tarmac {

class ComponentRegistry;

void registerVehicleComponents(ComponentRegistry& registry);

}  // namespace tarmac
