// Fuzzes the track reader: the bytes are read as a track document and checked, and a track
// that passes is built into its scene. Any track the reader lets through must build into
// finite geometry; anything else it must refuse with messages, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/data/json_file.hpp"
#include "track/track_reader.hpp"
#include "track/track_scene.hpp"

namespace {

bool finite(tarmac::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarmac::Log log{16, false};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = tarmac::parseJson(text, "fuzz.json", log);
    if (!document) return 0;
    const auto track = tarmac::track::readTrack(*document, "fuzz.json", log);
    if (!track) return 0;
    const tarmac::track::BuiltTrack built = tarmac::track::buildTrackScene(*track);
    if (!std::isfinite(built.lapLength)) std::abort();
    for (const auto& entry : built.meshes)
        for (const auto& v : entry.second->vertices)
            if (!finite(v.position) || !finite(v.normal)) std::abort();
    for (const auto& entry : built.collisionMeshes)
        for (const auto& p : entry.second->vertices)
            if (!finite(p)) std::abort();
    return 0;
}
