/*
 * Carries a race from its options to an exit status. The choices go into the settings store, then
 * the track's scene is loaded and its laps set, in that order, because the race takes its choices
 * from the store. After that one of three loops runs the frames: a few for a picture, real time in
 * a window, or runRace until the cars finish or a time bound is reached. In runRace a recorder
 * inside the scene gathers laps, respawns and finishes from the lap counter, and its results
 * become the text board and the JSON.
 */
#include "app/race_run.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "ai/car_ai.hpp"
#include "app/car_choices.hpp"
#include "app/game_components.hpp"
#include "app/game_setup.hpp"
#include "app/output_path.hpp"
#include "app/track_file_scene.hpp"
#include "app/track_name.hpp"
#include "platform/core/core.hpp"
#include "platform/data/template_library.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "race/lap_counter.hpp"
#include "race/race_clock_text.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::app {
namespace {

// --autopilot: player cars are driven by their CPU drivers from the first frame of the race,
// in a headless, a windowed and a screenshot race alike.
class AutopilotHandOver : public Component {
    TARMAC_COMPONENT(AutopilotHandOver)

    void Update() override {
        auto* gm = Game_Manager::instance.get();
        // Tries again each frame until the manager is set up.
        if (!gm || !gm->b_initDone) return;
        for (const auto& car : gm->list_Cars)
            if (car)
                if (auto* ai = car->get<CarAI>()) ai->setEnabled(true);
        // One hand-over is enough: the component then switches itself off instead of enabling the
        // drivers again each frame.
        setEnabled(false);
    }
};

void handOverToAutopilot(Engine& engine, const RaceOptions& options) {
    if (options.autopilot) engine.scene().create("AutopilotHandOver").add<AutopilotHandOver>();
}

// Watches the lap counter and the cars from inside the race scene, frame by frame.
class RaceRecorder : public Component {
    TARMAC_COMPONENT(RaceRecorder)
    std::vector<CarResult> cars;

    void Update() override {
        auto* gm = Game_Manager::instance.get();
        // Nothing is recorded until both the manager and the lap counter are set up, so the
        // indexing below meets filled lists.
        if (!gm || !gm->b_initDone) return;
        auto* lap = gm->lapcounter.get();
        if (!lap || !lap->initDone) return;
        const int slots = static_cast<int>(gm->list_Cars.size());
        // Done once, on the first frame that is ready. All four lists share the slot as index.
        // Laps count from 1, so the first rise to 2 marks the end of the first lap.
        if (cars.empty()) {
            cars.resize(slots);
            lapStarts_.assign(slots, 0.0f);
            lastLap_.assign(slots, 1);
            respawning_.assign(slots, false);
        }
        for (int i = 0; i < slots && i < lap->slotCount(); ++i) {
            CarController* car = gm->list_Cars[i].get();
            CarResult& r = cars[i];
            r.slot = i;
            // An empty slot keeps its place in the list but gets no name; the board and the JSON
            // leave out entries without one.
            if (!car) continue;
            r.name = car->object().name();
            // Counts the change from not respawning to respawning, so a respawn that lasts 40
            // frames adds one, not 40.
            if (car->b_CarIsRespawning && !respawning_[i]) ++r.respawns;
            respawning_[i] = car->b_CarIsRespawning;
            // Respawns above are still counted after the finish; position, laps and time are not
            // touched again here.
            if (r.finished) continue;
            r.position = lap->carPosition[i];
            // A lap's time is the clock now less the clock at the last wrap: a rise to lap 2 at
            // 41.5 s stores 41.5, and a rise to lap 3 at 80.0 s stores 38.5.
            if (lap->carLap[i] > lastLap_[i]) {
                r.laps.push_back(lap->Timer - lapStarts_[i]);
                lapStarts_[i] = lap->Timer;
                lastLap_[i] = lap->carLap[i];
            }
            if (lap->raceFinished[i]) {
                r.finished = true;
                r.time = lap->carTime[i];
                // The last lap ends at the line; drop a wrap counted a moment before it.
                if (static_cast<int>(r.laps.size()) >= lap->lapNumber) r.laps.resize(lap->lapNumber - 1);
                // The last lap is what remains of the finish time, so the laps add up to it: in a
                // race of 3 laps with 41.5 and 38.5 stored and a finish at 121.0, it is 41.0.
                float sum = 0;
                for (float l : r.laps) sum += l;
                r.laps.push_back(r.time - sum);
            }
        }
    }

