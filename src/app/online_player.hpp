#pragma once
// One online player driven through the game's own operations, a step each frame: the lobby's
// login, room creation or joining and ready toggle, the master's start, the race with the
// autopilot, and the result page's buttons after each race (the master's; the others watch).
// It records the rows and totals the result page lists into the report.
#include <string>

#include "app/game_setup.hpp"
#include "app/online_options.hpp"
#include "app/online_report.hpp"

namespace tarmac::app {

class OnlinePlayer {
public:
    OnlinePlayer(Game& game, const OnlineOptions& options, OnlineReport& report);

    // One step before a frame; false once the player is done (the report says how).
    bool step();
    void fail(const std::string& problem);
    void timeOut();
    // Fills in where the player ended (scene, ready flag).
    void finish();

private:
    enum class Phase { Start, Lobby, Done };

    void progress(const std::string& line) const;

    Game& game_;
    const OnlineOptions& options_;
    OnlineReport& report_;
    Phase phase_ = Phase::Start;
    std::string waitingFor_;  // what the current step waits for, for the timeout's message
};

}  // namespace tarmac::app
