#pragma once
// The compact description a designer writes for a track (content/tracks/*.json): a closed
// centre line of control points with height, width and banking, surfaces and sides per stretch,
// scenery and the look of the day. The builder turns it into a whole track scene.
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace tarmac::track {

// The world is at the scale of the cars, which are about a metre long and 0.5 m wide and reach
// about 4.5 m/s (the speed read-out shows 200 there): a road is a few car widths across.
inline constexpr float kMinWidth = 1.0f;
inline constexpr float kMaxWidth = 6.0f;
inline constexpr float kMaxBank = 30.0f;  // degrees either way
inline constexpr int kMinPoints = 4;
// Bounds that keep every track quick to check and build: the shipped laps are about 200 m
// long and lie within 50 m of the origin.
inline constexpr int kMaxPoints = 500;
inline constexpr float kMaxCoordinate = 1000.0f;    // metres from the origin, on each axis
inline constexpr float kMaxRouteLength = 2000.0f;   // metres through the control points
inline constexpr float kMinPointSpacing = 0.1f;     // metres between neighbouring control points
// Metres between two passes of the road, one over the other, that make a bridge.
inline constexpr float kBridgeClearance = 0.8f;

struct ControlPoint {
    Vec3 position{0};
    float width = 2.5f;  // road width in metres
    float bank = 0;     // roll of the road in degrees, positive lifts the left edge
};

// What borders the road on one side: a wall, an open run-off strip with a respawn fence
// beyond it, a barrier where the ground falls away below the road, or a barrier against a rock
// face that rises beside it.
enum class Side { Wall, Open, Drop, Cliff };

// A stretch of the route from control point `from` up to (not including) `to`, wrapping
// round the loop when to <= from.
struct Stretch {
    int from = 0;
    int to = 0;
    std::string surface = "Asphalt";
    Side left = Side::Wall;
    Side right = Side::Wall;
    // Carried on a deck with pillars down to the ground, as a bridge over another part of the
    // road or a viaduct.
    bool raised = false;
};

struct Scenery {
    int trees = 0;
    int stands = 0;
    bool gantry = true;
    unsigned seed = 1;
    int lamps = 0;  // lamp posts spread round the lap, alternating sides
};

struct Look {
    Color skyTop{0.30f, 0.52f, 0.86f, 1};
    Color skyHorizon{0.75f, 0.85f, 0.95f, 1};
    Color ground{0.30f, 0.55f, 0.25f, 1};
    Color sun{1.0f, 0.96f, 0.88f, 1};
    Vec3 sunDirection{-0.4f, -1.0f, 0.3f};
    Color ambient{0.45f, 0.45f, 0.5f, 1};
    float fogStart = 25;
    float fogEnd = 100;
};

struct TrackDescription {
    std::string name;
    int laps = 3;
    std::vector<ControlPoint> points;
    // Surface and sides of every stretch; points not covered are asphalt with walls.
    std::vector<Stretch> stretches;
    Scenery scenery;
    Look look;
    int checkpoints = 8;
    int gridSlots = 4;
    // Distance from the first control point to the start line, along the route.
    float startOffset = 0;
};

// Surface and sides in force at control point i.
const Stretch& stretchAt(const TrackDescription& track, int pointIndex);

}  // namespace tarmac::track
