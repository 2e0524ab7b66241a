/*
 * Ranks cars by points: each total is paired with its index, the pairs are stably sorted ascending
 * through CompareTo, and the result is flipped.
 */
#include "championship/car_position_compare.hpp"

#include <algorithm>
#include <limits>

namespace tarmac {

int carPositionCompare::CompareTo(const carPositionCompare* other) const {
    if (!other) return 1;
    // Subtracting in 64 bits avoids int overflow, where 2147483647 minus -1 has no int result.
    const long long difference = static_cast<long long>(total) - static_cast<long long>(other->total);
    return static_cast<int>(
        std::clamp<long long>(difference, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<carPositionCompare> standingsOf(const std::vector<int>& totals) {
    std::vector<carPositionCompare> entries;
    entries.reserve(totals.size());
    for (std::size_t i = 0; i < totals.size(); ++i) entries.emplace_back(static_cast<int>(i), totals[i]);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const carPositionCompare& a, const carPositionCompare& b) { return a.CompareTo(&b) < 0; });
    // Totals {10, 20, 10} sort to cars 0, 2, 1 and flip to 1, 2, 0.
    std::reverse(entries.begin(), entries.end());
    return entries;
}

}  // namespace tarmac
