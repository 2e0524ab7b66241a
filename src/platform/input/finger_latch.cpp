/*
 * Holds touches between polls so that a quick tap is not lost. `fresh` marks a finger that no poll
 * has reported yet; lifting such a finger only sets liftLater, and poll() removes it after
 * reporting it.
 */
#include "platform/input/finger_latch.hpp"

#include <algorithm>

namespace tarmac {

FingerLatch::Entry* FingerLatch::find(int id) {
    for (auto& e : fingers_)
        if (e.finger.id == id) return &e;
    return nullptr;
}

void FingerLatch::down(int id, Vec2 position) {
    if (Entry* e = find(id)) {
        e->finger.position = position;
        // A finger that comes back before the poll continues its old entry, so both touches are
        // reported as one.
        e->liftLater = false;
        return;
    }
    fingers_.push_back(Entry{Finger{id, position}});
}

void FingerLatch::move(int id, Vec2 position) {
    if (Entry* e = find(id)) e->finger.position = position;
}

void FingerLatch::up(int id) {
    Entry* e = find(id);
    if (!e) return;
    if (e->fresh) {
        e->liftLater = true;
        return;
    }
    std::erase_if(fingers_, [id](const Entry& f) { return f.finger.id == id; });
}

void FingerLatch::upAll() {
    for (auto& e : fingers_) e.liftLater = true;
    std::erase_if(fingers_, [](const Entry& f) { return !f.fresh; });
}

bool FingerLatch::isDown(int id) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Entry& e) { return e.finger.id == id && !e.liftLater; });
}

bool FingerLatch::inUse(int id) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [id](const Entry& e) { return e.finger.id == id; });
}

void FingerLatch::poll(InputSample& sample) {
    // Reporting comes before removal: down and up before one poll give one report, and the next
    // poll no longer has the finger.
    for (const auto& e : fingers_) sample.addFinger(e.finger.id, e.finger.position);
    std::erase_if(fingers_, [](const Entry& e) { return e.liftLater; });
    for (auto& e : fingers_) e.fresh = false;
}

}  // namespace tarmac
