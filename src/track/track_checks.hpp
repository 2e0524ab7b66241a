#pragma once
// The checks of a track's shape that a designer needs before racing it: no bend too tight for
// the road's width, and no place where the road crosses itself at about the same height (a
// bridge may pass over). Each problem is one error naming the control point.
#include "track/track_description.hpp"

namespace tarmac {
class Diagnostics;
}

namespace tarmac::track {

// `track` must be within the bounds of track_description.hpp (the reader sees to it).
void checkTrackShape(const TrackDescription& track, Diagnostics& diagnostics);

}  // namespace tarmac::track
