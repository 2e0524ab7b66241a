#pragma once
// Held keys as a device sees them between two polls. A key pressed and released between two
// polls still reads as held for one frame (its release is applied after the next poll), so no
// quick tap is lost and every press is seen as "went down" exactly once.
#include "platform/input/input_sample.hpp"

namespace tarmac {

class KeyLatch {
public:
    void press(KeyCode code);
    void release(KeyCode code);
    void releaseAll();
    bool held(KeyCode code) const;

    // Writes the held keys into `sample`, then applies the releases that waited for a poll.
    void poll(InputSample& sample);

private:
    KeySet held_;
    KeySet fresh_;         // pressed since the last poll
    KeySet releaseLater_;  // released since the last poll, while fresh
};

}  // namespace tarmac
