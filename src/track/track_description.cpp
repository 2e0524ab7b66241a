/*
 * Finds a control point's stretch; the first match in list order wins.
 */
#include "track/track_description.hpp"

namespace tarmac::track {

const Stretch& stretchAt(const TrackDescription& track, int i) {
    static const Stretch kDefault{};
    for (const auto& s : track.stretches) {
        // From 8 to 2 covers 8 onward, 0 and 1; equal ends cover every point.
        const bool inside = s.from < s.to ? (i >= s.from && i < s.to) : (i >= s.from || i < s.to);
        if (inside) return s;
    }
    return kDefault;
}

}  // namespace tarmac::track
