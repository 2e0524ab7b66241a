#pragma once
// Pointers: the mouse and the fingers on a touch screen, in one shape so that the interface
// hit-tests them the same way.
#include "platform/core/math.hpp"

namespace tarmac {

enum class PointerPhase {
    Hover,       // the mouse, no button held (fingers never hover)
    Began,       // pressed this frame
    Moved,       // held, and moved since the last frame
    Stationary,  // held, not moved
    Ended,       // released this frame (the position is the last one seen)
};

// Id of the mouse among the pointers; fingers have the ids their device gives (0 and up).
inline constexpr int kMousePointerId = -1;

struct Pointer {
    int id = kMousePointerId;
    // Pixels from the bottom-left corner of the window, y up.
    Vec2 position{0, 0};
    // Movement since the last frame, in pixels.
    Vec2 delta{0, 0};
    PointerPhase phase = PointerPhase::Hover;

    bool pressed() const {
        return phase == PointerPhase::Began || phase == PointerPhase::Moved || phase == PointerPhase::Stationary;
    }
};

}  // namespace tarmac
