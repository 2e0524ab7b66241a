// tarmac-server: the room service alone, or its load client (--bots).
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/server_options.hpp"
#include "server/load_bots.hpp"
#include "server/server.hpp"

namespace {

// SIGINT and SIGTERM are blocked and picked up between service rounds, so no handler runs
// behind the loop's back.
bool stopSignalled(const sigset_t& signals) {
    // A zero timeout turns the wait into a poll: sigtimedwait takes one pending signal and returns
    // its number, or returns -1 at once when none is pending. It can only collect signals that are
    // blocked, so serve() blocks the set before its first call here.
    const timespec now{0, 0};
    return sigtimedwait(&signals, nullptr, &now) > 0;
}

int serve(const tarmac::app::ServerCommand& command) {
    // Declared ahead of the server, which is handed it, so it outlives the server on every way
    // out, exceptions included.
    tarmac::Log log(64, true);
    tarmac::server::ServerOptions options;
    options.port = command.port;
    options.limits.maxRooms = command.maxRooms;
    try {
        tarmac::server::Server server(options, log);
        std::fprintf(stderr, "tarmac-server: serving on UDP port %u (at most %d rooms)\n", server.port(), command.maxRooms);
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // Until this call SIGINT and SIGTERM keep their default action and end the process at
        // once; from here on they stay pending until the loop polls for them.
        sigprocmask(SIG_BLOCK, &signals, nullptr);
        std::atomic<bool> stop{false};
        while (!stopSignalled(signals)) server.service(100);
        // Set before run() is called, so that call starts with the stop already requested and only
        // winds the server down.
        stop = true;
        server.run(stop);  // disconnects every client
        std::fprintf(stderr, "tarmac-server: stopped\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarmac-server: %s\n", e.what());
        return 1;
    }
    return 0;
}

int bots(const tarmac::app::ServerCommand& command) {
    const tarmac::server::BotOptions& o = command.botOptions;
    const tarmac::server::BotReport r = tarmac::server::runBots(o);
    // Each state sent should reach the other players of its room, so 1000 states with 4 players a
    // room make 3000 expected. The byte rates divide by player-seconds, e.g. 800 players over 10 s
    // give 8000; max(1, ...) keeps the divisor above zero when nobody got into a room.
    std::printf("%s\n", fmt::format("bots: {} of {} players in rooms; {} states received of {} expected; state age median "
                                    "{:.2f} ms, 99th percentile {:.2f} ms; {:.0f} bytes sent and {:.0f} received per "
                                    "player per second",
                                    r.playersInRooms, o.rooms * o.playersPerRoom, r.statesReceived,
                                    r.statesSent * static_cast<std::uint64_t>(o.playersPerRoom - 1), r.medianAgeMs,
                                    r.p99AgeMs, r.bytesSent / (o.seconds * std::max(1, r.playersInRooms)),
                                    r.bytesReceived / (o.seconds * std::max(1, r.playersInRooms)))
                            .c_str());
    // The figures go to stdout even for a failed run; the failure itself goes to stderr and turns
    // the exit code into 1.
    if (!r.failure.empty()) std::fprintf(stderr, "tarmac-server: %s\n", r.failure.c_str());
    return r.failure.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto command = tarmac::app::parseServerCommand(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!command) {
        std::fprintf(stderr, "tarmac-server: %s\n", error.c_str());
        return 2;
    }
    // Checked before the mode is chosen, so --help together with --bots prints the usage and
    // starts nothing.
    if (command->help) {
        std::fputs(tarmac::app::serverUsage(), stdout);
        return 0;
    }
    return command->bots ? bots(*command) : serve(*command);
}
