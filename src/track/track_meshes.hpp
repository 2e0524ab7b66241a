#pragma once
// The visible and solid surfaces of a track: road pieces per surface, kerbs, run-off strips
// beside open edges, walls beside closed ones, and the ground under everything.
#include <string>
#include <vector>

#include "platform/render/mesh.hpp"
#include "track/track_geometry.hpp"

namespace tarmac::track {

struct SurfacePiece {
    std::string surface;  // "Asphalt", "Grass", ... (the collider's tag)
    render::Mesh mesh;
};

struct TrackMeshes {
    std::vector<SurfacePiece> road;    // the driving surface, one piece per run of one surface
    std::vector<SurfacePiece> runoff;  // grass or sand strips beside open edges
    render::Mesh kerbs;                // visual only
    render::Mesh walls;                // tagged "Wall" as colliders
    render::Mesh ground;               // a wide field under the track
    // Visual only: the slopes below drops and the rock faces above cliffs, and the decks and
    // pillars of raised stretches. Empty on a track without them.
    render::Mesh banks;
    render::Mesh supports;
    float groundHeight = 0;
    Vec3 boundsMin{0}, boundsMax{0};   // of the road and run-off
};

inline constexpr float kKerbWidth = 0.15f;
inline constexpr float kRunoffWidth = 2.0f;
inline constexpr float kWallHeight = 0.3f;
inline constexpr float kWallThickness = 0.12f;
// Metres between the field under the track and the track's lowest point.
inline constexpr float kGroundDrop = 0.1f;
// The slope below a drop falls this many metres outwards for each metre down; a cliff rises
// this high over this run beyond its barrier.
inline constexpr float kDropRunPerMetre = 0.6f;
inline constexpr float kCliffHeight = 2.5f;
inline constexpr float kCliffRun = 1.2f;
// The deck of a raised stretch is this thick; its pillars stand about this far apart.
inline constexpr float kDeckThickness = 0.15f;
inline constexpr float kPillarSpacing = 3.0f;
inline constexpr float kPillarSize = 0.2f;

Color surfaceColor(const std::string& surface);

// Closed walls for the picture. The colliders need only the face towards the road: a mesh is
// solid from both sides, and the cars are tested against a third of the triangles; nor do they
// need the visual-only banks and supports.
enum class WallFaces { Closed, RoadSide };

TrackMeshes buildTrackMeshes(const TrackDescription& track, const Centerline& line, WallFaces walls = WallFaces::Closed);

}  // namespace tarmac::track
