#pragma once
// Offers the CPU drivers' components to the data loader by class name.
namespace tarmac {

class ComponentRegistry;

void registerAiComponents(ComponentRegistry& registry);

}  // namespace tarmac
