/*
 * Adds the follow camera and speed read-out classes to the registry passed in.
 */
#include "race/register_camera_components.hpp"

#include "platform/data/component_registry.hpp"
#include "race/cam_follow.hpp"
#include "race/kmh.hpp"

namespace tarmac {

void registerCameraComponents(ComponentRegistry& registry) {
    registry.add<Cam_Follow>();
    registry.add<KMH>();
}

}  // namespace tarmac