    // An empty list means that recording has not begun, and must give false, or runRace's loop
    // would end before its first frame. Slots without a car do not hold the race open.
    bool allFinished() const {
        auto* gm = Game_Manager::instance.get();
        if (!gm || cars.empty()) return false;
        for (std::size_t i = 0; i < cars.size(); ++i)
            if (gm->list_Cars[i] && !cars[i].finished) return false;
        return true;
    }
    // Gives 0 while there is no lap counter, so runRace cannot rely on this clock alone to stop.
    float raceClock() const {
        auto* gm = Game_Manager::instance.get();
        return gm && gm->lapcounter ? gm->lapcounter->Timer : 0.0f;
    }
    // Ties between finishers are settled by the lap counter after they finish: take the
    // positions it holds now.
    void takeFinalPositions() {
        auto* gm = Game_Manager::instance.get();
        auto* lap = gm ? gm->lapcounter.get() : nullptr;
        if (!lap) return;
        for (std::size_t i = 0; i < cars.size() && i < lap->carPosition.size(); ++i)
            if (cars[i].finished) cars[i].position = lap->carPosition[i];
    }
    int laps() const {
        auto* gm = Game_Manager::instance.get();
        return gm && gm->lapcounter ? gm->lapcounter->lapNumber : 3;
    }

private:
    // Per slot, the race clock at which the current lap began.
    std::vector<float> lapStarts_;
    // Per slot, the highest lap seen so far.
    std::vector<int> lastLap_;
    // Per slot, the respawning flag of the frame before.
    std::vector<bool> respawning_;
};

std::string timeText(float seconds) { return raceClockText(seconds); }

// Used for both storing and checking, so the two compare the same text. A mode other than
// "TimeTrial" becomes Arcade; the parser lets only those two words through.
std::string_view storedMode(const RaceOptions& o) { return o.mode == "TimeTrial" ? keys::mode::TimeTrial : keys::mode::Arcade; }

}  // namespace

// Writes a car choice only for the slots listed in `--cars`; for the others the store keeps what
// it had.
void storeRaceChoices(SettingsStore& store, const RaceOptions& o) {
    store.setString(keys::WhichGameMode, storedMode(o));
    store.setInt(keys::HowManyPlayers, o.players);
    store.setInt(keys::DifficultyChoise, o.difficulty);
    for (std::size_t slot = 0; slot < o.cars.size(); ++slot)
        store.setInt(keys::carLastSelection(static_cast<int>(slot)), o.cars[slot]);
}

// Reads back each key that storeRaceChoices writes; a key added to one must be added to the other.
bool storeHoldsRaceChoices(const SettingsStore& store, const RaceOptions& o) {
    bool holds = store.getString(keys::WhichGameMode) == storedMode(o) && store.getInt(keys::HowManyPlayers) == o.players &&
                 store.getInt(keys::DifficultyChoise) == o.difficulty;
    for (std::size_t slot = 0; slot < o.cars.size(); ++slot)
        holds = holds && store.getInt(keys::carLastSelection(static_cast<int>(slot))) == o.cars[slot];
    return holds;
}

// Without `--laps`, or when the scene has no such object or lap counter, the track's own number
// stands. Setting it twice does no harm, as the value is the same.
void applyLaps(Engine& engine, const RaceOptions& options) {
    if (options.laps)
        if (auto lapObject = engine.scene().find("StartLine_lapCounter"))
            if (auto* lap = lapObject.get<LapCounter>()) lap->lapNumber = *options.laps;
}

// Expects the track's scene to be loaded already, since it adds its helper objects to the current
// scene. It hands over to the autopilot and sets the laps itself, so it can also be called without
// runRaceCommand.
RaceResult runRace(Engine& engine, const RaceOptions& options) {
    RaceResult result;
    result.track = options.track;
    result.seed = options.seed;
    handOverToAutopilot(engine, options);
    Ref<RaceRecorder> watch = &engine.scene().create("RaceRecorder").add<RaceRecorder>();
    applyLaps(engine, options);

    // Without a limit, 60 s plus 150 s a lap: 510 s for the 3 laps assumed when `--laps` is not
    // given, 810 s for 5.
    const double bound = options.timeLimit > 0 ? options.timeLimit : 60.0 + 150.0 * (options.laps ? *options.laps : 3);
    const double start = engine.time().time;
    const auto wallStart = std::chrono::steady_clock::now();
    // Two clocks bound the race. The race clock may stand still, before the start for instance, so
    // the engine's time ends the loop 60 s after the bound: at 570 s for a bound of 510.
    while (!engine.quitRequested() && watch && !watch->allFinished() && watch->raceClock() < bound &&
           engine.time().time - start < bound + 60.0)
        engine.frame();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.simulatedSeconds = engine.time().time - start;
    if (watch) {
        // Must come before the cars are copied, or the result would keep the positions of the
        // moment each car finished.
        watch->takeFinalPositions();
        result.cars = watch->cars;
        result.allFinished = watch->allFinished();
    }
    return result;
}

