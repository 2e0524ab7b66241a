#pragma once
// A property that a fuzz target checks: when it does not hold, the input is a fault, shown
// with its message and ended by abort() (which libFuzzer and the corpus replay both report).
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tarmac::fuzz {

[[noreturn]] inline void fail(std::string_view what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property does not hold: %.*s\n", file, line, static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

}  // namespace tarmac::fuzz

#define TARMAC_FUZZ_CHECK(condition, what) \
    do {                                   \
        if (!(condition)) ::tarmac::fuzz::fail(what, __FILE__, __LINE__); \
    } while (false)
