/*
 * Expands one 64-bit seed into four words of state and derives the integer and float results from
 * that single stream. The bounded results go through below, which may draw more than once, so
 * adding or reordering calls shifts what later calls return for the same seed.
 */
#include "platform/core/random.hpp"

#include <utility>

namespace tarmac {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Uniform in [0, bound) without modulo bias.
std::uint64_t below(Random& r, std::uint64_t bound) {
    if (bound == 0) return 0;
    // A multiple of bound; draws at or above it would favour small remainders, so they are
    // redrawn. For bound 6 this rejects the top 4 of the 2^64 values.
    const std::uint64_t limit = ~0ull - (~0ull % bound);
    std::uint64_t v;
    do v = r.next();
    while (v >= limit);
    return v % bound;
}

}  // namespace

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // An all-zero state would make next() return 0 forever. The four splitMix inputs differ and
    // its mixing is one-to-one, so at most one word can be 0.
    for (auto& s : state_) s = splitMix(x);
}

// xoshiro256**
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int min, int max) {
    if (min > max) std::swap(min, max);
    // Widened before subtracting, since the full int range spans 2^32 values. For -2 to 3 the span
    // is 6 and the offset 0 to 5.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<std::int64_t>(below(*this, span)));
}

float Random::value() {
    // 24 bits give every float step in [0, 1]; dividing by 2^24 - 1 makes 1 reachable.
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(below(*this, kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

std::uint32_t Random::index(std::uint32_t count) { return static_cast<std::uint32_t>(below(*this, count)); }

}  // namespace tarmac
