/*
 * Drives one championship through its tracks without a player and reports boards, standings and
 * unlock. The command checks its options, creates the game, hands it to the run, then prints the
 * outcome and can write it as JSON. The run places the manager and selects the championship; for
 * each track it waits for the load, races, waits for the board and copies the results before
 * asking for the next track. A step that fails ends the run with a problem text, which the command
 * turns into exit code 1.
 */
#include "app/championship_run.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/game_components.hpp"
#include "app/output_path.hpp"
#include "app/race_run.hpp"
#include "app/whole_number.hpp"
#include "championship/car_position_compare.hpp"
#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "platform/core/core.hpp"
#include "platform/data/template_library.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "race/lap_counter.hpp"
#include "race/settings_keys.hpp"
#include "race/time_result.hpp"

namespace tarmac::app {

namespace {

constexpr std::string_view kManagerTemplate = "ChampionshipManager";
constexpr std::string_view kManagerName = "championshipManager";
constexpr std::string_view kBoardName = "Result_Championship";
// Bounds on the waits between races, in seconds of game time: a track load, and the board
// from the last finish to its stamp's end (congratulation page, then the stamp).
constexpr double kLoadBound = 30;
constexpr double kBoardBound = 30;
// A standings picture is taken once its stamp has had this long to settle.
constexpr double kPictureDelay = 1.5;

// Runs frames until done() holds and tells whether it did. The condition is tested before the
// first frame, so one that already holds costs nothing, and before the bound, so success on the
// last frame still counts. Time is the engine's: at 60 frames per game second a bound of 30 is
// about 1800 frames, however long they really take. A quit request also gives false, so callers
// cannot tell it from a timeout.
bool runFor(Engine& engine, const std::function<bool()>& done, double bound) {
    const double start = engine.time().time;
    while (!done()) {
        if (engine.quitRequested() || engine.time().time - start > bound) return false;
        engine.frame();
    }
    return true;
}

// Searches the current scene on each call, since every track has its own scene; null while the
// object or its component is not there.
TimeResult* findBoard(Engine& engine) {
    auto object = engine.scene().find(kBoardName);
    return object ? object->get<TimeResult>() : nullptr;
}

// Rows keep the order standingsOf gives. Without a board to supply names, the car index serves as
// the name, so car 3 is called "3".
std::vector<StandingsRow> standingsNow(const championshipM& manager, const TimeResult* board, int players) {
    std::vector<StandingsRow> rows;
    for (const carPositionCompare& entry : standingsOf(manager.listScore))
        rows.push_back({entry.car, board ? board->standingsName(entry.car, players) : std::to_string(entry.car), entry.total});
    return rows;
}

// Reads two parallel lists: entry i of listCarPosition is the car in place i + 1, and entry i of
// listPoints its points. The loop ends with the shorter list.
std::vector<BoardRow> trackBoard(const TimeResult& board) {
    std::vector<BoardRow> rows;
    const LapCounter* lap = board.lapCounter.get();
    for (std::size_t i = 0; i < board.listCarPosition.size() && i < board.listPoints.size(); ++i) {
        const int car = board.listCarPosition[i];
        // carTime is indexed by car, not by finishing place. Without a lap counter, or for a car
        // outside the list, the time stays empty.
        const bool timed = lap && car >= 0 && car < static_cast<int>(lap->carTime.size());
        rows.push_back({static_cast<int>(i) + 1, car, board.playerNameText(car),
                        timed ? TimeResult::F_Timer(lap->carTime[static_cast<std::size_t>(car)]) : std::string(),
                        board.listPoints[i]});
    }
    return rows;
}

// Null when the template is missing or its copy carries no championshipM; the caller reports both
// as a missing template.
championshipM* placeManager(Engine& engine) {
    auto* templates = engine.service<TemplateLibrary>();
    const SceneObject* original = templates ? templates->find(kManagerTemplate) : nullptr;
    if (!original) return nullptr;
    SceneObject& object = engine.scene().instantiate(*original);
    object.setName(std::string(kManagerName));
    return object.get<championshipM>();
}

}  // namespace

std::string championshipUsage() {
    return "usage: tarmac championship --championship N --headless --autopilot [options]\n"
           "  --championship N        the championship to run, from 0 in menu order\n"
           "  --headless              no window and no sound (leave it out with --screenshots)\n"
           "  --autopilot             every car, the players' too, driven by its CPU driver\n"
           "  --players 1|2           local players (default 1)\n"
           "  --laps N                laps of every race (default: each track's)\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --results-json FILE     write every track's board and the standings as JSON\n"
           "  --screenshots DIR       windowed: save each standings page as DIR/standings_K.png\n"
           "  --data-dir DIR          where settings live (default $XDG_DATA_HOME/tarmac)\n"
           "The championship's unlock is stored as in the game: winning it opens the next one.\n";
}

// Reads the arguments in one pass that ends at the first error. The two lambdas report through
// r.error, which the loop condition tests, so an option whose value was refused keeps its default.
ChampionshipParse parseChampionshipOptions(const std::vector<std::string>& args) {
    ChampionshipParse r;
    auto& o = r.options;
    bool championshipGiven = false;
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        auto value = [&] { return optionValue(args, i, r.error); };
        auto number = [&](std::uint64_t lo, std::uint64_t hi, std::uint64_t& out) {
            return readNumberOption(a, value(), lo, hi, out, r.error);
        };
        std::uint64_t n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--championship") {
            // The upper bound keeps the cast to int exact. Whether that championship exists is
            // only known once the manager has its catalogue, so the run checks it.
            if (number(0, 999, n)) o.championship = static_cast<int>(n);
            // The default 0 is itself a valid choice, so a flag has to record that the option was
            // given.
            championshipGiven = true;
        } else if (a == "--players") {
            if (number(1, 2, n)) o.players = static_cast<int>(n);
        } else if (a == "--laps") {
            if (number(1, 99, n)) o.laps = static_cast<int>(n);
        } else if (a == "--seed") {
            if (number(0, std::numeric_limits<std::uint64_t>::max(), n)) o.seed = n;
        } else if (a == "--headless") o.headless = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--results-json") {
            if (auto* v = value()) o.resultsJson = *v;
        } else if (a == "--screenshots") {
            if (auto* v = value()) o.screenshots = *v;
        } else if (a == "--data-dir") {
            if (auto* v = value()) o.dataDir = *v;
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
    }
    // Rules between options wait until all are read, so their order on the command line does not
    // matter. Help skips them, which lets it stand alone.
    if (r.error.empty() && !o.help) {
        if (!championshipGiven) r.error = "--championship N is needed";
        else if (!o.autopilot) r.error = "--autopilot is needed: a championship to play starts from the menu";
        else if (o.screenshots && o.headless) r.error = "--screenshots needs a window: leave out --headless";
    }
    return r;
}

