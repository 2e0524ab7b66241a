#pragma once
#include <cstdint>

namespace tarmac {

// A set of the 32 layers, bit n standing for layer n.
struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask only(int layer) { return {1u << (layer & 31)}; }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace tarmac
