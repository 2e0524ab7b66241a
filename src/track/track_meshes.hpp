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
    float groundHeight = 0;
    Vec3 boundsMin{0}, boundsMax{0};   // of the road and run-off
};

inline constexpr float kKerbWidth = 0.15f;
inline constexpr float kRunoffWidth = 2.0f;
inline constexpr float kWallHeight = 0.3f;
inline constexpr float kWallThickness = 0.12f;
// Metres between the field under the track and the track's lowest point.
inline constexpr float kGroundDrop = 0.1f;

Color surfaceColor(const std::string& surface);

// Closed walls for the picture. The colliders need only the face towards the road: a mesh is
// solid from both sides, and the cars are tested against a third of the triangles.
enum class WallFaces { Closed, RoadSide };

TrackMeshes buildTrackMeshes(const TrackDescription& track, const Centerline& line, WallFaces walls = WallFaces::Closed);

}  // namespace tarmac::track
