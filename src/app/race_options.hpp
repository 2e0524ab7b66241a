#pragma once
// `tarmac race ...`: start a race straight from the command line, storing exactly the choices
// the menus would store, optionally headless with every car driven by its CPU driver.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarmac::app {

struct RaceOptions {
    std::string track;                     // the track scene; set from --track-file too
    std::optional<std::string> trackFile;  // a track description outside the content folder
    std::string mode = "Arcade";           // "Arcade" or "TimeTrial"
    int players = 1;
    int difficulty = 0;
    std::vector<int> cars;  // per slot, an index into the slot's car list
    std::optional<int> laps;
    bool headless = false;
    bool autopilot = false;
    std::uint64_t seed = 1;
    std::optional<std::string> resultsJson;
    std::optional<std::string> screenshot;
    int frames = -1;  // with --screenshot: frames to run first
    std::optional<std::string> dataDir;
    double timeLimit = 0;  // seconds of race; 0: a bound from the laps
    std::optional<int> qualityLevel;  // --quality: this run only
    bool showFps = false;
    bool help = false;
};

struct RaceParse {
    RaceOptions options;
    std::string error;
};

RaceParse parseRaceOptions(const std::vector<std::string>& args);
std::string raceUsage();

}  // namespace tarmac::app
