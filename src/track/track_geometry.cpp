/*
 * Turns a ring of control points into an ordered loop of road samples and looks samples up by
 * distance. Sampling takes one span at a time, getting position and direction from the same four
 * neighbouring points and building the banked frame from them. A second pass then adds up the
 * distances, and the lookup's binary search relies on their ascending order.
 */
#include "track/track_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::track {
namespace {

// More samples than a span of the longest route allowed needs at any spacing used.
constexpr int kMaxSpanSteps = 1 << 16;

// The second modulo wraps negative indices too: with 5 points, -1 gives -1, then 4. The list must
// not be empty.
const ControlPoint& at(const std::vector<ControlPoint>& p, int i) {
    const int n = static_cast<int>(p.size());
    return p[((i % n) + n) % n];
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the curve between.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Derivative of catmullRom by t, so its length varies and callers must normalise it.
Vec3 catmullRomTangent(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t2);
}

}  // namespace

Vec3 splinePoint(const std::vector<ControlPoint>& p, float u) {
    const int i = static_cast<int>(std::floor(u));
    const float t = u - static_cast<float>(i);
    return catmullRom(at(p, i - 1).position, at(p, i).position, at(p, i + 1).position, at(p, i + 2).position, t);
}

Centerline sampleCenterline(const TrackDescription& track, float spacing) {
    Centerline line;
    const auto& p = track.points;
    const int n = static_cast<int>(p.size());
    if (n < 2 || spacing <= 0) return line;
    for (int i = 0; i < n; ++i) {
        const Vec3 p0 = at(p, i - 1).position, p1 = at(p, i).position, p2 = at(p, i + 1).position,
                   p3 = at(p, i + 2).position;
        // Steps by the chord; the spline is close enough to it for an even spread. The reader
        // bounds the route; the cap keeps the conversion defined for any other description.
        const float chordSteps = std::ceil(glm::length(p2 - p1) / spacing);
        // At least one step, so coincident points still yield a sample. A 1.1 m chord at 0.25 m
        // spacing gives 4.4, rounded up to 5 steps.
        const int steps = chordSteps < static_cast<float>(kMaxSpanSteps) ? std::max(1, static_cast<int>(chordSteps)) : kMaxSpanSteps;
        // Stops short of t = 1, which is the next span's first sample.
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            TrackSample sample;
            sample.position = catmullRom(p0, p1, p2, p3, t);
            Vec3 tangent = catmullRomTangent(p0, p1, p2, p3, t);
            if (glm::dot(tangent, tangent) < 1e-10f) tangent = p2 - p1;
            sample.tangent = glm::normalize(tangent);
            sample.width = glm::mix(at(p, i).width, at(p, i + 1).width, t);
            const float bank = glm::radians(glm::mix(at(p, i).bank, at(p, i + 1).bank, t));
            Vec3 flatRight = glm::cross(kUp, sample.tangent);
            // A vertical tangent is parallel to kUp, leaving no cross product to normalise.
            if (glm::dot(flatRight, flatRight) < 1e-10f) flatRight = kRight;
            flatRight = glm::normalize(flatRight);
            // Positive bank lifts the left edge: roll the right vector down about the tangent.
            sample.right = glm::normalize(glm::angleAxis(-bank, sample.tangent) * flatRight);
            sample.up = glm::normalize(glm::cross(sample.tangent, sample.right));
            sample.point = i;
            line.samples.push_back(sample);
        }
    }
    float d = 0;
    for (std::size_t k = 0; k < line.samples.size(); ++k) {
        line.samples[k].distance = d;
        const auto& next = line.samples[(k + 1) % line.samples.size()];
        d += glm::length(next.position - line.samples[k].position);
    }
    // Includes the closing segment from the last sample back to the first.
    line.length = d;
    return line;
}

// Returns the last sample at or before the wrapped distance. With samples at 0, 0.25 and 0.5 and
// length 0.75, -0.1 wraps to 0.65 and finds 0.5. The line needs samples and a positive length, and
// must outlive the reference.
const TrackSample& sampleAt(const Centerline& line, float distance) {
    float d = std::fmod(distance, line.length);
    if (d < 0) d += line.length;
    auto it = std::upper_bound(line.samples.begin(), line.samples.end(), d,
                               [](float v, const TrackSample& s) { return v < s.distance; });
    return it == line.samples.begin() ? line.samples.front() : *(it - 1);
}

}  // namespace tarmac::track
