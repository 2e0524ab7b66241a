#pragma once
// What one online player saw: the finish rows of each race as its result page listed them,
// the totals of the last total-score table, and how its session ended. Written as
//   {"nickname", "races": [{"track", "rows": [{"rank", "name", "time", "points"}]}],
//    "totals": [{"name", "points"}], "session": {"ended", "scene", "IsPlayerReady"}}
// with `time` and `points` as the rows show them (a CPU car's points are " ").
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tarmac::app {

struct OnlineRow {
    int rank = 0;
    std::string name;
    std::string time;
    std::string points;
    bool operator==(const OnlineRow&) const = default;
};

struct OnlineTotal {
    std::string name;
    std::string points;
    bool operator==(const OnlineTotal&) const = default;
};

struct OnlineRace {
    std::string track;
    std::vector<OnlineRow> rows;
};

// How the session ended.
enum class SessionEnd {
    RacesDone,    // every race was run and its results shown
    BackInLobby,  // the online session ended early (the master left): back in the lobby scene
    TimedOut,
    Failed,
};
const char* sessionEndName(SessionEnd end);

struct OnlineReport {
    std::string nickname;
    std::vector<OnlineRace> races;
    std::vector<OnlineTotal> totals;
    SessionEnd end = SessionEnd::Failed;
    std::string scene;                       // the scene the player was in at the end
    std::optional<bool> ready;               // the local player's "IsPlayerReady" at the end
    std::string problem;                     // why it failed or timed out
};

nlohmann::json onlineJson(const OnlineReport& report);

}  // namespace tarmac::app
