#pragma once
// Offers the input layer's component classes to the data files.
namespace tarmac {

class ComponentRegistry;

void registerGameInputComponents(ComponentRegistry& registry);

}  // namespace tarmac
