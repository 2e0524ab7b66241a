#pragma once
// Offers every game module's component classes to the data files.
namespace tarmac {
class ComponentRegistry;
}

namespace tarmac::app {

void registerGameComponents(ComponentRegistry& registry);

}  // namespace tarmac::app