// On an early return the tracks already finished stay in the outcome, but the final standings and
// the unlock are filled in only at the end.
ChampionshipOutcome runChampionship(Game& game, const ChampionshipOptions& o) {
    Engine& engine = *game.engine;
    ChampionshipOutcome out;
    out.championship = o.championship;
    auto* store = engine.service<SettingsStore>();
    if (!store) {
        out.problem = "no settings store";
        return out;
    }
    // Written before the manager's first frame, so whatever reads these settings from then on
    // finds this run's mode and player count.
    store->setString(keys::WhichGameMode, keys::mode::Championship);
    store->setInt(keys::HowManyPlayers, o.players);

    championshipM* placed = placeManager(engine);
    if (!placed) {
        out.problem = "the content has no template \"" + std::string(kManagerTemplate) + "\"";
        return out;
    }
    engine.frame();  // the manager starts: it stays through the loads and reads the stored unlocks
    Ref<championshipM> manager = championshipM::instance;
    if (!manager) {
        out.problem = "the championship manager did not start";
        return out;
    }
    // Null for a missing inventory as well as for an index the catalogue does not hold.
    const _Championship* record = manager->champInventory ? manager->champInventory->championship(o.championship) : nullptr;
    if (!record) {
        out.problem = "there is no championship " + std::to_string(o.championship) + " (the catalogue holds " +
                      std::to_string(manager->championshipCount()) + ")";
        return out;
    }
    out.name = record->championshipName;
    // Indices start at 0: with four championships, number 3 has no next one because 3 + 1 < 4 is
    // false. The unlock state is read now because winning may change it.
    out.nextExists = o.championship + 1 < manager->championshipCount();
    out.nextWasOpen = manager->isUnlocked(o.championship + 1);
    if (!manager->canBeStarted(o.championship)) {
        out.problem = "championship " + std::to_string(o.championship) + " names a scene the build does not hold";
        return out;
    }

    RaceOptions race;
    race.headless = o.headless;
    race.autopilot = o.autopilot;
    race.laps = o.laps;
    race.seed = o.seed;
    // The init call takes no argument, so the selection is set before it.
    manager->currentSelectedChampionship = o.championship;
    manager->KVR_Init_Championship();
    const int tracks = static_cast<int>(record->scenesName.size());
    for (int t = 0; t < tracks; ++t) {
        const std::string& scene = record->scenesName[static_cast<std::size_t>(t)];
        // The load switches scenes at the end of a frame: the old race manager is gone then.
        Ref<Game_Manager> previous = Game_Manager::instance;
        // Waits for a different race manager, not just for one to exist: the finished track's
        // manager is still there for a while, and the race would otherwise start on it. The first
        // track is awaited in the same way.
        if (!runFor(engine, [&] { return Game_Manager::instance && Game_Manager::instance.get() != previous.get(); },
                    kLoadBound)) {
            out.problem = "the track \"" + scene + "\" did not load";
            return out;
        }
        race.track = scene;
        // A race in which some cars did not finish is no failure here; it only adds a note to the
        // printed heading.
        const RaceResult result = runRace(engine, race);
        TimeResult* board = nullptr;
        // Ready means the board is active and its stamp, if it has one, has finished its
        // animation. Each poll searches again and leaves the latest board in the outer variable.
        const bool ready = runFor(engine, [&] {
            board = findBoard(engine);
            return board && board->object().activeInHierarchy() &&
                   (!board->objStamp_01 || board->objStamp_01->KVR_CheckIfAnimationEnded());
        }, kBoardBound);
        if (!ready || !manager) {
            out.problem = "the championship board did not open on \"" + scene + "\"";
            return out;
        }
        // The plain pointer cannot show that its object is gone. The picture wait below runs more
        // frames, so the Ref is what gets tested before the board is used again.
        Ref<TimeResult> watched = board;
        // The rows are copied straight after this call, before another frame runs, so they belong
        // to this track's board.
        board->KVR_NextTrackOrRestartChampionship();
        TrackOutcome track{scene, trackBoard(*board), standingsNow(*manager, board, o.players)};
        std::printf("%s", formatStandings("After " + scene + " (track " + std::to_string(t + 1) + "/" +
                                              std::to_string(tracks) + (result.allFinished ? "" : ", not every car finished") + ")",
                                          track.standings)
                              .c_str());
        out.tracks.push_back(std::move(track));
        if (o.screenshots && game.renderer) {
            // The condition never holds, so the wait lasts its full length and its false result is
            // expected. A picture that cannot be saved prints a message and the championship goes
            // on.
            runFor(engine, [] { return false; }, kPictureDelay);
            const auto file = std::filesystem::path(*o.screenshots) / ("standings_" + std::to_string(t + 1) + ".png");
            if (!game.renderer->saveScreenshot(file.string())) std::fprintf(stderr, "tarmac championship: could not write %s\n", file.c_str());
        }
        // With three tracks this is called for t = 0 and 1; the next turn of the loop then waits
        // for the load.
        if (t + 1 < tracks && watched) watched->KVR_LoadNextChampionshipTrack();
    }
    out.standings = out.tracks.empty() ? std::vector<StandingsRow>{} : out.tracks.back().standings;
    // Also true when the next championship was open beforehand, so the command looks at
    // nextWasOpen first.
    out.unlocked = out.nextExists && manager && manager->isUnlocked(o.championship + 1);
    return out;
}

