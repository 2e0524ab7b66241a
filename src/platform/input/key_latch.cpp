/*
 * Key presses and releases edit three bit sets between polls, and poll writes the held keys to the
 * sample before settling the sets for the next round.
 */
#include "platform/input/key_latch.hpp"

namespace tarmac {
namespace {
bool inRange(KeyCode code) {
    const int c = static_cast<int>(code);
    return c > 0 && c < key_codes::kLimit && isKeyCode(c);
}
std::size_t bit(KeyCode code) { return static_cast<std::size_t>(code); }
}  // namespace

void KeyLatch::press(KeyCode code) {
    if (!inRange(code)) return;
    // A press of a key already held does not make it fresh again, so its release need not wait.
    if (!held_.test(bit(code))) fresh_.set(bit(code));
    held_.set(bit(code));
    // Press, release, press before one poll ends with the key held: the second press cancels the
    // waiting release.
    releaseLater_.reset(bit(code));
}

void KeyLatch::release(KeyCode code) {
    if (!inRange(code)) return;
    if (fresh_.test(bit(code)))
        releaseLater_.set(bit(code));
    else
        held_.reset(bit(code));
}

void KeyLatch::releaseAll() {
    releaseLater_ |= held_ & fresh_;
    held_ &= fresh_;
}

bool KeyLatch::held(KeyCode code) const { return inRange(code) && held_.test(bit(code)); }

void KeyLatch::poll(InputSample& sample) {
    // Only the held keys are visited: the set has room for every pad button of every pad.
    for (std::size_t c = held_._Find_first(); c < held_.size(); c = held_._Find_next(c))
        if (c > 0) sample.holdKey(static_cast<KeyCode>(c));
    held_ &= ~releaseLater_;
    releaseLater_.reset();
    fresh_.reset();
}

}  // namespace tarmac
