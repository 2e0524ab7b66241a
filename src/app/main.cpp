// tarmac: the game.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/championship_run.hpp"
#include "app/demo_scene.hpp"
#include "app/game_components.hpp"
#include "app/game_setup.hpp"
#include "app/host_server.hpp"
#include "app/online_run.hpp"
#include "app/output_path.hpp"
#include "app/race_run.hpp"
#include "platform/net/server_address.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/settings_store.hpp"

namespace {

using namespace tarmac;

// The scene to start in: the one asked for, else the build's start page, else the demo.
bool enterFirstScene(Engine& engine, const std::string& asked) {
    // A scene asked for by name is the only one tried: if it does not load, the result is false
    // and main ends with status 1, rather than showing some other page.
    if (!asked.empty()) return engine.loadSceneNow(asked);
    // The demo is reached in three cases: no scene source, an empty scene list, or a first entry
    // without a name. A start page that has a name but fails to load is reported as a failure
    // instead.
    auto* source = engine.sceneSource();
    if (source && source->sceneCount() > 0 && !source->sceneName(0).empty()) return engine.loadSceneNow(source->sceneName(0));
    engine.log().info("No scene list in the content folder: showing the demo scene");
    app::buildDemoScene(engine.scene());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The subcommands read their own options, so they are picked out before parseOptions sees the
    // line. argv + 2 drops the program's name and the subcommand, and what the command returns
    // becomes the exit status.
    if (argc > 1 && std::string(argv[1]) == "race") return app::raceCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "championship")
        return app::championshipCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::string(argv[1]) == "online") return app::onlineCommand(std::vector<std::string>(argv + 2, argv + argc));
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
    // Checked before the game is created, so a path that cannot be written ends the run at once
    // with status 2.
    if (options.screenshot) {
        if (const std::string problem = app::outputPathProblem(*options.screenshot); !problem.empty()) {
            std::fprintf(stderr, "tarmac: --screenshot: cannot write %s (%s)\n", options.screenshot->c_str(), problem.c_str());
            return 2;
        }
    }

    app::GameSetupOptions setup;
    setup.headless = options.headless;
    setup.dataDir = options.dataDir;
    setup.seed = options.seed;
    setup.qualityLevel = options.qualityLevel;
    setup.showFps = options.showFps;
    app::Game game = app::createGame(setup, app::registerGameComponents);
    Engine& engine = *game.engine;
    // Stored ahead of the first scene, so the address is already in the settings when that scene
    // loads.
    if (options.server)
        if (auto* store = engine.service<SettingsStore>()) store->setString(net::kServerAddressKey, *options.server);
    // Declared after game, so it is destroyed first: the hosted server ends while the engine it
    // was started with still exists.
    std::unique_ptr<server::ServerThread> hosted;
    if (options.host) {
        hosted = app::hostOnLocalNetwork(engine);
        if (!hosted) return 1;
    }
    if (!enterFirstScene(engine, options.scene)) {
        std::fprintf(stderr, "tarmac: could not start scene \"%s\" (see the log above)\n", options.scene.c_str());
        return 1;
    }

    // Windowed: real time until the window closes. Headless: fixed frames, 300 unless asked.
    const int frames = options.frames > 0 ? options.frames : (game.windowed ? -1 : 300);
    auto last = std::chrono::steady_clock::now();
    // A negative count means no limit, so the loop then ends only on a quit request.
    for (int i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
        // With --screenshot a windowed game also takes engine.frame() without a measured time, so
        // the picture does not depend on how fast the machine draws.
        if (game.windowed && !options.screenshot) {
            const auto now = std::chrono::steady_clock::now();
            engine.frame(std::chrono::duration<double>(now - last).count());
            last = now;
        } else {
            engine.frame();
        }
    }
    // Taken after the loop, so it shows the last frame run. Windowed without a frame count, that
    // is the moment of quitting.
    if (options.screenshot) {
        if (!game.windowed) std::fprintf(stderr, "tarmac: no window, so the screenshot shows nothing drawn\n");
        if (!game.renderer->saveScreenshot(*options.screenshot)) {
            std::fprintf(stderr, "tarmac: could not write %s\n", options.screenshot->c_str());
            return 1;
        }
        std::printf("saved %s\n", options.screenshot->c_str());
    }
    if (!game.windowed) std::printf("ran %llu frames (%.2f s of game time)\n",
                                    static_cast<unsigned long long>(engine.time().frameCount), engine.time().time);
    return 0;
}
