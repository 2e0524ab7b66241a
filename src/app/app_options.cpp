/*
 * Turns the command line into a ParseResult and holds the help text that describes it. One pass
 * walks the arguments from left to right; two small lambdas fetch an option's value and read
 * numbers, and both report trouble through the result's error string. That string doubles as the
 * stop signal: the loop ends after the first option that leaves it non-empty. A repeated option
 * overwrites its earlier value.
 */
#include "app/app_options.hpp"

#include <limits>

#include "app/quality_option.hpp"
#include "app/whole_number.hpp"
#include "platform/net/server_address.hpp"

namespace tarmac::app {
namespace {

// 1 << 24 is 16777216, which fits an int, so the narrowing cast for --frames loses nothing.
constexpr std::uint64_t kMostFrames = 1 << 24;

}  // namespace

// The defaults and ports are written out in the text, so a change to one of them has to be
// repeated here by hand.
std::string usage() {
    return "usage: tarmac [options]\n"
           "       tarmac race --track NAME [race options]   (tarmac race --help)\n"
           "       tarmac championship --championship N --headless --autopilot   (tarmac championship --help)\n"
           "       tarmac online --headless --autopilot --server HOST:PORT --nickname NAME --create ROOM\n"
           "                     (tarmac online --help)\n"
           "  --help             show this text\n"
           "  --headless         run without window and sound\n"
           "  --scene NAME       start in this scene instead of the start page\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  save the last frame as PNG (with --frames)\n"
           "  --seed N           seed of the random source (default 1)\n"
           "  --quality LEVEL    Low, Medium or High for this run (default: the stored choice)\n"
           "  --show-fps         show frames per second and frame time in a corner\n"
           "  --server HOST:PORT the room server to play online on (kept for the next start;\n"
           "                     default 127.0.0.1:27960)\n"
           "  --host             host on the local network: a room server runs inside the game on\n"
           "                     UDP port 27960, found by the other players' games on port 27961\n"
           "  --data-dir DIR     where settings and logs live (default $XDG_DATA_HOME/tarmac,\n"
           "                     or the TARMAC_DATA_DIR environment variable)\n";
}

// Options read before an error stay set in the result, so an empty error string is what marks a
// complete parse. --help does not end the loop: a bad option after it still gives an error.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            // Moving i here keeps the loop from reading the value as an option: with "--frames 10"
            // at index 0, i becomes 1 and the next round starts at 2. The reference a still names
            // the option.
            return &args[++i];
        };
        // A number option within its range; false (with the error set) otherwise.
        auto number = [&](std::uint64_t lo, std::uint64_t hi, std::uint64_t& out) {
            return readNumberOption(a, value("a number"), lo, hi, out, r.error);
        };
        std::uint64_t n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--scene") {
            if (auto* v = value("a scene name")) o.scene = *v;
        } else if (a == "--data-dir") {
            if (auto* v = value("a directory")) o.dataDir = *v;
        } else if (a == "--screenshot") {
            if (auto* v = value("a file name")) o.screenshot = *v;
        } else if (a == "--quality") {
            if (auto* v = value("Low, Medium or High")) readQualityOption(*v, o.qualityLevel, r.error);
        } else if (a == "--show-fps") {
            o.showFps = true;
        } else if (a == "--server") {
            if (auto* v = value("HOST:PORT")) {
                std::string problem;
                // The parse serves only as a check; the address is stored as typed.
                if (net::parseServerAddress(*v, &problem)) o.server = *v;
                else r.error = "--server: " + problem;
            }
        } else if (a == "--host") {
            o.host = true;
        } else if (a == "--frames") {
            if (number(1, kMostFrames, n)) o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            // Any 64-bit value will do as a seed, zero included.
            if (number(0, std::numeric_limits<std::uint64_t>::max(), n)) o.seed = n;
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
        if (!r.error.empty()) break;
    }
    return r;
}

}  // namespace tarmac::app
