/*
 * Turns the command-line arguments into AppOptions, or into an error text at the first argument it
 * cannot accept. parseOptions walks the list once, and options that need a value consume the
 * following argument too. Numbers go through toNumber, and usage supplies the help text
 * separately.
 */
#include "app/app_options.hpp"

#include <charconv>

namespace tarmac::app {
namespace {

// The whole text must be one number: "12x" stops before the end and fails, as do an empty text and
// a value too large for long long.
bool toNumber(const std::string& text, long long& out) {
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::string usage() {
    return "usage: tarmac [options]\n"
           "       tarmac race --track NAME [race options]   (tarmac race --help)\n"
           "  --help             show this text\n"
           "  --headless         run without window and sound\n"
           "  --scene NAME       start in this scene instead of the start page\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  save the last frame as PNG (with --frames)\n"
           "  --seed N           seed of the random source (default 1)\n"
           "  --data-dir DIR     where settings and logs live (default $XDG_DATA_HOME/tarmac,\n"
           "                     or the TARMAC_DATA_DIR environment variable)\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps the loop index past the value, so it is not parsed as an option. Whatever follows
        // is taken, so "--scene --headless" names a scene "--headless". As the last argument,
        // "--frames" gives "--frames needs a number".
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--scene") {
            if (auto* v = value("a scene name")) o.scene = *v;
        } else if (a == "--data-dir") {
            if (auto* v = value("a directory")) o.dataDir = *v;
        } else if (a == "--screenshot") {
            if (auto* v = value("a file name")) o.screenshot = *v;
        } else if (a == "--frames") {
            if (auto* v = value("a number")) {
                if (!toNumber(*v, n) || n < 1) r.error = "--frames needs a whole number of at least 1, got \"" + *v + "\"";
                else o.frames = static_cast<int>(n);
            }
        } else if (a == "--seed") {
            if (auto* v = value("a number")) {
                if (!toNumber(*v, n) || n < 0) r.error = "--seed needs a whole number, got \"" + *v + "\"";
                else o.seed = static_cast<unsigned long long>(n);
            }
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
        // Options read before the error stay set, so callers must check error first. A help
        // request does not stop parsing, and a repeated option keeps its last value.
        if (!r.error.empty()) break;
    }
    return r;
}

}  // namespace tarmac::app
