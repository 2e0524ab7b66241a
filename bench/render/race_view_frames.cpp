// Frame time of the real race view: each shipped track's race scene in a 1280x720 window,
// one player and a two-player split, every car driven by its CPU driver. For each case it
// prints the median and 95th-percentile frame time, the draw calls, triangles and state
// changes per frame, and where the frame went: our code (the game's frame and working out
// what to draw), the driver (this thread's CPU time in the graphics calls) and waiting (the
// rest of the render step: the rasteriser's threads, the display). Run it with run.sh.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/car_ai.hpp"
#include "app/game_components.hpp"
#include "app/game_setup.hpp"
#include "app/race_options.hpp"
#include "app/race_run.hpp"
#include "platform/core/core.hpp"
#include "platform/render/display.hpp"
#include "platform/render/frame_clock.hpp"
#include "platform/render/quality.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/data_dir.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "vehicle/car_controller.hpp"

namespace {

using namespace tarmac;

struct Options {
    std::vector<std::string> tracks{"Speedway", "Hairpins", "Hillside", "Dunes"};
    std::vector<int> players{1, 2};
    int quality = -1;  // -1: the level the game starts on
    int warmup = 120;
    int frames = 600;
};

struct Figures {
    double median = 0, p95 = 0;
    double drawCalls = 0, triangles = 0, stateChanges = 0;
    double ours = 0, driver = 0, waiting = 0;  // shares of the frame
};

// Takes its own copy because it sorts. The position is rounded to the nearest index: for 600
// values, 0.95 * 599 + 0.5 = 569.55 picks index 569, and the median picks index 300. The list must
// not be empty, since size() - 1 would wrap round.
double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Called before every frame rather than once: the cars exist only after the manager's
// initialisation, which happens some frames into the warm-up. It covers the players' cars too, so
// no input is needed.
void driveEveryCar() {
    auto* gm = Game_Manager::instance.get();
    if (!gm || !gm->b_initDone) return;
    for (const auto& car : gm->list_Cars)
        if (car)
            if (auto* ai = car->get<CarAI>()) ai->setEnabled(true);
}

// Runs one case in a game of its own, which is torn down on return. The counters in f are added
// to, so the caller must pass a zeroed Figures; on failure f and level are not to be used.
bool runCase(const Options& o, const std::string& track, int players, const std::filesystem::path& dataDir, Figures& f,
             std::string& level) {
    app::RaceOptions race;
    race.track = track;
    race.players = players;
    race.seed = 1;
    app::GameSetupOptions setup = app::raceSetup(race);
    setup.dataDir = dataDir.string();
    setup.logToStderr = false;
    app::Game game = app::createGame(setup, app::registerGameComponents);
    Engine& engine = *game.engine;
    if (!game.windowed) {
        std::fprintf(stderr, "no window (run under Xvfb)\n");
        return false;
    }
    auto* display = engine.service<render::Display>();
    // Set before the track loads and then read back, so the printed level is the one in force even
    // when none was asked for.
    if (o.quality >= 0 && display) display->setQualityLevel(o.quality);
    if (display) level = display->qualityLevelNames()[static_cast<std::size_t>(display->qualityLevel())];
    app::storeRaceChoices(*engine.service<SettingsStore>(), race);
    if (!engine.loadSceneNow(track)) {
        std::fprintf(stderr, "could not load %s\n", track.c_str());
        return false;
    }
    // These frames are stepped like the measured ones but not timed, which keeps the first frames
    // after loading out of the figures.
    for (int i = 0; i < o.warmup; ++i) {
        driveEveryCar();
        engine.frame();
    }
    // Held by reference, so each pass of the loop below reads the numbers of the frame it has just
    // run.
    const render::RenderStats& stats = game.renderer->stats();
    std::vector<double> times;
    double wall = 0, ours = 0, driver = 0, waiting = 0;
    for (int i = 0; i < o.frames; ++i) {
        driveEveryCar();
        const double start = render::wallSeconds();
        engine.frame();
        const double t = render::wallSeconds() - start;
        times.push_back(t);
        wall += t;
        // Capped at the render step's CPU time, so that the driver's part below cannot go
        // negative.
        const double prepare = std::min(stats.prepareSeconds, stats.renderCpuSeconds);
        // The three parts add up to t. For a 16 ms frame with a 10 ms render step, 6 ms of it on
        // the CPU and 2 ms of that preparing: ours is 16 - 10 + 2 = 8, the driver 6 - 2 = 4 and
        // waiting 10 - 6 = 4.
        ours += t - stats.renderSeconds + prepare;
        driver += stats.renderCpuSeconds - prepare;
        waiting += stats.renderSeconds - stats.renderCpuSeconds;
        f.drawCalls += stats.drawCalls;
        f.triangles += stats.triangles;
        f.stateChanges += stats.stateChanges;
    }
    const double n = o.frames;
    f.median = percentile(times, 0.5) * 1e3;
    f.p95 = percentile(times, 0.95) * 1e3;
    f.drawCalls /= n;
    f.triangles /= n;
    f.stateChanges /= n;
    // Shares of the summed time, not averages of each frame's share, so a long frame weighs more
    // than a short one.
    f.ours = ours / wall;
    f.driver = driver / wall;
    f.waiting = waiting / wall;
    return true;
}

// Empty pieces are dropped, so "A,,B" gives A and B. At the last piece find returns npos, which
// min turns into the string's size; start then moves past the end and the loop stops.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t comma = std::min(s.find(',', start), s.size());
        if (comma > start) out.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--tracks") o.tracks = split(v);
        else if (a == "--players") {
            o.players.clear();
            for (const auto& p : split(v)) o.players.push_back(std::stoi(p));
        } else if (a == "--quality") {
            const auto levels = render::qualityLevels();
            for (std::size_t k = 0; k < levels.size(); ++k)
                if (levels[k].name == v) o.quality = static_cast<int>(k);
        } else if (a == "--frames") o.frames = std::max(1, std::stoi(v));
        else if (a == "--warmup") o.warmup = std::max(0, std::stoi(v));
        else {
            std::fprintf(stderr, "usage: race_view_frames [--tracks A,B] [--players 1,2] [--quality Low|Medium|High] "
                                 "[--frames N] [--warmup N]\n");
            return 2;
        }
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-race-view-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path dataDir = pattern;

    std::printf("%-9s %-7s %-7s %8s %8s %6s %9s %7s %6s %7s %6s\n", "track", "players", "quality", "median", "p95",
                "draws", "triangles", "states", "ours", "driver", "wait");
    int failures = 0;
    for (const auto& track : o.tracks)
        for (int players : o.players) {
            Figures f;
            std::string level;
            std::error_code ec;
            std::filesystem::remove(settingsFile(dataDir), ec);  // each case starts on a fresh store
            if (!runCase(o, track, players, dataDir, f, level)) {
                // A failed case gets no row in the table, but the remaining cases still run and
                // the exit status reports it at the end.
                ++failures;
                continue;
            }
            // The widths leave room for the units: %6.2f plus "ms" fills the 8 columns of the
            // heading, and %5.0f plus the percent sign fills 6.
            std::printf("%-9s %-7d %-7s %6.2fms %6.2fms %6.0f %9.0f %7.0f %5.0f%% %6.0f%% %5.0f%%\n", track.c_str(),
                        players, level.c_str(), f.median, f.p95, f.drawCalls, f.triangles, f.stateChanges, f.ours * 100,
                        f.driver * 100, f.waiting * 100);
            // Shows each row as soon as its case is done, even when the output goes to a pipe or a
            // file.
            std::fflush(stdout);
        }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return failures ? 1 : 0;
}
