/*
 * Drives coroutines from the frame loop. start() runs a sequence to its first wait, which records
 * in the promise what it waits for; the resume passes then test these waits and run the sequences
 * that are ready. A sequence awaiting another holds it as a child, and both testing and resuming
 * go down to the innermost one. Stopping only marks an entry; sweep() destroys it once no sequence
 * is executing and no pass is under way.
 */
#include "platform/core/sequence_scheduler.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/core/component.hpp"
#include "platform/core/log.hpp"

namespace tarmac {

namespace sequence_detail {
SequenceClock& clockOf(Sequence::Handle h) { return h.promise().scheduler->clock(); }
}  // namespace sequence_detail

bool Sequence::Awaiter::await_suspend(Handle parent) {
    // Set before the child runs, because its first wait reaches the clock through the promise's
    // scheduler.
    child.promise().scheduler = parent.promise().scheduler;
    child.resume();
    if (child.done()) {
        // Finished without waiting: carry on in the parent, reporting the child's failure there.
        auto error = child.promise().error;
        // The error was copied out first, as the promise dies with the frame. Clearing the handle
        // keeps the Awaiter's destructor from destroying it again.
        child.destroy();
        child = {};
        if (error) std::rethrow_exception(error);
        return false;
    }
    // The parent's promise owns the child from here on, so destroying the parent also destroys the
    // child.
    parent.promise().child = std::exchange(child, {});
    return true;
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

void SequenceScheduler::start(Component& owner, std::string_view name, Sequence sequence) {
    auto h = sequence.release();
    if (!h) return;
    h.promise().scheduler = this;
    entries_.push_back(Entry{&owner, std::string(name), h});
    ++owner.sequenceCount_;
    run(entries_.size() - 1);
}

void SequenceScheduler::run(std::size_t index) {
    Sequence::Handle h = entries_[index].handle;
    ++running_;
    advance(h);
    --running_;
    // `entries_` may have grown while the sequence ran; look the entry up again by index.
    Entry& e = entries_[index];
    // Both this check and done() are needed: when an awaited child fails after a wait, advance()
    // stores the error here without resuming this sequence, which is then not done.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            log_.error("Sequence " + e.name + " stopped by an error: " + ex.what());
        } catch (...) {
            log_.error("Sequence " + e.name + " stopped by an unknown error");
        }
        e.stopped = true;
    }
    if (h.done()) e.stopped = true;
    if (e.stopped && running_ == 0) sweep();
}

void SequenceScheduler::advance(Sequence::Handle h) {
    auto& p = h.promise();
    if (p.child) {
        advance(p.child);
        if (!p.child.done()) return;
        auto error = p.child.promise().error;
        p.child.destroy();
        p.child = {};
        if (error) {
            p.error = error;
            return;
        }
    }
    // Cleared before resuming, since the coroutine writes its next wait during resume().
    p.wait = {};
    h.resume();
}

bool SequenceScheduler::ready(Sequence::Handle h, bool endOfFramePass) const {
    const auto& p = h.promise();
    if (p.child) return ready(p.child, endOfFramePass);
    const auto& w = p.wait;
    using K = SequenceWait::Kind;
    const std::uint64_t frame = clock_.frameNumber();
    // An end-of-frame wait begun in frame 10 before the pass carries 10 and resumes in that frame;
    // one begun during the pass carries 11 and is held until the next.
    if (endOfFramePass) return w.kind == K::EndOfFrame && frame >= w.frame;
    // Other waits sit out the frame they began in, so nextFrame() in frame 10 resumes in frame 11
    // at the earliest, and so does seconds(0).
    if (w.kind == K::EndOfFrame || frame <= w.frame) return false;
    switch (w.kind) {
        case K::NextFrame: return true;
        case K::GameTime: return clock_.gameTime() >= w.time;
        case K::RealTime: return clock_.realTime() >= w.time;
        case K::Until: return w.condition(w.context);
        case K::While: return !w.condition(w.context);
        default: return false;
    }
}

void SequenceScheduler::resumePass(bool endOfFrame) {
    // Sequences started during the pass are appended and wait for the next one; ended ones
    // are swept once the pass is over, so the indices stay valid throughout.
    const bool outer = !resuming_;
    resuming_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!entries_[i].stopped && ready(entries_[i].handle, endOfFrame)) run(i);
    if (outer) {
        resuming_ = false;
        sweep();
    }
}

void SequenceScheduler::resumeFrame() { resumePass(false); }
void SequenceScheduler::resumeEndOfFrame() { resumePass(true); }

// sequenceCount_ counts entries until they are swept, including stopped ones. The predicate runs
// once per entry, so each count drops and each handle is destroyed exactly once.
void SequenceScheduler::sweep() {
    // A sequence is executing (its frame must stay alive until it waits), or a pass is
    // walking the entries.
    if (running_ > 0 || resuming_) return;
    auto dead = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!e.stopped) return false;
        --e.owner->sequenceCount_;
        e.handle.destroy();
        return true;
    });
    entries_.erase(dead, entries_.end());
}

void SequenceScheduler::stopWhere(const Component& owner, std::string_view name, bool all) {
    if (owner.sequenceCount_ == 0) return;
    // A sequence may stop itself here: it is only marked, runs on to its next wait and is swept
    // afterwards.
    for (auto& e : entries_)
        if (e.owner == &owner && (all || e.name == name)) e.stopped = true;
    sweep();
}

void SequenceScheduler::stop(const Component& owner, std::string_view name) { stopWhere(owner, name, name.empty()); }
void SequenceScheduler::stopAll(const Component& owner) { stopWhere(owner, {}, true); }

bool SequenceScheduler::isRunning(const Component& owner, std::string_view name) const {
    // A zero count rules out a match without a search; a nonzero one may come from stopped
    // entries, hence the check below.
    if (owner.sequenceCount_ == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.stopped && e.owner == &owner && e.name == name; });
}

std::size_t SequenceScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace tarmac
