#pragma once
// Times on the leaderboard pages: minutes with at least two digits, seconds with two and
// milliseconds with three, all floored: 83 456 ms reads 01:23:456, 125 minutes 125:00:000.
#include <string>

namespace tarmac {

// A time in whole milliseconds (exact); negative times read as 0.
std::string leaderboardTimeText(long long milliseconds);
// A time in seconds: its whole milliseconds, floored, as above. Negative and NaN read as 0.
std::string leaderboardTimeText(float seconds);

}  // namespace tarmac