std::string formatResultBoard(const RaceResult& r) {
    std::string out = "Result board: " + r.track + " (seed " + std::to_string(r.seed) + ")\n";
    out += "pos  slot  car                   time        respawns  laps\n";
    // Pointers into `r.cars`, so sorting for the board leaves the result itself in slot order.
    std::vector<const CarResult*> order;
    for (const auto& c : r.cars)
        if (!c.name.empty()) order.push_back(&c);
    // Finishers come first, then the rest, each group by position; equal positions stay in slot
    // order because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [](const CarResult* a, const CarResult* b) {
        if (a->finished != b->finished) return a->finished;
        return a->position < b->position;
    });
    for (const CarResult* c : order) {
        // Holds the fixed columns only, whose widths match the heading above; snprintf cuts what
        // does not fit. The laps are appended to the string itself, so their number is not limited
        // by this buffer.
        char line[160];
        std::snprintf(line, sizeof line, "%-4d %-5d %-21s %-11s %-9d ", c->position, c->slot, c->name.c_str(),
                      c->finished ? timeText(c->time).c_str() : "DNF", c->respawns);
        out += line;
        for (std::size_t i = 0; i < c->laps.size(); ++i) out += (i ? "  " : "") + timeText(c->laps[i]);
        out += "\n";
    }
    char tail[200];
    // 120 s simulated in 2 s gives "60x"; a wall time of zero prints 0 instead of dividing by it.
    std::snprintf(tail, sizeof tail, "simulated %.1f s in %.2f s of wall time: %.0fx real time%s\n", r.simulatedSeconds,
                  r.wallSeconds, r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0.0,
                  r.allFinished ? "" : " (not every car finished)");
    return out + tail;
}

// Lists the cars in slot order, not by rank, with times as plain numbers of seconds rather than
// the board's clock text.
nlohmann::json resultJson(const RaceResult& r) {
    nlohmann::json cars = nlohmann::json::array();
    for (const auto& c : r.cars) {
        if (c.name.empty()) continue;
        cars.push_back({{"slot", c.slot},
                        {"name", c.name},
                        {"finished", c.finished},
                        {"position", c.position},
                        {"time", c.time},
                        {"laps", c.laps},
                        {"respawns", c.respawns}});
    }
    return {{"track", r.track},
            {"seed", r.seed},
            {"simulated_seconds", r.simulatedSeconds},
            {"wall_seconds", r.wallSeconds},
            {"cars", cars}};
}

