#pragma once
// Clocks for timing the render step: the wall clock and the CPU time of the calling thread
// (what it did not get of the wall clock it spent waiting).
#include <chrono>
#include <ctime>

namespace tarmac::render {

inline double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace tarmac::render
