/*
 * Drives one online player from the command line to an exit status. The options are parsed and the
 * output paths tried before a game is made; then a loop alternates the player's step with one
 * engine frame, paced to wall time. The player fills the report that the loop's caller owns, and
 * that report alone decides the JSON file, the message on stderr and the status.
 */
#include "app/online_run.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/game_components.hpp"
#include "app/online_player.hpp"
#include "app/output_path.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/render/renderer.hpp"

namespace tarmac::app {
namespace {

constexpr double kFramesPerSecond = 60;
// A frame late by more than this (a slow start, a scene load) is not made up for at once.
constexpr double kLongestFrame = 0.1;

// Frames at 60 a second of wall time: each frame waits for its moment and is given the wall
// time since the previous one, so the game's clock keeps up with the service's.
class RealTimePacer {
public:
    double next() {
        using namespace std::chrono;
        // The target moves by a fixed 1/60 s from the last target, not from now, so small
        // oversleeps do not add up: a frame 3 ms late leaves a shorter wait for the next.
        next_ += duration_cast<steady_clock::duration>(duration<double>(1.0 / kFramesPerSecond));
        auto now = steady_clock::now();
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
            now = steady_clock::now();
        } else if (now - next_ > duration<double>(kLongestFrame)) {
            next_ = now;  // far behind: start afresh from now rather than race to catch up
        }
        const double seconds = duration<double>(now - last_).count();
        last_ = now;
        // The game never gets more than 0.1 s at once: after a 2 s scene load this returns 0.1,
        // and the other 1.9 s are dropped since `last_` has already moved on.
        return std::min(seconds, kLongestFrame);
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    // Starts from `last_`, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::chrono::steady_clock::time_point next_ = last_;
};

bool writeReport(const OnlineReport& report, const std::string& path) {
    std::ofstream file(path);
    file << onlineJson(report).dump(2) << "\n";
    // Flushed before the test, so that an error in writing out buffered text counts too; a file
    // that did not open also gives false.
    return static_cast<bool>(file.flush());
}

}  // namespace

GameSetupOptions onlineSetup(const OnlineOptions& o) {
    GameSetupOptions setup;
    setup.headless = o.headless;
    setup.dataDir = o.dataDir;
    setup.seed = o.seed;
    setup.fixedFrameDuration = 1.0 / kFramesPerSecond;
    setup.logFrom = o.headless ? LogLevel::Warning : LogLevel::Info;
    setup.presentation = !o.headless;
    return setup;
}

OnlineReport runOnline(Game& game, const OnlineOptions& o) {
    Engine& engine = *game.engine;
    OnlineReport report;
    report.nickname = o.nickname;
    auto* session = engine.service<net::NetSession>();
    if (!session) {
        // `end` keeps its default, Failed, so this return leads to exit status 1 with the problem
        // printed.
        report.problem = "the game has no online session";
        return report;
    }
    session->setServerAddress(o.server);
    // The faults take the run's own seed, the one the game was set up with.
    if (o.loss > 0 || o.delayMs > 0) session->setFaults(net::FaultSettings{o.loss, o.delayMs, o.seed});

    OnlinePlayer player(game, o, report);
    RealTimePacer pacer;
    // Counted from here on the steady clock: the time spent making the game is not part of it, and
    // a change of the system's date does not move it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.timeout);
    // The step comes before both checks, so a player who is done at this moment ends normally even
    // if the deadline has just passed.
    while (player.step()) {
        if (engine.quitRequested()) {
            player.fail("the game was closed");
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            player.timeOut();
            break;
        }
        engine.frame(pacer.next());
    }
    // Runs after each way out of the loop, so the end scene and ready flag are also noted for a
    // timeout or a closed game.
    player.finish();
    return report;
}

int onlineExitCode(const OnlineReport& report) {
    switch (report.end) {
        case SessionEnd::RacesDone: return 0;
        case SessionEnd::BackInLobby: return 4;
        case SessionEnd::TimedOut:
        case SessionEnd::Failed: return 1;
    }
    return 1;
}

int onlineCommand(const std::vector<std::string>& args) {
    const OnlineParse parsed = parseOnlineOptions(args);
    if (parsed.options.help) {
        std::printf("%s", onlineUsage().c_str());
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tarmac online: %s\n(tarmac online --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    const OnlineOptions& o = parsed.options;
    // Each pair holds a pointer to an optional: `*path` asks whether the option was given,
    // `**path` is the file name.
    for (const auto& [option, path] : {std::pair{"--results-json", &o.resultsJson}, std::pair{"--screenshot", &o.screenshot}}) {
        if (!*path) continue;
        if (const std::string problem = outputPathProblem(**path); !problem.empty()) {
            std::fprintf(stderr, "tarmac online: %s: cannot write %s (%s)\n", option, (*path)->c_str(), problem.c_str());
            return 2;
        }
    }
    Game game = createGame(onlineSetup(o), registerGameComponents);
    const OnlineReport report = runOnline(game, o);
    // A report that cannot be written gives 1 even when the races were all run.
    if (o.resultsJson && !writeReport(report, *o.resultsJson)) {
        std::fprintf(stderr, "tarmac online: could not write %s\n", o.resultsJson->c_str());
        return 1;
    }
    if (report.end == SessionEnd::TimedOut || report.end == SessionEnd::Failed)
        std::fprintf(stderr, "tarmac online: %s: %s\n", o.nickname.c_str(), report.problem.c_str());
    return onlineExitCode(report);
}

}  // namespace tarmac::app
