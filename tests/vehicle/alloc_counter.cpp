/*
 * Replaces the global operator new to count allocations per thread, for tests that compare two
 * readings.
 */
#include "alloc_counter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local long allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    // Zero becomes one byte, as malloc(0) may return null without having failed.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tarmac::vehicle_test {

long allocationCount() { return allocations; }

}  // namespace tarmac::vehicle_test
