#pragma once
// `tarmac championship ...`: every track of one championship in order, through the same
// championship manager, result board and unlock check as a played championship, with every
// car driven by its CPU driver; prints the standings after each track and at the end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/game_setup.hpp"

namespace tarmac::app {

struct ChampionshipOptions {
    int championship = 0;
    int players = 1;
    std::optional<int> laps;
    bool headless = false;
    bool autopilot = false;
    std::uint64_t seed = 1;
    std::optional<std::string> resultsJson;
    std::optional<std::string> dataDir;
    // Windowed runs: a picture of each standings page, "standings_1.png" and on, in this folder.
    std::optional<std::string> screenshots;
    bool help = false;
};

struct ChampionshipParse {
    ChampionshipOptions options;
    std::string error;
};

ChampionshipParse parseChampionshipOptions(const std::vector<std::string>& args);
std::string championshipUsage();

struct BoardRow {
    int position = 0;
    int car = 0;  // car index: 0 player 1, then the grid slots
    std::string name;
    std::string time;
    int points = 0;
};
struct StandingsRow {
    int car = 0;
    std::string name;
    int points = 0;
};
struct TrackOutcome {
    std::string track;
    std::vector<BoardRow> board;          // in finishing order
    std::vector<StandingsRow> standings;  // after this track, leader first
};
struct ChampionshipOutcome {
    int championship = 0;
    std::string name;
    std::vector<TrackOutcome> tracks;
    std::vector<StandingsRow> standings;
    bool nextExists = false;
    bool nextWasOpen = false;  // before the run
    bool unlocked = false;     // the next championship is open after the run
    std::string problem;       // why the run stopped early, empty when it ran to the end
};

// Runs the championship in a made game; the content must hold the championship manager.
ChampionshipOutcome runChampionship(Game& game, const ChampionshipOptions& options);
std::string formatStandings(const std::string& title, const std::vector<StandingsRow>& standings);
nlohmann::json championshipJson(const ChampionshipOutcome& outcome);

// `tarmac championship ...`; 0 when the championship ran to its end, 1 when it could not,
// 2 for a command line to correct.
int championshipCommand(const std::vector<std::string>& args);

}  // namespace tarmac::app
