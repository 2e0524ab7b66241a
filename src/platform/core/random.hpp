#pragma once
// The game's one random source. Seeded, so a run with the same seed repeats exactly; the
// distributions are our own so results do not depend on the standard library's.
#include <cstdint>

namespace tarmac {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform integer in [min, max], both ends included; swaps the bounds if given reversed.
    int range(int min, int max);
    // Uniform float in [min, max], both ends included.
    float range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    float value();
    // Uniform index in [0, count); 0 when count is 0.
    std::uint32_t index(std::uint32_t count);
    // Raw 64 random bits.
    std::uint64_t next();

private:
    std::uint64_t state_[4]{};
    std::uint64_t seed_ = 0;
};

}  // namespace tarmac
