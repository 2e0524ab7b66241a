#include "platform/core/route.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace tarmac {
namespace {

bool isFinite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Uniform Catmull-Rom between p1 (s = 0) and p2 (s = 1).
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
}

}  // namespace

bool RoutePath::setWaypoints(std::vector<glm::vec3> points, bool smooth) {
    const std::size_t given = points.size();
    std::erase_if(points, [](const glm::vec3& p) { return !isFinite(p); });
    points_ = std::move(points);
    smooth_ = smooth;

    distances_.assign(points_.size() + 1, 0.0f);
    // Summed in double so that long routes do not drift; stored as float like every game value.
    double total = 0.0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        distances_[i] = static_cast<float>(total);
        total += glm::distance(points_[i], waypoint(i + 1));
    }
    length_ = static_cast<float>(total);
    distances_.back() = length_;
    return points_.size() == given;
}

float RoutePath::wrap(float dist) const {
    if (!std::isfinite(dist) || !hasExtent()) return 0.0f;
    if (dist >= 0.0f && dist < length_) return dist;  // the usual case skips the slow fmod
    float d = std::fmod(dist, length_);
    if (d < 0.0f) d += length_;
    // A tiny negative remainder plus the length can round up to the length itself.
    return d < length_ ? d : 0.0f;
}

std::size_t RoutePath::segmentAt(float d) const {
    // Last waypoint at or before d, found without data-dependent branches (the distances a
    // frame asks for are unpredictable). Waypoints at the same distance (a zero-length segment)
    // are passed over together, so the segment found always has a positive length, and
    // d < length_ keeps it below the closing entry.
    std::size_t lo = 0;
    std::size_t count = distances_.size();
    while (count > 1) {
        const std::size_t half = count / 2;
        lo = distances_[lo + half] <= d ? lo + half : lo;
        count -= half;
    }
    return lo;
}

std::size_t RoutePath::segmentAfter(std::size_t from, float d) const {
    // A point a little ahead is nearly always in the same or the next segment.
    constexpr int kShortWalk = 4;
    if (d < distances_[from]) return segmentAt(d);  // wrapped past the end
    for (int step = 0; step < kShortWalk; ++step) {
        if (d < distances_[from + 1]) return from;
        ++from;
    }
    return segmentAt(d);
}

glm::vec3 RoutePath::positionIn(std::size_t i, float d) const {
    const float start = distances_[i];
    const float span = distances_[i + 1] - start;
    const float s = span > 0.0f ? std::clamp((d - start) / span, 0.0f, 1.0f) : 0.0f;

    const glm::vec3& a = points_[i];
    const glm::vec3& b = waypoint(i + 1);
    if (!smooth_) return a + (b - a) * s;
    return catmullRom(waypoint(i + points_.size() - 1), a, b, waypoint(i + 2), s);
}

glm::vec3 RoutePath::Position(float dist) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (!hasExtent()) return points_.front();
    const float d = wrap(dist);
    return positionIn(segmentAt(d), d);
}

RoutePoint RoutePath::GetRoutePoint(float dist) const {
    RoutePoint point;
    if (points_.empty()) return point;
    if (!hasExtent()) {
        point.position = points_.front();
        return point;
    }
    const float d = wrap(dist);
    const std::size_t i = segmentAt(d);
    point.position = positionIn(i, d);
    const float dAhead = wrap(d + kDirectionLookAhead);
    const glm::vec3 delta = positionIn(segmentAfter(i, dAhead), dAhead) - point.position;
    const float len = glm::length(delta);
    if (len > 0.0f && std::isfinite(len)) point.direction = delta / len;
    return point;
}

}  // namespace tarmac
