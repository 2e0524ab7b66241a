#pragma once
// `tarmac online ...`: one player of an online game, driven from the command line through the
// lobby's and the result page's own operations, with its car driven by the autopilot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarmac::app {

struct OnlineOptions {
    std::string server;    // HOST:PORT, checked
    std::string nickname;  // as typed into the lobby's nickname field
    // Exactly one of the two: the room this player creates (and is master of), or joins.
    std::optional<std::string> createRoom;
    std::optional<std::string> joinRoom;
    int players = 2;  // the master starts once this many players are in the room, all ready
    int races = 1;    // races the master starts; every player stops after as many
    std::optional<int> laps;
    // Per race, the online catalogue's scene name the master picks; empty: the lobby's choice
    // for the first race, then the next track of the catalogue each race.
    std::vector<std::string> tracks;
    double loss = 0;           // share of datagrams lost, 0 to 1 (given in percent)
    std::uint32_t delayMs = 0;  // added to every datagram
    double timeout = 300;      // seconds of wall time before the player gives up
    bool headless = false;
    bool autopilot = false;
    std::uint64_t seed = 1;
    std::optional<std::string> resultsJson;
    std::optional<std::string> dataDir;
    // Windowed: a picture of the race this many seconds after its start ("GO").
    std::optional<std::string> screenshot;
    double screenshotAfter = 3;
    bool help = false;
};

struct OnlineParse {
    OnlineOptions options;
    std::string error;
};

OnlineParse parseOnlineOptions(const std::vector<std::string>& args);
std::string onlineUsage();

}  // namespace tarmac::app
