// How long a player waits: from launch to the first frame of the start page and of the menu,
// the menu's frame time, and from Play to the first frame of every track of the scene list
// (loaded in steps behind the menu's frames, as the track page loads it).
//
//   bench_startup [--frames N] [--headless]
//
// Run it under a display (Xvfb) on the cores to measure: see bench/startup/run.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_components.hpp"
#include "app/game_setup.hpp"
#include "platform/core/scene_source.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tarmac;

double msSince(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// Frames of real time until the running scene is `name`; the milliseconds it took, or -1.
// A held load is let go once it is ready, as the track page's Play does.
double framesUntilScene(Engine& engine, const std::string& name, int maxFrames, SceneLoad* held = nullptr) {
    const auto start = Clock::now();
    auto last = start;
    for (int i = 0; i < maxFrames; ++i) {
        if (held && held->progress >= 0.9f) held->allowSceneActivation = true;
        const auto now = Clock::now();
        engine.frame(std::max(1e-4, std::chrono::duration<double>(now - last).count()));
        last = now;
        if (engine.scene().name() == name) {
            engine.frame(1.0 / 60.0);  // the new scene's first frame, drawn
            return msSince(start);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = Clock::now();
    int frames = 300;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--headless")) headless = true;
        else {
            std::printf("usage: bench_startup [--frames N] [--headless]\n");
            return !std::strcmp(argv[i], "--help") ? 0 : 2;
        }
    }
    char dataDir[] = "/tmp/tarmac-bench-startupXXXXXX";
    if (!mkdtemp(dataDir)) return 1;

    app::GameSetupOptions setup;
    setup.headless = headless;
    setup.dataDir = dataDir;
    setup.logFrom = LogLevel::Warning;
    app::Game game = app::createGame(setup, app::registerGameComponents);
    Engine& engine = *game.engine;
    SceneSource* source = engine.sceneSource();
    if (!source || source->sceneCount() < 2) {
        std::fprintf(stderr, "bench_startup: no scene list\n");
        return 1;
    }
    const std::string startPage = source->sceneName(0);
    if (!engine.loadSceneNow(startPage)) return 1;
    engine.frame(1.0 / 60.0);
    std::printf("%-28s %8.1f ms  (%s)\n", "launch to first frame", msSince(launched), startPage.c_str());

    // The start page hands over to the menu on its own after its wait; the switch itself is
    // what a player feels once the wait is over.
    const auto menuAsked = Clock::now();
    engine.loadScene(1);
    const double menuMs = framesUntilScene(engine, source->sceneName(1), 600);
    std::printf("%-28s %8.1f ms  (%s)\n", "start page to menu frame", menuMs, source->sceneName(1).c_str());
    (void)menuAsked;

    std::vector<double> frameMs;
    for (int i = 0; i < frames; ++i) {
        const auto t = Clock::now();
        engine.frame(1.0 / 60.0);
        frameMs.push_back(msSince(t));
    }
    std::printf("%-28s %8.2f ms median, %.2f ms p95 over %d frames\n", "menu frame", percentile(frameMs, 0.5),
                percentile(frameMs, 0.95), frames);

    for (int i = 2; i < source->sceneCount(); ++i) {
        const std::string track = source->sceneName(i);
        if (track == "Showroom" || track == "TuningZone" || track == "KVR_Lobby") continue;
        engine.loadSceneNow(source->sceneName(1));
        engine.frame(1.0 / 60.0);
        auto load = engine.loadSceneAsync(track);
        if (!load) continue;
        load->allowSceneActivation = false;
        const double ms = framesUntilScene(engine, track, 600, load.get());
        std::printf("%-28s %8.1f ms  (%s)\n", "Play to first race frame", ms, track.c_str());
    }
    return 0;
}
