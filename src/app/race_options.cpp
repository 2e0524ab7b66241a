/*
 * Turns the words after `tarmac race` into RaceOptions, or into one error message. The parser
 * walks the arguments once, with two small helpers that fetch an option's value or a number in a
 * range and share the error string with the loop. The first error stops the walk, and rules that
 * concern several options are checked after it. Whether a track or car exists is not decided here,
 * since that needs the game's content.
 */
#include "app/race_options.hpp"

#include <limits>

#include "app/quality_option.hpp"
#include "app/whole_number.hpp"

namespace tarmac::app {
namespace {

// 16,777,216 frames, which fits an int, so the cast when `--frames` is read keeps the value.
constexpr std::uint64_t kMostFrames = 1 << 24;
// 1,048,576 seconds, a whole number that a double holds exactly.
constexpr std::uint64_t kLongestTimeLimit = 1 << 20;
// A car index must at least be an int; the car lists' own lengths are checked once the
// content is read (raceCommand).
constexpr std::uint64_t kLargestCarIndex = std::numeric_limits<int>::max();

// "i,j,..." as car indices; false, with the error set, when one is not a whole number.
bool readCars(const std::string& text, std::vector<int>& cars, std::string& error) {
    // With "0,2" the first comma is at 1, giving "0" and a new start of 2; no comma follows, so
    // the rest, "2", is the last index and the function returns. After a trailing comma `start`
    // equals the text's length, for which `substr` gives an empty piece rather than throwing.
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto index = wholeNumber(part, 0, kLargestCarIndex);
        if (!index) {
            // Quotes the whole list, not the piece that failed. Indices read before it stay in
            // `cars`, so a caller must look at the error before using them.
            error = "--cars needs car indices like 0,2,1,3 (whole numbers from 0 to " + std::to_string(kLargestCarIndex) +
                    "), got \"" + text + "\"";
            return false;
        }
        cars.push_back(static_cast<int>(*index));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

// Written by hand, so a changed range or default must be changed here too. Most defaults are those
// of RaceOptions; the 5 frames are put in by runRaceCommand, where `frames` is still -1.
std::string raceUsage() {
    return "usage: tarmac race --track NAME [options]\n"
           "       tarmac race --track-file FILE.json [options]\n"
           "  --track NAME            track scene to race on (see content/build.json)\n"
           "  --track-file FILE.json  a track description file from anywhere, checked as the\n"
           "                          shipped tracks are (its scene is named after the file)\n"
           "  --mode Arcade|TimeTrial game mode (default Arcade)\n"
           "  --players 1|2           local players (default 1)\n"
           "  --difficulty 0|1|2      CPU difficulty: Easy, Medium, Expert (default 0)\n"
           "  --cars i,j,...          per grid slot, the index of the car in that slot's list\n"
           "                          (from 0; each list's length is in the car data)\n"
           "  --laps N                laps of the race (default: the track's)\n"
           "  --headless              no window and no sound; the log shows only its warnings\n"
           "                          and errors\n"
           "  --autopilot             every car, player 1's too, driven by its CPU driver\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --results-json FILE     write the result board as JSON\n"
           "  --screenshot FILE       save a picture after --frames N frames (default 5) and stop\n"
           "  --frames N              frames to run before the screenshot\n"
           "  --time-limit S          stop a headless race after S seconds of race time\n"
           "  --quality LEVEL         Low, Medium or High for this run (default: the stored one)\n"
           "  --show-fps              show frames per second and frame time in a corner\n"
           "  --data-dir DIR          where settings live (default $XDG_DATA_HOME/tarmac)\n";
}

RaceParse parseRaceOptions(const std::vector<std::string>& args) {
    RaceParse r;
    auto& o = r.options;
    // Ends at the first error, so the message is about the earliest mistake and is not overwritten
    // by a later one.
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        // Bound to the string in `args`, not to the index, so it goes on naming the option while
        // its value is being fetched.
        const std::string& a = args[i];
        auto value = [&] { return optionValue(args, i, r.error); };
        // A number option within its range; false (with the error set) otherwise.
        auto number = [&](std::uint64_t lo, std::uint64_t hi, std::uint64_t& out) {
            return readNumberOption(a, value(), lo, hi, out, r.error);
        };
        // Starts afresh for each argument and is copied to an option only when `number` succeeds,
        // so a bad number leaves that option's default as it was.
        std::uint64_t n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--track") {
            if (auto* v = value()) o.track = *v;
        } else if (a == "--track-file") {
            if (auto* v = value()) o.trackFile = *v;
        } else if (a == "--mode") {
            if (auto* v = value()) {
                // The wrong word is still stored below, but with the error set raceCommand stops
                // before a race is made from it.
                if (*v != "Arcade" && *v != "TimeTrial") r.error = "--mode is Arcade or TimeTrial, got \"" + *v + "\"";
                o.mode = *v;
            }
        } else if (a == "--players") {
            if (number(1, 2, n)) o.players = static_cast<int>(n);
        } else if (a == "--difficulty") {
            if (number(0, 2, n)) o.difficulty = static_cast<int>(n);
        } else if (a == "--laps") {
            if (number(1, 99, n)) o.laps = static_cast<int>(n);
        } else if (a == "--seed") {
            // The whole 64-bit range is allowed, 0 included.
            if (number(0, std::numeric_limits<std::uint64_t>::max(), n)) o.seed = n;
        } else if (a == "--frames") {
            if (number(1, kMostFrames, n)) o.frames = static_cast<int>(n);
        } else if (a == "--time-limit") {
            if (number(1, kLongestTimeLimit, n)) o.timeLimit = static_cast<double>(n);
        } else if (a == "--cars") {
            if (auto* v = value()) {
                // A second `--cars` replaces the first list instead of adding slots to it.
                o.cars.clear();
                readCars(*v, o.cars, r.error);
            }
        } else if (a == "--headless") o.headless = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--results-json") {
            if (auto* v = value()) o.resultsJson = *v;
        } else if (a == "--screenshot") {
            if (auto* v = value()) o.screenshot = *v;
        } else if (a == "--quality") {
            if (auto* v = value()) readQualityOption(*v, o.qualityLevel, r.error);
        } else if (a == "--show-fps") {
            o.showFps = true;
        } else if (a == "--data-dir") {
            if (auto* v = value()) o.dataDir = *v;
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
    }
    // Checked after the walk because the two track options may stand anywhere on the line; skipped
    // for `--help`, which needs no track. An empty `--track` counts as not given, while an empty
    // `--track-file` counts as given and gets its own message.
    if (r.error.empty() && !o.help) {
        if (o.track.empty() && !o.trackFile) r.error = "--track NAME or --track-file FILE.json is needed";
        else if (!o.track.empty() && o.trackFile) r.error = "give --track NAME or --track-file FILE.json, not both";
        else if (o.trackFile && o.trackFile->empty()) r.error = "--track-file needs a file name";
    }
    return r;
}

}  // namespace tarmac::app
