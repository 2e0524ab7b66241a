/*
 * Feeds the route with world positions from the waypoint list, skipping unset references; the
 * object's children are used only when the list itself has no entries.
 */
#include "platform/core/waypoint_circuit.hpp"

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

void WaypointCircuit::CachePositions() {
    std::vector<Vec3> points;
    if (!waypoints.empty()) {
        for (const auto& w : waypoints)
            if (w) points.push_back(w->transform().position());
    } else {
        for (const auto& child : object().children()) points.push_back(child->transform().position());
    }
    path_.setWaypoints(std::move(points), smoothRoute);
}

}  // namespace tarmac
