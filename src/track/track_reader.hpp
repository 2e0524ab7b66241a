#pragma once
// Reads track descriptions (content/tracks/*.json, the format is in content/README.md) through
// the data layer: comments are allowed, and every problem is one error line in the log, as for
// scenes, naming the file, the place as a JSON pointer and what was expected:
//
//   tracks/oval.json: /points/5/width: expected a number from 1 to 6, got 0.5
//
// A track with any problem is not built. Sizes are bounded (track_description.hpp), so that
// any file is read and checked quickly.
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "track/track_description.hpp"

namespace tarmac {
class Log;
}

namespace tarmac::track {

// Reads and checks a track document; `file` names it in the messages.
std::optional<TrackDescription> readTrack(const nlohmann::json& document, std::string_view file, Log& log);
// Reads and checks a track file from anywhere; a syntax error gives its line and column.
std::optional<TrackDescription> loadTrackFile(const std::filesystem::path& path, std::string_view label, Log& log);

}  // namespace tarmac::track
