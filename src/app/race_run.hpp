#pragma once
// Runs a race started from the command line and reports its result board.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

// Runs frames until every car has finished or the bound is reached. The track scene must be
// loaded; with `autopilot` player cars are handed to their CPU drivers once the race is set up.
RaceResult runRace(Engine& engine, const RaceOptions& options);

std::string formatResultBoard(const RaceResult& result);
nlohmann::json resultJson(const RaceResult& result);

// `tarmac race ...`; returns the process exit code.
int raceCommand(const std::vector<std::string>& args);

}  // namespace tarmac::app
