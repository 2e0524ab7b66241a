#pragma once
// The closed waypoint route of a track (on "Track_Path"): the waypoint objects in order and
// the smoothing flag, measured once when the component wakes.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/route.hpp"

namespace tarmac {

class WaypointCircuit : public Component {
    TARMAC_COMPONENT(WaypointCircuit)
    // Waypoints in driving order. When the list is empty, the object's children serve, in order.
    std::vector<Ref<SceneObject>> waypoints;
    bool smoothRoute = true;

    static void describe(FieldList<WaypointCircuit>& f) {
        f.field<&WaypointCircuit::waypoints>("waypoints");
        f.field<&WaypointCircuit::smoothRoute>("smoothRoute");
    }

    void Awake() override { CachePositions(); }
    // Measures the route again from the waypoints' current positions.
    void CachePositions();

    // Number of waypoints the route was measured from.
    std::size_t waypointCount() const { return path_.waypoints().size(); }
    float Length() const { return path_.Length(); }
    RoutePoint GetRoutePoint(float dist) const { return path_.GetRoutePoint(dist); }
    const RoutePath& path() const { return path_; }

private:
    RoutePath path_;
};

}  // namespace tarmac
