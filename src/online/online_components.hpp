#pragma once
// Offers the online game's components to the data loader by class name.
namespace tarmac {

class ComponentRegistry;

void registerOnlineComponents(ComponentRegistry& registry);

}  // namespace tarmac