// The place is the row's position in the list, so equal points still get different places. Each
// line is limited to 119 characters by the buffer.
std::string formatStandings(const std::string& title, const std::vector<StandingsRow>& standings) {
    std::string text = title + "\n";
    for (std::size_t i = 0; i < standings.size(); ++i) {
        char line[120];
        std::snprintf(line, sizeof line, "  %2zu  %-12s %4d\n", i + 1, standings[i].name.c_str(), standings[i].points);
        text += line;
    }
    return text;
}

// Holds each track's board but only the final standings. The problem text is left out, because the
// command writes this only for a run without one.
nlohmann::json championshipJson(const ChampionshipOutcome& c) {
    nlohmann::json tracks = nlohmann::json::array();
    for (const TrackOutcome& t : c.tracks) {
        nlohmann::json board = nlohmann::json::array();
        for (const BoardRow& r : t.board)
            board.push_back({{"position", r.position}, {"car", r.car}, {"name", r.name}, {"time", r.time}, {"points", r.points}});
        tracks.push_back({{"track", t.track}, {"board", board}});
    }
    nlohmann::json standings = nlohmann::json::array();
    for (const StandingsRow& s : c.standings) standings.push_back({{"car", s.car}, {"name", s.name}, {"points", s.points}});
    return {{"championship", c.championship}, {"tracks", tracks}, {"standings", standings}, {"unlocked", c.unlocked}};
}

