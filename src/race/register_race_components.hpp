#pragma once
// The race session's component classes, offered to the data loader by name.
namespace tarmac {

class ComponentRegistry;

void registerRaceComponents(ComponentRegistry& registry);

}  // namespace tarmac
