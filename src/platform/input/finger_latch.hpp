#pragma once
// Fingers on a touch screen as a device sees them between two polls. Like keys, a finger that
// touches and lifts between two polls is still reported for one frame.
#include <vector>

#include "platform/input/input_sample.hpp"

namespace tarmac {

class FingerLatch {
public:
    // A finger touches (or, when already down, moves to) `position`.
    void down(int id, Vec2 position);
    // A finger that is down moves; unknown ids are ignored.
    void move(int id, Vec2 position);
    void up(int id);
    void upAll();
    bool isDown(int id) const;
    // True while the id is in use, a finger lifted but not yet reported included.
    bool inUse(int id) const;

    // Writes the fingers into `sample`, then removes the ones lifted since the last poll.
    void poll(InputSample& sample);

private:
    struct Entry {
        Finger finger;
        bool fresh = true;       // down since the last poll
        bool liftLater = false;  // lifted while fresh
    };
    Entry* find(int id);
    std::vector<Entry> fingers_;
};

}  // namespace tarmac
