#pragma once
// The math of a closed waypoint route: the polyline through the waypoints and back to the
// first one, measured once, then sampled by distance (linearly or along a Catmull-Rom spline).
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace tarmac {

struct RoutePoint {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f};  // unit length, or zero where the route does not move
};

class RoutePath {
public:
    // Distance ahead of a point at which its direction is measured.
    static constexpr float kDirectionLookAhead = 0.1f;

    // Replaces the route and measures it. Waypoints with a non-finite coordinate are left out;
    // returns false when that happened.
    bool setWaypoints(std::vector<glm::vec3> points, bool smooth);

    const std::vector<glm::vec3>& waypoints() const { return points_; }
    bool smooth() const { return smooth_; }

    // Length of the closed polyline; 0 for fewer than two distinct waypoints.
    float Length() const { return length_; }

    // Point at `dist` along the route, any dist wrapped into [0, Length); a non-finite dist
    // reads as 0. Position and direction of an empty route are zero. Does not allocate.
    RoutePoint GetRoutePoint(float dist) const;
    // Position part of GetRoutePoint.
    glm::vec3 Position(float dist) const;

private:
    float wrap(float dist) const;
    bool hasExtent() const { return length_ > 0.0f; }
    // Index of the segment (from waypoint i to i + 1) holding the wrapped distance d.
    std::size_t segmentAt(float d) const;
    // Same, for a d known to lie at or a little beyond segment `from` (or wrapped past the end).
    std::size_t segmentAfter(std::size_t from, float d) const;
    // Position at the wrapped distance d inside segment i.
    glm::vec3 positionIn(std::size_t i, float d) const;
    // Waypoint i with the index wrapped once; i < 2 * count (a subtraction is cheaper than %).
    const glm::vec3& waypoint(std::size_t i) const {
        return points_[i < points_.size() ? i : i - points_.size()];
    }

    std::vector<glm::vec3> points_;
    // distances_[i] = distance from waypoint 0 to waypoint i along the polyline;
    // the last entry closes the loop and equals length_.
    std::vector<float> distances_;
    float length_ = 0.0f;
    bool smooth_ = false;
};

}  // namespace tarmac
