/*
 * Turns the words after "tarmac race" into a RaceOptions value or one error text. The parser walks
 * the words once, and small helpers inside it fetch and check the value that follows an option.
 * The first error stops the walk, so the options are meaningful only when the error is empty.
 * Nothing is printed here: the caller decides what to do with the help flag, the error and the
 * usage text.
 */
#include "app/race_options.hpp"

#include <charconv>

namespace tarmac::app {
namespace {

// Accepts a text only if all of it is a number: "12" passes, while "12x" stops at the x and fails
// the end test. Empty text, a leading space or plus sign, and a number too large for long long
// fail as well.
bool toInt(const std::string& text, long long& out) {
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::string raceUsage() {
    return "usage: tarmac race --track NAME [options]\n"
           "  --track NAME            track scene to race on (see content/build.json)\n"
           "  --mode Arcade|TimeTrial game mode (default Arcade)\n"
           "  --players 1|2           local players (default 1)\n"
           "  --difficulty 0|1|2      CPU difficulty: Easy, Medium, Expert (default 0)\n"
           "  --cars i,j,...          per grid slot, the index of the car in that slot's list\n"
           "  --laps N                laps of the race (default: the track's)\n"
           "  --headless              no window and no sound\n"
           "  --autopilot             every car, player 1's too, driven by its CPU driver\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --results-json FILE     write the result board as JSON\n"
           "  --screenshot FILE       save a picture after --frames N frames (default 5) and stop\n"
           "  --frames N              frames to run before the screenshot\n"
           "  --time-limit S          stop a headless race after S seconds of race time\n"
           "  --data-dir DIR          where settings live (default $XDG_DATA_HOME/tarmac)\n";
}

// Options may come in any order, and a single-value option given twice keeps the later value.
RaceParse parseRaceOptions(const std::vector<std::string>& args) {
    RaceParse r;
    auto& o = r.options;
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i then steps past it. The reference a stays
        // bound to the option word, which is why messages built after this call still name the
        // option.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        // The range includes both ends. On failure the error is set and false returned, so the
        // callers below leave the option at its default.
        auto number = [&](long long lo, long long hi, long long& out) {
            const std::string* v = value();
            if (!v) return false;
            if (!toInt(*v, out) || out < lo || out > hi) {
                r.error = a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                          ", got \"" + *v + "\"";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--track") {
            if (auto* v = value()) o.track = *v;
        } else if (a == "--mode") {
            if (auto* v = value()) {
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
            if (number(0, 1ll << 62, n)) o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--frames") {
            if (number(1, 1 << 24, n)) o.frames = static_cast<int>(n);
        } else if (a == "--time-limit") {
            if (number(1, 1 << 20, n)) o.timeLimit = static_cast<double>(n);
        } else if (a == "--cars") {
            // Splits at commas: "0,2,1" gives 0, 2 and 1 for slots 0, 1 and 2. The test uses <= so
            // that the empty part after a trailing comma is still looked at and refused, as in
            // "0,2,". How many cars a slot offers is not known here, so no upper limit is checked.
            if (auto* v = value()) {
                std::size_t start = 0;
                while (start <= v->size() && r.error.empty()) {
                    const auto comma = v->find(',', start);
                    const std::string part = v->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                    if (!toInt(part, n) || n < 0) r.error = "--cars needs indices like 0,2,1,3, got \"" + *v + "\"";
                    else o.cars.push_back(static_cast<int>(n));
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
            }
        } else if (a == "--headless") o.headless = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--results-json") {
            if (auto* v = value()) o.resultsJson = *v;
        } else if (a == "--screenshot") {
            if (auto* v = value()) o.screenshot = *v;
        } else if (a == "--data-dir") {
            if (auto* v = value()) o.dataDir = *v;
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
    }
    // A missing track is reported only if nothing else went wrong, and not when help was asked
    // for, so "--help" alone is valid.
    if (r.error.empty() && !o.help && o.track.empty()) r.error = "--track NAME is needed";
    return r;
}

}  // namespace tarmac::app
