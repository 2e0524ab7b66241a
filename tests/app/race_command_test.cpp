// `tarmac race` as a player or a track designer runs it, in this process: arguments that the
// content refuses fail before the race with one line; the race run is the one asked for
// whatever the settings store can keep (a full disk, a read-only data folder), and says what
// the store could not do; a track file from anywhere races as the shipped one does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/car_ai.hpp"
#include "app/game_components.hpp"
#include "app/race_run.hpp"
#include "platform/settings/full_disk.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/settings/temp_dir.hpp"
#include "platform/settings/unprivileged.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "race/lap_counter.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::app {
namespace {

namespace fs = std::filesystem;

struct RaceRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

RaceRun race(const std::vector<std::string>& args) {
    RaceRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.exitCode = raceCommand(args);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

// The rows of a printed result board.
int boardRows(const std::string& out) {
    int rows = 0;
    bool inBoard = false;
    for (std::size_t at = 0, end; at < out.size(); at = end + 1) {
        end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        if (line.rfind("simulated ", 0) == 0) inBoard = false;
        if (inBoard) ++rows;
        if (line.rfind("pos ", 0) == 0) inBoard = true;
    }
    return rows;
}

// A data folder whose store holds a one-car Time Trial, as an earlier run left it.
void storeEarlierTimeTrial(const fs::path& dataDir) {
    Log log{16, false};
    auto store = SettingsStore::open(dataDir / "settings.db", log);
    ASSERT_TRUE(store->isPersistent());
    ASSERT_TRUE(store->setString(keys::WhichGameMode, keys::mode::TimeTrial));
    ASSERT_TRUE(store->setInt(keys::HowManyPlayers, 1));
}

std::string storedMode(const fs::path& dataDir) {
    Log log{16, false};
    return SettingsStore::open(dataDir / "settings.db", log)->getString(keys::WhichGameMode);
}

nlohmann::json boardOf(const fs::path& file) {
    nlohmann::json board = nlohmann::json::parse(std::ifstream(file));
    board.erase("wall_seconds");
    board.erase("track");
    return board;
}

TEST(RaceCommand, WhatTheContentRefusesFailsBeforeTheRaceWithOneLine) {
    test::TempDir dir;
    const std::string data = (dir / "data").string();
    std::ofstream(dir / "Speedway.json") << "{}";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string missing = (dir / "missing").string();
    const std::vector<Case> cases{
        {{"--track", "Speedway", "--cars", "99"},
         "tarmac race: --cars: the car index of slot 0 needs a whole number from 0 to 5, got \"99\"; slot 0's cars are "
         "0 Falcon, 1 Comet, 2 Hornet, 3 Spark, 4 Viper, 5 Mite\n"},
        {{"--track", "Speedway", "--cars", "0,1,2,3,0"},
         "tarmac race: --cars gives 5 car indices, but the car data has car lists for 4 grid slots\n"},
        {{"--track", "Speedway", "--results-json", missing + "/board.json"},
         "tarmac race: --results-json: cannot write " + missing + "/board.json (No such file or directory)\n"},
        {{"--track", "Speedway", "--results-json", dir.path().string()},
         "tarmac race: --results-json: cannot write " + dir.path().string() + " (Is a directory)\n"},
        {{"--track", "Speedway", "--screenshot", missing + "/shot.png"},
         "tarmac race: --screenshot: cannot write " + missing + "/shot.png (No such file or directory)\n"},
        {{"--track", "Speedwya"},
         "tarmac race: --track: no track named \"Speedwya\" (did you mean \"Speedway\"?); the tracks are Speedway, "
         "Hairpins, Hillside, Dunes, Crossway, Longshore, Summit, Duskport\n"},
        {{"--track", "moon"},
         "tarmac race: --track: no track named \"moon\"; the tracks are Speedway, Hairpins, Hillside, Dunes, Crossway, "
         "Longshore, Summit, Duskport\n"},
        {{"--track-file", missing + "/oval.json"}, "tarmac race: --track-file: no track file " + missing + "/oval.json\n"},
        {{"--track-file", (dir / "Speedway.json").string()},
         "tarmac race: --track-file: the content already has a scene named \"Speedway\"; give the file another name\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        for (const char* more : {"--headless", "--autopilot", "--data-dir"}) args.push_back(more);
        args.push_back(data);
        SCOPED_TRACE(c.err);
        const RaceRun run = race(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");  // no race was run
        EXPECT_FALSE(fs::exists(missing));
    }
    // Nothing refused was stored.
    Log log{16, false};
    auto store = SettingsStore::open(dir / "data" / "settings.db", log);
    EXPECT_FALSE(store->hasKey(keys::carLastSelection(0)));
    EXPECT_FALSE(store->hasKey(keys::WhichGameMode));
}

// full_disk.hpp fails SQLite's writes as a full disk does (SQLITE_FULL); the store opened
// before the race cannot take the choices.
TEST(RaceCommand, OnAFullDiskTheRaceAskedForIsRunAndTheFailedWriteIsPrinted) {
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(storeEarlierTimeTrial(dir / "data"));
    test::FullDisk disk;
    disk.fill();
    const RaceParse parsed = parseRaceOptions(
        {"--track", "Speedway", "--mode", "Arcade", "--players", "2", "--headless", "--time-limit", "2", "--data-dir",
         (dir / "data").string()});
    ASSERT_EQ(parsed.error, "");
    Game game = createGame(raceSetup(parsed.options), registerGameComponents);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int exitCode = runRaceCommand(game, parsed.options);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(exitCode, 3);  // the time limit ended it: nobody drove the players' cars
    EXPECT_GT(disk.refusedWrites(), 0);
    // One line, on stderr although the run is headless.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(err.rfind("[error] Settings store \"" + (dir / "data" / "settings.db").string() + "\"", 0), 0u) << err;
    EXPECT_NE(err.find("disk is full"), std::string::npos) << err;
    EXPECT_NE(err.find("kept in memory for the rest of this run"), std::string::npos) << err;

    // A two-player Arcade race: the whole grid, the second car a player's.
    EXPECT_EQ(boardRows(out), 4) << out;
    auto* manager = Game_Manager::instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->list_Cars.size(), 4u);
    ASSERT_TRUE(manager->list_Cars[1]);
    const auto* secondDriver = manager->list_Cars[1]->get<CarAI>();
    ASSERT_NE(secondDriver, nullptr);
    EXPECT_FALSE(secondDriver->enabled());

    game.engine.reset();
    disk.makeRoom();
    EXPECT_EQ(storedMode(dir / "data"), keys::mode::TimeTrial);  // the file keeps what it held
}

// The kernel refuses the writes: as root the race runs in a child that has become nobody.
TEST(RaceCommand, InAReadOnlyDataFolderTheRaceAskedForIsRunWithOneWarning) {
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(storeEarlierTimeTrial(dir / "data"));
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The child reads the content from a copy it may read: the source tree may sit in a folder
    // only its owner can enter (a fresh clone under mktemp -d, say).
    const fs::path content = dir / "content";
    fs::copy(fs::path(TARMAC_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const std::string problem = test::inUnprivilegedChild([&]() -> std::string {
        setenv("TARMAC_CONTENT_DIR", content.c_str(), 1);
        const RaceRun run = race({"--track", "Speedway", "--headless", "--autopilot", "--laps", "1", "--data-dir",
                              (dir / "data").string()});
        if (run.exitCode != 0) return "exit code " + std::to_string(run.exitCode) + ": " + run.err;
        if (boardRows(run.out) != 4) return "not an Arcade race:\n" + run.out;
        if (run.err.find('\n') != run.err.size() - 1 || run.err.rfind("[warning] Settings store", 0) != 0 ||
            run.err.find("cannot be written") == std::string::npos)
            return "expected one warning about the store, got: " + run.err;
        return "";
    });
    EXPECT_EQ(problem, "");
    fs::permissions(dir / "data", fs::perms::owner_all);
    EXPECT_EQ(storedMode(dir / "data"), keys::mode::TimeTrial);
}

TEST(RaceCommand, ATrackFileFromAnywhereRacesAsTheShippedTrack) {
    test::TempDir dir;
    const fs::path shipped = fs::path(TARMAC_SOURCE_DIR) / "content" / "tracks" / "hairpins.json";
    fs::copy_file(shipped, dir / "my_hairpins.json");
    const std::vector<std::string> common{"--headless", "--autopilot", "--laps", "1", "--seed", "3",
                                          "--data-dir", (dir / "data").string()};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        return args;
    };
    const RaceRun designer = race(with({"--track-file", (dir / "my_hairpins.json").string(), "--results-json",
                                    (dir / "designer.json").string()}));
    EXPECT_EQ(designer.exitCode, 0) << designer.err;
    EXPECT_EQ(designer.err, "");
    EXPECT_EQ(designer.out.rfind("Result board: my_hairpins (seed 3)\n", 0), 0u) << designer.out;
    const RaceRun ship = race(with({"--track", "Hairpins", "--results-json", (dir / "shipped.json").string()}));
    EXPECT_EQ(ship.exitCode, 0) << ship.err;
    EXPECT_EQ(boardOf(dir / "designer.json"), boardOf(dir / "shipped.json"));
}

// What a player types: the track's name in any case, and laps that the race shows from its
// first frame, in a race that is looked at (a screenshot's) as in a headless one.
TEST(RaceCommand, TheTrackNameIsMatchedWithoutCaseAndTheLapsReachTheRaceView) {
    test::TempDir dir;
    struct Case {
        std::string track;
        std::vector<std::string> more;
    };
    const std::vector<Case> cases{
        {"speedway", {"--headless", "--time-limit", "1"}},
        {"HAIRPINS", {"--screenshot", (dir / "shot.png").string(), "--frames", "3"}},  // in a window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        std::vector<std::string> args{"--track", c.track, "--laps", "5", "--data-dir", (dir / "data").string()};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const RaceParse parsed = parseRaceOptions(args);
        ASSERT_EQ(parsed.error, "");
        Game game = createGame(raceSetup(parsed.options), registerGameComponents);
        testing::internal::CaptureStdout();
        const int exitCode = runRaceCommand(game, parsed.options);
        testing::internal::GetCapturedStdout();
        EXPECT_NE(exitCode, 2);
        auto* manager = Game_Manager::instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->lapcounter);
        EXPECT_EQ(manager->lapcounter->lapNumber, 5);
        const auto* lapText = manager->Player1LapCounter ? manager->Player1LapCounter->get<ui::Text>() : nullptr;
        ASSERT_NE(lapText, nullptr);
        EXPECT_EQ(lapText->text, "Lap 1/5");
    }
}

TEST(RaceCommand, ABrokenTrackFileIsRefusedWithTheTrackReadersMessages) {
    test::TempDir dir;
    std::ofstream(dir / "loop.json") << R"({"name": "Loop", "points": [[0, 0, 0], [10, 0, 0]]})";
    const RaceRun run = race({"--track-file", (dir / "loop.json").string(), "--headless", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("[error] " + (dir / "loop.json").string() +
                           ": /points: a closed track needs at least 4 control points, got 2\n"),
              std::string::npos)
        << run.err;
    const std::string last = "tarmac race: could not load the track file " + (dir / "loop.json").string() + "\n";
    ASSERT_GE(run.err.size(), last.size());
    EXPECT_EQ(run.err.substr(run.err.size() - last.size()), last) << run.err;
}

}  // namespace
}  // namespace tarmac::app
