#pragma once
// `tarmac online ...`: runs one player of an online game in real time (the room service's
// clock is real, so the headless loop is paced to 60 frames a second of wall time) and writes
// what the player saw.
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "app/online_options.hpp"
#include "app/online_report.hpp"

namespace tarmac::app {

GameSetupOptions onlineSetup(const OnlineOptions& options);

// Runs the player in a made game until its races ended, its session ended early, the timeout
// or an error; the report says which.
OnlineReport runOnline(Game& game, const OnlineOptions& options);

// The exit status of a run that ended so: 0 races done, 4 back in the lobby, 1 otherwise.
int onlineExitCode(const OnlineReport& report);

// `tarmac online ...`; 2 for a command line to correct.
int onlineCommand(const std::vector<std::string>& args);

}  // namespace tarmac::app