int championshipCommand(const std::vector<std::string>& args) {
    const ChampionshipParse parsed = parseChampionshipOptions(args);
    // Help is answered before the error is looked at, so "--help" followed by an unknown option
    // still prints the usage and returns 0.
    if (parsed.options.help) {
        std::printf("%s", championshipUsage().c_str());
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tarmac championship: %s\n(tarmac championship --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    const ChampionshipOptions& o = parsed.options;
    if (o.resultsJson)
        if (const std::string problem = outputPathProblem(*o.resultsJson); !problem.empty()) {
            std::fprintf(stderr, "tarmac championship: --results-json: cannot write %s (%s)\n", o.resultsJson->c_str(),
                         problem.c_str());
            return 2;
        }
    // These options only shape the game being created; the run fills its own RaceOptions for the
    // races.
    RaceOptions race;
    race.headless = o.headless;
    race.dataDir = o.dataDir;
    race.seed = o.seed;
    if (o.screenshots) race.screenshot = *o.screenshots;  // a window that draws
    Game game = createGame(raceSetup(race), registerGameComponents);
    const ChampionshipOutcome outcome = runChampionship(game, o);
    if (!outcome.problem.empty()) {
        std::fprintf(stderr, "tarmac championship: %s\n", outcome.problem.c_str());
        return 1;
    }
    std::printf("%s", formatStandings("Final standings: " + outcome.name, outcome.standings).c_str());
    if (!outcome.nextExists) std::printf("No championship follows this one.\n");
    else if (outcome.nextWasOpen) std::printf("The next championship was already open.\n");
    else std::printf(outcome.unlocked ? "The next championship is unlocked.\n" : "The next championship stays locked.\n");
    if (o.resultsJson) {
        std::ofstream file(*o.resultsJson);
        file << championshipJson(outcome).dump(2) << "\n";
        // Flushing pushes the buffered text out, so a write error shows here; a file that did not
        // open fails the same test.
        if (!file.flush()) {
            std::fprintf(stderr, "tarmac championship: could not write %s\n", o.resultsJson->c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace tarmac::app
