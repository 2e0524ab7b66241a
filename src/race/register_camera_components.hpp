#pragma once
// The follow camera and the speed read-out, offered to the data loader by name.
namespace tarmac {

class ComponentRegistry;

void registerCameraComponents(ComponentRegistry& registry);

}  // namespace tarmac
