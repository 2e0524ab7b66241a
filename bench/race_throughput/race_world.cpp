/*
 * Creates a headless game with a fixed frame length, puts a race of the requested size into it and
 * steps it until the race clock runs. The order of calls matters: the constructor makes the game,
 * load brings in the track and sets grid and laps, and runToStart steps frames until the session
 * manager has its cars and the countdown is over. The car queries read the manager's live list, so
 * they give nothing useful before that.
 */
#include "race_throughput/race_world.hpp"

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "ai/car_ai.hpp"
#include "app/game_components.hpp"
#include "app/race_run.hpp"
#include "platform/core/core.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/scene_generators.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "race/lap_counter.hpp"
#include "track/track_generator.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::race_bench {
namespace {

app::Game makeGame(const std::filesystem::path& dataDir, std::uint64_t seed) {
    app::GameSetupOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.seed = seed;
    options.fixedFrameDuration = kStep;
    options.logToStderr = false;
    options.presentation = false;  // races run for their results: no pictures planned
    return app::createGame(options, app::registerGameComponents);
}

}  // namespace

// mkdtemp replaces the X's inside the string itself, so pattern then holds the real folder name.
// If it fails, path_ stays empty and the destructor removes nothing.
ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-race-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// engine refers into game, so game has to stay declared before it in the class: members are
// initialised in declaration order.
RaceWorld::RaceWorld(const std::filesystem::path& dataDir, std::uint64_t seed)
    : game(makeGame(dataDir, seed)), engine(*game.engine) {}

app::RaceOptions raceOptions(const RaceSetup& setup) {
    app::RaceOptions o;
    o.track = setup.track;
    o.difficulty = setup.difficulty;
    o.cars = setup.choices;
    o.laps = setup.laps;
    o.headless = true;
    o.autopilot = true;
    o.seed = setup.seed;
    return o;
}

bool RaceWorld::load(const RaceSetup& setup) {
    problems.clear();
    handedOver_ = false;
    // Comes before the scene load, because the track is built during it and needs a start position
    // for each car.
    if (setup.cars > 4)
        if (auto* generators = engine.service<SceneGenerators>())
            if (auto* assets = engine.service<AssetLibrary>()) track::installTrackGenerator(*generators, *assets, setup.cars);
    if (auto* store = engine.service<SettingsStore>()) app::storeRaceChoices(*store, raceOptions(setup));
    if (!engine.loadSceneNow(setup.track)) {
        problems = "the track " + setup.track + " does not load";
        return false;
    }
    // The grid size is the session manager's; it builds its car list on its first frame.
    auto* gm = Game_Manager::instance.get();
    if (!gm) {
        problems = "no Game_Manager in " + setup.track;
        return false;
    }
    gm->howManyCarsInRace = setup.cars;
    if (auto line = engine.scene().find("StartLine_lapCounter"))
        if (auto* lap = line->get<LapCounter>()) lap->lapNumber = setup.laps;
    return true;
}

void RaceWorld::handOverToCpu() {
    auto* gm = Game_Manager::instance.get();
    // Waits for the manager's initialisation, then acts once per load; load clears the flag
    // because a new scene brings new cars.
    if (handedOver_ || !gm || !gm->b_initDone) return;
    for (auto* car : cars())
        if (auto* ai = car->get<CarAI>()) ai->setEnabled(true);
    handedOver_ = true;
}

bool RaceWorld::runToStart() {
    // At most 1500 frames, which at 0.02 s each is 30 simulated seconds.
    for (int frame = 0; frame < 30 * 50; ++frame) {
        engine.frame();
        handOverToCpu();
        auto* gm = Game_Manager::instance.get();
        if (gm && gm->lapcounter && gm->lapcounter->startTimer) return true;
    }
    problems = "the race never started";
    return false;
}

// Empty slots are left out, so the result can be shorter than the grid and an index need not equal
// a slot. Callers compare its size with the requested number.
std::vector<CarController*> RaceWorld::cars() const {
    std::vector<CarController*> out;
    if (auto* gm = Game_Manager::instance.get())
        for (const auto& car : gm->list_Cars)
            if (car) out.push_back(car.get());
    return out;
}

float RaceWorld::fastestTopSpeed() const {
    float fastest = 0;
    for (const auto* car : cars()) fastest = std::max(fastest, car->MaxSpeed);
    return fastest;
}

// Gives 0 when the scene has no Track_Path object or that object carries no circuit.
float RaceWorld::lapLength() const {
    if (auto path = engine.scene().find("Track_Path"))
        if (auto* circuit = path->get<WaypointCircuit>()) return circuit->Length();
    return 0;
}

}  // namespace tarmac::race_bench
