#pragma once
// Track files as scenes. The scene list's entries {"generator": "track", "source": ...} are
// built from their track file; a track file from anywhere (a designer's own, raced with
// `tarmac race --track-file`) is built the same way, with the same checks.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "track/track_scene.hpp"

namespace tarmac {
class AssetLibrary;
class Log;
class SceneGenerators;
class SceneList;
}  // namespace tarmac

namespace tarmac::track {

// Offers the builder to the scene list as the generator of kind "track". `minGridSlots` widens
// every track's grid (start positions and path targets) to at least that many cars, for races
// with more cars than the track file plans.
void installTrackGenerator(SceneGenerators& generators, AssetLibrary& assets, int minGridSlots = 0);

// The scenes of a scene list that the track generator builds, in the list's order.
std::vector<std::string> trackScenes(const SceneList& list);

// Reads the track file at `path`, adds the meshes of its scene to `assets` and gives the scene
// document ({"objects": [...]}). Problems are logged, one line each naming `label` (the path
// as the user gave it, say); nothing when the file is not a usable track.
std::optional<nlohmann::json> buildTrackSceneFile(const std::filesystem::path& path, std::string_view label,
                                                  AssetLibrary& assets, Log& log,
                                                  const TrackSceneOptions& options = {});

}  // namespace tarmac::track
