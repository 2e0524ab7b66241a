#pragma once
// Timed sequences: C++20 coroutines that a component starts and stops by name.
//
//   Sequence Countdown::I_Count() {
//       co_await seconds(1.0f);
//       co_await until([&] { return gameManager && gameManager->b_initDone; });
//       co_await nextFrame();
//   }
//   startSequence("I_Count", I_Count());
//
// A started sequence runs at once up to its first wait. Waits resume in the frame loop:
// next frame, seconds and conditions after the per-frame hooks, end of frame after rendering.
// A sequence may also `co_await` another sequence, which then runs to its end first.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace tarmac {

class SequenceScheduler;

struct SequenceWait {
    enum class Kind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, While };
    Kind kind = Kind::None;
    std::uint64_t frame = 0;  // frame in which the wait began
    double time = 0;          // GameTime / RealTime: the moment to resume at
    bool (*condition)(void* context) = nullptr;
    void* context = nullptr;
};

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        SequenceWait wait;
        std::coroutine_handle<promise_type> child;  // a sequence this one awaits
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() {}
        ~Awaiter() {
            if (child) child.destroy();
        }
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Everything a wait needs from the running engine.
class SequenceClock {
public:
    virtual ~SequenceClock() = default;
    virtual std::uint64_t frameNumber() const = 0;
    virtual double gameTime() const = 0;
    virtual double realTime() const = 0;
    // True while the loop is between rendering and the end of the frame.
    virtual bool atEndOfFrame() const = 0;
};

namespace sequence_detail {
SequenceClock& clockOf(Sequence::Handle h);
}

struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        h.promise().wait = {SequenceWait::Kind::NextFrame, sequence_detail::clockOf(h).frameNumber()};
    }
    void await_resume() const noexcept {}
};

struct EndOfFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        auto& clock = sequence_detail::clockOf(h);
        // A wait begun during the end-of-frame pass belongs to the next frame's pass.
        h.promise().wait = {SequenceWait::Kind::EndOfFrame, clock.frameNumber() + (clock.atEndOfFrame() ? 1u : 0u)};
    }
    void await_resume() const noexcept {}
};

struct SecondsWait {
    double seconds;
    bool realTime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        auto& clock = sequence_detail::clockOf(h);
        const double now = realTime ? clock.realTime() : clock.gameTime();
        h.promise().wait = {realTime ? SequenceWait::Kind::RealTime : SequenceWait::Kind::GameTime, clock.frameNumber(),
                            now + seconds};
    }
    void await_resume() const noexcept {}
};

template <class F>
struct ConditionWait {
    F condition;
    bool resumeWhen;  // resume once condition() == resumeWhen
    bool await_ready() { return static_cast<bool>(condition()) == resumeWhen; }
    void await_suspend(Sequence::Handle h) {
        h.promise().wait = {resumeWhen ? SequenceWait::Kind::Until : SequenceWait::Kind::While,
                            sequence_detail::clockOf(h).frameNumber(), 0,
                            [](void* c) { return static_cast<bool>((*static_cast<F*>(c))()); }, &condition};
    }
    void await_resume() const noexcept {}
};

// Resume in the next frame.
inline NextFrameWait nextFrame() { return {}; }
// Resume after this frame has been rendered.
inline EndOfFrameWait endOfFrame() { return {}; }
// Resume once this many seconds of game time (scaled) have passed.
inline SecondsWait seconds(double s) { return {s, false}; }
// Resume once this many seconds of real time (unscaled) have passed.
inline SecondsWait realSeconds(double s) { return {s, true}; }
// Resume once `condition()` is true; checked once per frame, and at once. A condition captures
// only what is trivially destroyed (`this`, references, plain pointers): GCC 12 destroys the
// temporary awaiter of a co_await twice, so a captured shared_ptr or string would be released
// twice.
template <class F>
ConditionWait<F> until(F condition) {
    return {std::move(condition), true};
}
// Resume once `condition()` is false; checked once per frame, and at once.
template <class F>
ConditionWait<F> waitWhile(F condition) {
    return {std::move(condition), false};
}

}  // namespace tarmac
