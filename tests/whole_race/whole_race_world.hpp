#pragma once
// A headless game on the shipped content (support/game_world.hpp, with every game component and
// no pictures) that races a track from the choices the menus would store, to the end or to a
// bound, and judges the result board.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/race_options.hpp"
#include "app/race_run.hpp"
#include "support/game_world.hpp"

namespace tarmac::whole_race_test {

using test::kShippedTracks;
// One car template per slot, so that every shipped car races.
inline const std::vector<int> kMixedGrid{0, 1, 2, 3};
inline constexpr int kLaps = 3;
// A lap takes 45 to 70 s for the CPU cars; 90 s leaves room for a respawn or two in a lap.
inline constexpr double kLapBound = 90.0;
inline constexpr double kRaceBound = kLaps * kLapBound;
// A car that keeps getting stuck respawns again and again; a clean race needs a few at most.
inline constexpr int kRespawnsPerLap = 2;

class WholeRace : public test::GameWorld {
public:
    explicit WholeRace(std::uint64_t seed = 1);

    // Stores the choices, loads the track and runs it until every car has finished or the
    // race clock reaches `kRaceBound`. `beforeRace` runs once the scene is loaded, before its
    // first frame (to add a driver). False when the track does not load.
    bool race(const app::RaceOptions& options, const std::function<void(Engine&)>& beforeRace = {});

    app::RaceResult result;
    // Length of the route on "Track_Path", measured before the race.
    float lapLength = 0;
};

// The options of a headless race on `track`.
app::RaceOptions raceOptions(const std::string& track, int difficulty, bool autopilot);

// The fastest template top speed (MaxSpeed) among the cars of the shipped car data at the
// given choices, slot by slot.
float fastestTopSpeed(Engine& engine, const std::vector<int>& choices);

// Checks one car of a finished race of `laps` laps: its laps, its time within `laps` times
// `lapBound` and its respawns. `shortestLap` is the least time a lap can physically take.
void expectCarFinished(const app::CarResult& car, double shortestLap, int laps = kLaps, double lapBound = kLapBound);

// The board text for failure messages.
std::string board(const app::RaceResult& result);

}  // namespace tarmac::whole_race_test
