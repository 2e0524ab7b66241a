#include "track/track_generator.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/scene_generators.hpp"
#include "track/track_scene.hpp"

namespace tarmac::track {

void installTrackGenerator(SceneGenerators& generators, AssetLibrary& assets, int minGridSlots) {
    generators.addGenerator("track", [&assets, minGridSlots](const std::filesystem::path& source, Log& log) -> std::optional<nlohmann::json> {
        ParseResult parsed = loadTrackFile(source.string());
        if (!parsed.ok()) {
            for (const auto& e : parsed.errors) log.error("Track: " + e);
            return std::nullopt;
        }
        parsed.track.gridSlots = std::max(parsed.track.gridSlots, minGridSlots);
        BuiltTrack built = buildTrackScene(parsed.track);
        for (auto& [name, mesh] : built.meshes) assets.add<render::Mesh>(name, mesh);
        for (auto& [name, mesh] : built.collisionMeshes) assets.add<TriangleMesh>(name, mesh);
        return std::move(built.scene);
    });
}

}  // namespace tarmac::track
