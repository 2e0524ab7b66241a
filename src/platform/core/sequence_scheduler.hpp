#pragma once
// Runs the timed sequences of every component of a running engine.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/sequence.hpp"

namespace tarmac {

class Component;
class Log;

class SequenceScheduler {
public:
    SequenceScheduler(SequenceClock& clock, Log& log) : clock_(clock), log_(log) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs `sequence` at once up to its first wait, then keeps it for later resumption.
    void start(Component& owner, std::string_view name, Sequence sequence);
    // Stops every sequence of `owner` named `name` (all of them when name is empty).
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    bool isRunning(const Component& owner, std::string_view name) const;
    std::size_t runningCount() const;

    // Resumes the sequences waiting for the next frame, for time or for a condition.
    void resumeFrame();
    // Resumes the sequences waiting for the end of the frame.
    void resumeEndOfFrame();

    SequenceClock& clock() const { return clock_; }

private:
    struct Entry {
        Component* owner;
        std::string name;
        Sequence::Handle handle;
        bool stopped = false;
    };
    bool ready(Sequence::Handle h, bool endOfFramePass) const;
    // Resumes the innermost awaited sequence; returns when that one waits or ends.
    void advance(Sequence::Handle h);
    void run(std::size_t index);
    void resumePass(bool endOfFrame);
    void sweep();
    void stopWhere(const Component& owner, std::string_view name, bool all);

    SequenceClock& clock_;
    Log& log_;
    std::vector<Entry> entries_;
    int running_ = 0;      // nesting depth of resumptions in progress
    bool resuming_ = false;  // a resume pass walks entries_ by index: nothing may be erased
};

}  // namespace tarmac
