#pragma once
// `tarmac race --track NAME`: the name a player types is matched against the content's
// scenes without regard to case ("speedway" races on "Speedway"); a name that matches none
// is refused with the list of the tracks there are.
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {
class Engine;
}

namespace tarmac::app {

struct TrackMatch {
    std::string scene;    // the scene to load; empty when nothing matches
    std::string problem;  // why not, with the known tracks
};

// `asked` among `scenes` (the content's scene names): the exact name first, else the only one
// equal to it without regard to case. `tracks` (the scenes made by the track generator) are
// the ones a miss lists.
TrackMatch matchTrackName(std::string_view asked, const std::vector<std::string>& scenes,
                          const std::vector<std::string>& tracks);

// The same against the engine's scene source.
TrackMatch matchTrackName(std::string_view asked, const Engine& engine);

}  // namespace tarmac::app
