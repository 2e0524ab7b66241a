#pragma once
// Runs a race started from the command line and reports its result board.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/game_setup.hpp"
#include "app/race_options.hpp"

namespace tarmac {
class Engine;
class SettingsStore;
}  // namespace tarmac

namespace tarmac::app {

struct CarResult {
    int slot = 0;
    std::string name;
    bool finished = false;
    int position = 0;
    float time = 0;           // race clock at the finish
    std::vector<float> laps;  // seconds per completed lap
    int respawns = 0;
};

struct RaceResult {
    std::string track;
    std::uint64_t seed = 0;
    double simulatedSeconds = 0;  // game time from the scene load to the end
    double wallSeconds = 0;
    bool allFinished = false;
    std::vector<CarResult> cars;  // by slot
};

// Stores exactly the keys the menus would store for this race.
void storeRaceChoices(SettingsStore& store, const RaceOptions& options);
// True when the store holds those keys as the options give them (the race reads them there).
bool storeHoldsRaceChoices(const SettingsStore& store, const RaceOptions& options);

// Gives the loaded track's lap counter the laps of `--laps`, if given; before the first frame.
void applyLaps(Engine& engine, const RaceOptions& options);

// Runs frames until every car has finished or the bound is reached. The track scene must be
// loaded; with `autopilot` player cars are handed to their CPU drivers once the race is set up.
RaceResult runRace(Engine& engine, const RaceOptions& options);

std::string formatResultBoard(const RaceResult& result);
nlohmann::json resultJson(const RaceResult& result);

// `tarmac race ...`; returns the process exit code: 0 when every car finished, 1 when the
// race could not be run or its results not written, 2 for a command line to correct, 3 when
// the race ended at its bound before every car finished.
int raceCommand(const std::vector<std::string>& args);

// The game set-up for a race with these options. Headless runs print only the log's
// warnings and errors (on stderr); windowed runs print it all.
GameSetupOptions raceSetup(const RaceOptions& options);
// raceCommand once the game is made: checks the options against the content, stores the
// choices, loads the track and runs the race.
int runRaceCommand(Game& game, RaceOptions options);

}  // namespace tarmac::app
