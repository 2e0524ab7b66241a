#include "championship/leaderboard_time.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace tarmac {

namespace {

// Far beyond any race, and still exact in a double.
constexpr double kLongestMilliseconds = 1e15;

}  // namespace

std::string leaderboardTimeText(long long milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    const long long minutes = milliseconds / 60000;
    const long long seconds = milliseconds / 1000 % 60;
    const long long thousandths = milliseconds % 1000;
    return fmt::format("{:02}:{:02}:{:03}", minutes, seconds, thousandths);
}

std::string leaderboardTimeText(float seconds) {
    // In double, where seconds * 1000 is exact for every float.
    const double ms = std::floor(static_cast<double>(seconds) * 1000.0);
    if (!(ms > 0)) return leaderboardTimeText(0LL);
    return leaderboardTimeText(static_cast<long long>(std::min(ms, kLongestMilliseconds)));
}

}  // namespace tarmac
