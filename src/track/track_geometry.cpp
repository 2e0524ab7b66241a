/*
 * Samples the closed spline through the control points and checks the resulting road for shapes
 * that cannot be driven or built. sampleCenterline walks the loop once to place samples with their
 * direction, width and banking, then again to give each its distance. sampleAt looks samples up by
 * that distance, and checkGeometry runs on a sampling of its own.
 */
#include "track/track_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::track {
namespace {

// Wraps any index round the loop. The second modulo handles negatives: with 8 points, -1 % 8 is
// -1, and (-1 + 8) % 8 is 7. The list must not be empty.
const ControlPoint& at(const std::vector<ControlPoint>& p, int i) {
    const int n = static_cast<int>(p.size());
    return p[((i % n) + n) % n];
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the curve between them, so the road
// passes through its control points.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// The derivative of catmullRom by t, not normalised.
Vec3 catmullRomTangent(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t2);
}

// Works in the ground plane and ignores height. Each segment must have the ends of the other on
// opposite sides, which shows as cross products of differing sign.
bool segmentsCross2d(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    auto cross = [](float ax, float az, float bx, float bz) { return ax * bz - az * bx; };
    const float d1 = cross(b.x - a.x, b.z - a.z, c.x - a.x, c.z - a.z);
    const float d2 = cross(b.x - a.x, b.z - a.z, d.x - a.x, d.z - a.z);
    const float d3 = cross(d.x - c.x, d.z - c.z, a.x - c.x, a.z - c.z);
    const float d4 = cross(d.x - c.x, d.z - c.z, b.x - c.x, b.z - c.z);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

std::string pointLabel(int i) { return "point " + std::to_string(i); }

}  // namespace

Vec3 splinePoint(const std::vector<ControlPoint>& p, float u) {
    // The whole part of u picks the segment and the rest the place on it: 2.25 is a quarter of the
    // way from point 2 to 3. Since floor rounds down, -0.25 gives t = 0.75 on the closing segment.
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
        // Steps by the chord; the spline is close enough to it for an even spread.
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(p2 - p1) / spacing)));
        // A chord of 1 m at spacing 0.4 gives 3 steps, at t = 0, 1/3 and 2/3. The end at t = 1 is
        // left to the next segment, so no position is sampled twice at a joint.
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            TrackSample sample;
            sample.position = catmullRom(p0, p1, p2, p3, t);
            Vec3 tangent = catmullRomTangent(p0, p1, p2, p3, t);
            if (glm::dot(tangent, tangent) < 1e-10f) tangent = p2 - p1;
            sample.tangent = glm::normalize(tangent);
            sample.width = glm::mix(at(p, i).width, at(p, i + 1).width, t);
            const float bank = glm::radians(glm::mix(at(p, i).bank, at(p, i + 1).bank, t));
            // A vertical tangent is parallel to kUp and gives a zero cross product, which cannot
            // be normalised.
            Vec3 flatRight = glm::cross(kUp, sample.tangent);
            if (glm::dot(flatRight, flatRight) < 1e-10f) flatRight = kRight;
            flatRight = glm::normalize(flatRight);
            // Positive bank lifts the left edge: roll the right vector down about the tangent.
            sample.right = glm::normalize(glm::angleAxis(-bank, sample.tangent) * flatRight);
            sample.up = glm::normalize(glm::cross(sample.tangent, sample.right));
            sample.point = i;
            line.samples.push_back(sample);
        }
    }
    // The last step measures from the final sample back to the first, so length covers the full
    // loop and is greater than the last sample's distance.
    float d = 0;
    for (std::size_t k = 0; k < line.samples.size(); ++k) {
        line.samples[k].distance = d;
        const auto& next = line.samples[(k + 1) % line.samples.size()];
        d += glm::length(next.position - line.samples[k].position);
    }
    line.length = d;
    return line;
}

// Returns the last sample at or before the distance, without blending: with samples at 0, 0.4 and
// 0.8, 0.5 gives the one at 0.4. Distances wrap, so -5 on a 100 m loop means 95. The line must
// have samples and a length above zero.
const TrackSample& sampleAt(const Centerline& line, float distance) {
    float d = std::fmod(distance, line.length);
    if (d < 0) d += line.length;
    auto it = std::upper_bound(line.samples.begin(), line.samples.end(), d,
                               [](float v, const TrackSample& s) { return v < s.distance; });
    return it == line.samples.begin() ? line.samples.front() : *(it - 1);
}

std::vector<std::string> checkGeometry(const TrackDescription& track, const std::string& fileName) {
    std::vector<std::string> errors;
    const Centerline line = sampleCenterline(track, 0.4f);
    const auto& s = line.samples;
    const std::size_t n = s.size();
    if (n < 3) return errors;

    // Bends tighter than half the road width fold the inner edge over itself.
    std::vector<bool> reported(track.points.size(), false);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& a = s[(k + n - 1) % n];
        const auto& b = s[k];
        const auto& c = s[(k + 1) % n];
        // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN,
        // hence the clamp.
        const float turn = std::acos(std::clamp(glm::dot(a.tangent, c.tangent), -1.0f, 1.0f));
        const float run = glm::length(c.position - a.position);
        if (turn < 1e-4f) continue;
        // Radius is arc length over angle, with the chord standing in for the arc. A run of 0.8 m
        // turning 0.8 radians gives 1 m, too tight for a 2.5 m road, which needs 1.25.
        const float radius = run / turn;
        if (radius < b.width * 0.5f && !reported[b.point]) {
            reported[b.point] = true;
            errors.push_back(fileName + ": " + pointLabel(b.point) + ": bend radius " +
                             std::to_string(static_cast<int>(radius)) + " m is too tight for a road " +
                             std::to_string(static_cast<int>(b.width)) + " m wide (needs at least half the width)");
        }
    }

    // Parts of the line that cross each other at about the same height (a bridge may pass over).
    constexpr float kClearance = 0.8f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 a = s[i].position, b = s[(i + 1) % n].position;
        // Starts at i + 2 because neighbouring segments share an end point.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours across the seam
            const Vec3 c = s[j].position, d = s[(j + 1) % n].position;
            // Half the difference of the sums is the difference of the mean heights: 0 against 1 m
            // exceeds the clearance and counts as a bridge.
            if (std::abs((a.y + b.y) - (c.y + d.y)) * 0.5f > kClearance) continue;
            if (segmentsCross2d(a, b, c, d)) {
                errors.push_back(fileName + ": " + pointLabel(s[i].point) + ": the road crosses itself near " +
                                 pointLabel(s[j].point));
                return errors;  // one crossing is enough to send the designer back
            }
        }
    }
    return errors;
}

}  // namespace tarmac::track
