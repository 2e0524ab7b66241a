#pragma once
// Pictures of a track made from its description, so that a new track file gets its menu
// thumbnail and page background with no hand-drawn image: the road seen from above, in its
// surfaces' colours on the track's ground, with its outline and a chequered start line.
//
//   TrackPicture map = drawTrackMap(track, 320, 200);
#include <cstdint>
#include <vector>

#include "track/track_description.hpp"

namespace tarmac::track {

// RGBA, 8 bits a channel, straight alpha, rows from the top down.
struct TrackPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Color pixel(int x, int y) const;
};

// The map alone: the track fills the picture, keeping its proportions, on its ground colour.
TrackPicture drawTrackMap(const TrackDescription& track, int width, int height);
// A page background: the track's sky fading into its ground, the map laid over it faintly
// and to one side, so that text stays readable in front of it.
TrackPicture drawTrackBackdrop(const TrackDescription& track, int width, int height);

}  // namespace tarmac::track
