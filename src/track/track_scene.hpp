#pragma once
// Turns a track description into a whole track scene: the scene document the data layer
// builds, plus the generated meshes it names as assets.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/physics/triangle_mesh.hpp"
#include "platform/render/mesh.hpp"
#include "track/track_description.hpp"

namespace tarmac::track {

struct TrackSceneOptions {
    // Template with the race's own objects (session manager, pages, cameras...), instanced
    // into every track scene; empty: none.
    std::string kitTemplate = "RaceKit";
    // Start positions and path targets for at least this many cars, for races with more cars
    // than the track plans (at least 4 are always laid out).
    int minGridSlots = 0;
};

struct BuiltTrack {
    nlohmann::json scene;  // {"objects": [...]}
    std::vector<std::pair<std::string, std::shared_ptr<const render::Mesh>>> meshes;
    std::vector<std::pair<std::string, std::shared_ptr<const TriangleMesh>>> collisionMeshes;
    float lapLength = 0;
};

// Layers and tags the scene uses.
inline constexpr int kWallLayer = 16;
// Trigger volumes (start line, respawn zones) sit on the layer that the cars' rays leave out.
inline constexpr int kTriggerLayer = 2;
// Solid surfaces are cut into pieces about this long, so a ray or a car body meets only the
// pieces near it instead of the whole lap.
inline constexpr float kColliderPieceLength = 8.0f;
// The solid surfaces follow the centre line sampled this coarsely (the drawn ones every
// 0.25 m): a car's body and rays then meet a quarter of the triangles, and in the tightest
// bends the two differ by about 2 cm.
inline constexpr float kColliderSpacing = 1.0f;
inline constexpr const char* kRespawnZoneTag = "RespawnZone";
inline constexpr const char* kCheckpointTag = "Checkpoint";
// Metres between the start of the route and the start line.
inline constexpr float kRouteLead = 0.6f;
// No checkpoint lies within this distance across the ground of a pass over or under it.
inline constexpr float kPassSeparation = 10.0f;

BuiltTrack buildTrackScene(const TrackDescription& track, const TrackSceneOptions& options = {});

}  // namespace tarmac::track
