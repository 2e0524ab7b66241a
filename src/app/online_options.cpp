/*
 * Turns the arguments after `tarmac online` into an OnlineOptions, or into one error text for the
 * player to correct. The parser first reads the options one by one in whatever order they come,
 * stopping at the first error, and then checks that the set as a whole makes sense. Values are
 * converted on the way in: numbers are held to a range, a percentage becomes a share and a comma
 * list becomes names. Both the options and the error travel back in one OnlineParse, so a caller
 * has to look at the error before using the options.
 */
#include "app/online_options.hpp"

#include <limits>

#include "app/whole_number.hpp"
#include "platform/net/server_address.hpp"

namespace tarmac::app {
namespace {

// "a,b,..." as names; false, with the error set, when one is empty.
bool readNames(const std::string& option, const std::string& text, std::vector<std::string>& names, std::string& error) {
    // Cleared first, so a second --tracks replaces the earlier list instead of adding to it.
    names.clear();
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // With "A,B" the first pass finds the comma at 1, takes "A" and sets start to 2; the
        // second finds no comma, takes the rest, "B", and ends the loop.
        names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Catches an empty text, a doubled comma and a trailing one: "A," leaves start at 2, the
        // end of the text, where substr gives an empty name.
        if (names.back().empty()) {
            error = option + " needs scene names like Speedway,Hairpins, got \"" + text + "\"";
            return false;
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

// The defaults and ranges in this text are written by hand: a change to OnlineOptions or to the
// limits in parseOnlineOptions has to be made here too.
std::string onlineUsage() {
    return "usage: tarmac online --headless --autopilot --server HOST:PORT --nickname NAME\n"
           "                    (--create ROOM | --join ROOM) [options]\n"
           "One player of an online game: logs in through the lobby, creates or joins the room,\n"
           "becomes ready and races with its car driven by the autopilot. The creator is the\n"
           "room's master: it starts once the room holds --players players, all ready, and after\n"
           "each race shows the totals and starts the next track, until --races races are run.\n"
           "  --server HOST:PORT      the room server (tarmac-server, or a game run with --host)\n"
           "  --nickname NAME         the name typed at the lobby's login\n"
           "  --create ROOM           create the room ROOM and be its master\n"
           "  --join ROOM             join the room ROOM from the lobby's room list\n"
           "  --players N             master: players to wait for, 1 to 4 (default 2)\n"
           "  --races K               races of the session, 1 to 99 (default 1)\n"
           "  --laps L                laps of every race (default: each track's)\n"
           "  --tracks A,B,...        master: the track scene of each race (default: the lobby's\n"
           "                          choice first, then the next track of the catalogue)\n"
           "  --loss P                lose P percent of the datagrams, 0 to 100 (default 0)\n"
           "  --delay MS              delay every datagram by MS milliseconds (default 0)\n"
           "  --timeout S             give up after S seconds of wall time (default 300)\n"
           "  --headless              no window and no sound\n"
           "  --autopilot             this player's car driven by its CPU driver's steering\n"
           "  --results-json FILE     write the rows and totals this player saw as JSON\n"
           "  --screenshot FILE       windowed: save a picture of the first race\n"
           "  --screenshot-after S    seconds after the start of the race (default 3)\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --data-dir DIR          where settings live (default $XDG_DATA_HOME/tarmac)\n"
           "Exit status: 0 when the races ended as they should, 1 on a timeout or an error,\n"
           "2 for a command line to correct, 4 when the session ended early and the player is\n"
           "back in the lobby (the master left).\n";
}

OnlineParse parseOnlineOptions(const std::vector<std::string>& args) {
    OnlineParse r;
    auto& o = r.options;
    // Once an option sets the error the loop ends, so the player sees the first problem of the
    // line and later ones cannot overwrite it.
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        // The loop itself moves on by one argument, so stepping i past a value is left to
        // optionValue. A null result leaves the option at its default.
        auto value = [&] { return optionValue(args, i, r.error); };
        // The bounds lo and hi are both allowed. An option is assigned only when this returns
        // true, so a refused number never reaches the options.
        auto number = [&](std::uint64_t lo, std::uint64_t hi, std::uint64_t& out) {
            return readNumberOption(a, value(), lo, hi, out, r.error);
        };
        std::uint64_t n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--server") {
            if (auto* v = value()) {
                std::string problem;
                // The address is parsed only to check it; the text is kept as it was typed.
                if (net::parseServerAddress(*v, &problem)) o.server = *v;
                else r.error = "--server: " + problem;
            }
        } else if (a == "--nickname") {
            if (auto* v = value()) o.nickname = *v;
        } else if (a == "--create") {
            if (auto* v = value()) o.createRoom = *v;
        } else if (a == "--join") {
            if (auto* v = value()) o.joinRoom = *v;
        } else if (a == "--players") {
            if (number(1, 4, n)) o.players = static_cast<int>(n);
        } else if (a == "--races") {
            if (number(1, 99, n)) o.races = static_cast<int>(n);
        } else if (a == "--laps") {
            if (number(1, 99, n)) o.laps = static_cast<int>(n);
        } else if (a == "--tracks") {
            // The returned flag is not needed here: a bad list sets r.error, which ends the loop.
            if (auto* v = value()) readNames(a, *v, o.tracks, r.error);
        } else if (a == "--loss") {
            // Whole percent in, share out: --loss 25 is stored as 0.25.
            if (number(0, 100, n)) o.loss = static_cast<double>(n) / 100.0;
        } else if (a == "--delay") {
            if (number(0, 5000, n)) o.delayMs = static_cast<std::uint32_t>(n);
        } else if (a == "--timeout") {
            if (number(1, 86400, n)) o.timeout = static_cast<double>(n);
        } else if (a == "--seed") {
            if (number(0, std::numeric_limits<std::uint64_t>::max(), n)) o.seed = n;
        } else if (a == "--screenshot-after") {
            if (number(0, 3600, n)) o.screenshotAfter = static_cast<double>(n);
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
    // These checks wait for the end of the line because the order is free: --tracks may come
    // before the --join that rules it out. --help skips them, so it works without a server or a
    // nickname.
    if (r.error.empty() && !o.help) {
        if (o.server.empty()) r.error = "--server HOST:PORT is needed";
        else if (o.nickname.empty()) r.error = "--nickname NAME is needed";
        else if (o.createRoom.has_value() == o.joinRoom.has_value()) r.error = "give --create ROOM or --join ROOM (one of them)";
        else if ((o.createRoom && o.createRoom->empty()) || (o.joinRoom && o.joinRoom->empty()))
            r.error = "the room needs a name";
        else if (!o.autopilot) r.error = "--autopilot is needed: an online game to play starts from the menu's Online button";
        else if (o.screenshot && o.headless) r.error = "--screenshot needs a window: leave out --headless";
        else if (o.joinRoom && !o.tracks.empty()) r.error = "--tracks is the master's choice: give it with --create";
    }
    return r;
}

}  // namespace tarmac::app
