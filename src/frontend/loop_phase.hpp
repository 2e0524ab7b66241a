#pragma once
// Where a looping menu animation stands within its cycle.
#include <cmath>

namespace tarmac {

// t wrapped into [0, 1), for negative t too (a curve read over 0..1 keeps repeating when an
// animation runs backwards); 0 for a t that is not a number.
inline float loopPhase(float t) {
    if (!std::isfinite(t)) return 0;
    const float phase = t - std::floor(t);
    return phase < 1.0f ? phase : 0.0f;  // a tiny negative t can round up to exactly 1
}

}  // namespace tarmac
