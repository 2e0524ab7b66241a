#pragma once
// The shape of a track: its centre line sampled along a closed Catmull-Rom spline through the
// control points, with a frame (tangent, right, up) per sample. The checks of the shape are in
// track_checks.hpp.
#include <string>
#include <vector>

#include "track/track_description.hpp"

namespace tarmac::track {

struct TrackSample {
    Vec3 position{0};
    Vec3 tangent{0, 0, 1};  // unit, along the driving direction
    Vec3 right{1, 0, 0};    // unit, across the road, banked
    Vec3 up{0, 1, 0};       // unit, road normal
    float width = 2.5f;
    float distance = 0;  // from the first control point, along the samples
    int point = 0;       // control point at the start of this sample's span
};

struct Centerline {
    std::vector<TrackSample> samples;  // closed: the last sample joins the first
    float length = 0;
};

// Samples the closed spline about every `spacing` metres.
Centerline sampleCenterline(const TrackDescription& track, float spacing = 0.25f);

// Point on the spline through control points at parameter u (integer part: span index).
Vec3 splinePoint(const std::vector<ControlPoint>& points, float u);

// Sample nearest to a distance along the line (wrapped).
const TrackSample& sampleAt(const Centerline& line, float distance);

}  // namespace tarmac::track