int raceCommand(const std::vector<std::string>& args) {
    const RaceParse parsed = parseRaceOptions(args);
    // Looked at before the error, so a line with `--help` and a later mistake still prints the
    // usage and returns 0.
    if (parsed.options.help) {
        std::printf("%s", raceUsage().c_str());
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tarmac race: %s\n(tarmac race --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    const RaceOptions& o = parsed.options;
    // What the race writes at its end must be writable before it starts.
    for (const auto& [option, path] : {std::pair{"--results-json", &o.resultsJson}, std::pair{"--screenshot", &o.screenshot}}) {
        // `path` points to an optional: an option that was not given has no file to try.
        if (!*path) continue;
        if (const std::string problem = outputPathProblem(**path); !problem.empty()) {
            std::fprintf(stderr, "tarmac race: %s: cannot write %s (%s)\n", option, (*path)->c_str(), problem.c_str());
            return 2;
        }
    }
    Game game = createGame(raceSetup(o), registerGameComponents);
    return runRaceCommand(game, o);
}

GameSetupOptions raceSetup(const RaceOptions& o) {
    GameSetupOptions setup;
    setup.headless = o.headless;
    setup.dataDir = o.dataDir;
    setup.seed = o.seed;
    setup.fixedFrameDuration = 0.02;  // one physics step per frame
    setup.qualityLevel = o.qualityLevel;
    setup.showFps = o.showFps;
    // A headless run prints its result board; what went wrong still shows (a settings store
    // that cannot keep the choices, a track that does not load).
    setup.logFrom = o.headless ? LogLevel::Warning : LogLevel::Debug;
    // A headless race with `--screenshot` still needs the presentation, as there is a picture to
    // save.
    setup.presentation = !o.headless || o.screenshot.has_value();
    return setup;
}

// Takes the options by value because `track` is replaced by the name of the scene found. Returns 0
// when done, 1 when the store, the loading or a file fails, 2 for a choice to correct, and 3 when
// the race stopped before every car had finished.
int runRaceCommand(Game& game, RaceOptions o) {
    Engine& engine = *game.engine;
    if (o.trackFile) {
        const TrackFileScene added = addTrackFileScene(engine, *o.trackFile);
        if (added.sceneName.empty()) {
            std::fprintf(stderr, "tarmac race: --track-file: %s\n", added.problem.c_str());
            return 2;
        }
        o.track = added.sceneName;
    } else {
        const TrackMatch match = matchTrackName(o.track, engine);
        if (match.scene.empty()) {
            std::fprintf(stderr, "tarmac race: --track: %s\n", match.problem.c_str());
            return 2;
        }
        o.track = match.scene;
    }
    // Done before anything is stored, so a car index outside its slot's list does not reach the
    // settings.
    if (auto* templates = engine.service<TemplateLibrary>()) {
        if (const std::string problem = carChoiceProblem(o.cars, carsPerSlot(*templates)); !problem.empty()) {
            std::fprintf(stderr, "tarmac race: %s\n", problem.c_str());
            return 2;
        }
    }
    // The race reads its choices from the store: it runs only if the store holds them (it
    // keeps them in memory when its file cannot take them; the log says so).
    auto* store = engine.service<SettingsStore>();
    if (store) storeRaceChoices(*store, o);
    if (!store || !storeHoldsRaceChoices(*store, o)) {
        std::fprintf(stderr, "tarmac race: the settings store does not hold the race's choices, so the race would not be "
                             "the one asked for\n");
        return 1;
    }
    if (!engine.loadSceneNow(o.track)) {
        if (o.trackFile) std::fprintf(stderr, "tarmac race: could not load the track file %s\n", o.trackFile->c_str());
        else std::fprintf(stderr, "tarmac race: could not load the track \"%s\"\n", o.track.c_str());
        return 1;
    }
    // Before the race's first frame, which writes "Lap 1/N" from the lap counter; windowed
    // and screenshot races as well as headless ones.
    applyLaps(engine, o);

    // Only for the two paths that do not go through runRace, which hands over itself; without this
    // condition a headless race would get two such objects.
    if (o.screenshot || (!o.headless && game.windowed)) handOverToAutopilot(engine, o);
    if (o.screenshot) {
        // `frames` is -1 unless given, which means 5 here. This path ends with the picture, so no
        // result board is made.
        for (int i = 0; i < (o.frames > 0 ? o.frames : 5); ++i) engine.frame();
        if (!game.renderer->saveScreenshot(*o.screenshot)) {
            std::fprintf(stderr, "tarmac race: could not write %s\n", o.screenshot->c_str());
            return 1;
        }
        std::printf("saved %s\n", o.screenshot->c_str());
        return 0;
    }
    if (!o.headless && game.windowed) {
        // A race to play: real time until the window closes.
        auto last = std::chrono::steady_clock::now();
        while (!engine.quitRequested()) {
            const auto now = std::chrono::steady_clock::now();
            // Each frame is given the wall time since the one before began, so a slow frame is
            // followed by a longer step and the race keeps real time.
            engine.frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return 0;
    }
    // Reached by headless races, and also by others when the game has no window.
    const RaceResult result = runRace(engine, o);
    std::printf("%s", formatResultBoard(result).c_str());
    if (o.resultsJson) {
        std::ofstream out(*o.resultsJson);
        out << resultJson(result).dump(2) << "\n";
        // Flushed before the test, so that text still in the buffer cannot fail unnoticed after
        // the status is chosen.
        if (!out.flush()) {
            std::fprintf(stderr, "tarmac race: could not write %s\n", o.resultsJson->c_str());
            return 1;
        }
    }
    return result.allFinished ? 0 : 3;
}

}  // namespace tarmac::app
