#pragma once
// `tarmac race --track-file`: a track description from outside the content folder, raced as
// a scene beside the shipped ones. It is built by the same track generator as the shipped
// tracks (so it meets the same checks); the scene is named after the file.
#include <filesystem>
#include <string>

namespace tarmac {
class Engine;
}

namespace tarmac::app {

struct TrackFileScene {
    std::string sceneName;  // empty when the file cannot be added
    std::string problem;    // why not
};

// Adds the track in `file` to the engine's scenes (the engine's scene source must be the
// content's). The file itself is read when the scene loads.
TrackFileScene addTrackFileScene(Engine& engine, const std::filesystem::path& file);

}  // namespace tarmac::app
