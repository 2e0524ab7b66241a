/*
 * Orders score entries by their integer total; the sort below relies on CompareTo for every
 * decision.
 */
#include "championship/player_score_compare.hpp"

#include <algorithm>
#include <limits>

namespace tarmac {

int PlayerScoreCompare::CompareTo(const PlayerScoreCompare* other) const {
    if (!other) return 1;
    // In 64 bits, so that far-apart totals cannot overflow into the wrong sign.
    const long long difference = static_cast<long long>(total) - static_cast<long long>(other->total);
    // Totals 2000000000 and -2000000000 differ by 4000000000, which is clamped to 2147483647, so
    // the sign the sort reads survives the narrowing.
    return static_cast<int>(std::clamp<long long>(difference, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

void sortScores(std::vector<PlayerScoreCompare>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PlayerScoreCompare& a, const PlayerScoreCompare& b) { return a.CompareTo(&b) < 0; });
}

}  // namespace tarmac
