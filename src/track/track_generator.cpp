/*
 * Connects track files to the scene system: a registered callback loads a source file, builds its
 * scene, puts the meshes into the asset library and returns the scene document.
 */
#include "track/track_generator.hpp"

#include "platform/core/log.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/scene_generators.hpp"
#include "platform/data/scene_list.hpp"
#include "track/track_reader.hpp"

namespace tarmac::track {

void installTrackGenerator(SceneGenerators& generators, AssetLibrary& assets, int minGridSlots) {
    // The callback keeps a reference to assets, so the library must outlive every call of it;
    // minGridSlots is copied.
    generators.addGenerator("track", [&assets, minGridSlots](const std::filesystem::path& source, Log& log) {
        TrackSceneOptions options;
        options.minGridSlots = minGridSlots;
        // Named by its whole path: a designer's file may be anywhere.
        return buildTrackSceneFile(source, source.string(), assets, log, options);
    });
}

std::vector<std::string> trackScenes(const SceneList& list) {
    std::vector<std::string> names;
    for (const auto& entry : list.entries())
        if (entry.generator == "track" && !entry.name.empty()) names.push_back(entry.name);
    return names;
}

std::optional<nlohmann::json> buildTrackSceneFile(const std::filesystem::path& path, std::string_view label,
                                                  AssetLibrary& assets, Log& log, const TrackSceneOptions& options) {
    const auto track = loadTrackFile(path, label, log);
    // A failed load returns before anything is added to assets.
    if (!track) return std::nullopt;
    BuiltTrack built = buildTrackScene(*track, options);
    for (auto& [name, mesh] : built.meshes) assets.add<render::Mesh>(name, mesh);
    for (auto& [name, mesh] : built.collisionMeshes) assets.add<TriangleMesh>(name, mesh);
    // A member of a local is not moved implicitly on return, so without std::move the document
    // would be copied.
    return std::move(built.scene);
}

}  // namespace tarmac::track
