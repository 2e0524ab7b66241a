// tarmac: the game.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/demo_scene.hpp"
#include "platform/core/engine.hpp"

int main(int argc, char** argv) {
    using namespace tarmac;
    const auto parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tarmac: %s\n%s", parsed.error.c_str(), app::usage().c_str());
        return 2;
    }
    const auto& options = parsed.options;
    if (options.help) {
        std::printf("%s", app::usage().c_str());
        return 0;
    }

    EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    Engine engine(engineOptions);
    std::printf("tarmac: no window yet -- running the headless demo scene\n");
    app::buildDemoScene(engine.scene());
    const int frames = options.frames > 0 ? options.frames : 300;
    const auto start = std::chrono::steady_clock::now();
    engine.runFrames(frames);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s", app::describeDemo(engine.scene()).c_str());
    std::printf("ran %d frames (%.2f s of game time) in %.3f s\n", frames, engine.time().time, wall);
    return 0;
}
