// `tarmac championship` runs championship 0 of the shipped catalogue headless by autopilot,
// one lap a race, through the championship manager and the result board: each race hands out
// N, N-1 ... 1 points once each, the standings are every car's sum in the order the board
// shows them, and a win by a local player opens the next championship and its tracks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/championship_run.hpp"
#include "app/game_components.hpp"
#include "championship/championship_inventory.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/settings/temp_dir.hpp"
#include "race/settings_keys.hpp"
#include "support/game_world.hpp"

namespace tarmac::app {
namespace {

// The scenes of championship `index` in the shipped catalogue.
std::vector<std::string> scenesOf(int index) {
    // The lookup goes from template object to component to record, and a miss at any step ends in
    // an empty list. The names are returned by value because the record belongs to this local
    // world and is gone once the function returns.
    test::GameWorld world({.components = registerGameComponents});
    const SceneObject* catalogue = world.templates().find("Championships");
    const auto* inventory = catalogue ? catalogue->get<championshipInventory>() : nullptr;
    const _Championship* record = inventory ? inventory->championship(index) : nullptr;
    return record ? record->scenesName : std::vector<std::string>{};
}

TEST(ChampionshipCommand, ChampionshipZeroRacedByAutopilot) {
    // Checked before the races, since the unlock loop at the end would pass without testing
    // anything if this list were empty.
    const std::vector<std::string> next = scenesOf(1);
    ASSERT_FALSE(next.empty()) << "the catalogue needs a second championship";
    for (int players : {1, 2}) {
        SCOPED_TRACE("players " + std::to_string(players));
        // Each player count gets its own data directory, so championships unlocked in the first
        // run can't show up in the second.
        test::TempDir dir;
        const auto json = (dir / "run.json").string();
        testing::internal::CaptureStdout();
        const int code = championshipCommand(std::vector<std::string>{"--championship", "0", "--headless", "--autopilot", "--players",
                                              std::to_string(players), "--laps", "1", "--seed", "3", "--results-json",
                                              json, "--data-dir", dir.path().string()});
        const std::string out = testing::internal::GetCapturedStdout();
        // The exit code is checked first, because parsing a results file that was never written
        // would throw and hide the command's own output.
        ASSERT_EQ(code, 0) << out;
        std::ifstream in(json);
        const auto run = nlohmann::json::parse(in);
        ASSERT_EQ(run["championship"], 0);
        ASSERT_FALSE(run["tracks"].empty());

        // Points per car index summed over all races, kept outside the track loop to be compared
        // with the final standings.
        std::map<int, int> totals;
        for (const auto& track : run["tracks"]) {
            const auto& board = track["board"];
            const int n = static_cast<int>(board.size());
            ASSERT_GE(n, 2) << track["track"];
            std::vector<int> points, positions;
            std::map<int, int> cars;
            int sum = 0;
            for (const auto& row : board) {
                points.push_back(row["points"].get<int>());
                positions.push_back(row["position"].get<int>());
                sum += row["points"].get<int>();
                ++cars[row["car"].get<int>()];
                totals[row["car"].get<int>()] += row["points"].get<int>();
            }
            // With four cars the rows must read 4, 3, 2, 1 and add up to 10; the last place still
            // earns a point.
            EXPECT_EQ(sum, n * (n + 1) / 2) << track["track"];
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(positions[static_cast<std::size_t>(i)], i + 1) << track["track"];
                EXPECT_EQ(points[static_cast<std::size_t>(i)], n - i) << track["track"];
            }
            // As many different cars as rows means that none appears twice and each got its points
            // once.
            EXPECT_EQ(static_cast<int>(cars.size()), n) << track["track"] << ": a car listed twice";
        }

        const auto& standings = run["standings"];
        // Compared before the loop, because looking up an unknown car in the map below would add
        // it with 0 points and change the size.
        ASSERT_EQ(standings.size(), totals.size());
        for (std::size_t i = 0; i < standings.size(); ++i) {
            const int car = standings[i]["car"], points = standings[i]["points"];
            EXPECT_EQ(points, totals[car]) << "car " << car;
            if (i == 0) continue;
            const int aboveCar = standings[i - 1]["car"], abovePoints = standings[i - 1]["points"];
            EXPECT_GE(abovePoints, points) << "row " << i;
            // Cars 3 and 1 both on 7 points must be listed as 3, then 1. The strict comparison
            // also fails if one car fills both rows.
            if (abovePoints == points) {
                EXPECT_GT(aboveCar, car) << "level on points: the higher car index first";
            }
        }

        const int leader = standings[0]["car"];
        // Local players have the lowest car indices. Car 1 is a human only in the two-player run;
        // with one player its win must leave everything locked.
        const bool humanWon = leader == 0 || (players == 2 && leader == 1);
        EXPECT_EQ(run["unlocked"], humanWon) << out;
        Log log(64, false);
        // Opened after the command has returned, so the checks see what was really saved to disk
        // and not the state of the running game.
        auto store = SettingsStore::open(dir / "settings.db", log);
        ASSERT_TRUE(store);
        // A search with rfind from position 0 matches only at the start of the string, so the
        // flags of the first two championships are compared and later ones ignored.
        EXPECT_EQ(store->getString(keys::ChamionnshipState).rfind(humanWon ? "True,True," : "True,False,", 0), 0u)
            << store->getString(keys::ChamionnshipState);
        // The comparison works both ways: after a human win each of these tracks must be unlocked,
        // otherwise none may be.
        for (const std::string& scene : next)
            EXPECT_EQ(store->getString(keys::trackLock(scene)) == keys::Unlocked, humanWon) << scene;
        EXPECT_NE(out.find("Final standings"), std::string::npos) << out;
    }
}

TEST(ChampionshipCommand, RefusesWhatItCannotRun) {
    struct Case {
        std::vector<std::string> args;
        // Code 2 stands for arguments that are refused as such, code 1 for a well-formed request
        // whose championship isn't in the catalogue.
        int code;
        std::string message;
    };
    test::TempDir dir;
    const std::vector<Case> cases{
        {{"--headless", "--autopilot"}, 2, "--championship N is needed"},
        {{"--championship", "0", "--headless"}, 2, "--autopilot is needed"},
        {{"--championship", "0", "--autopilot", "--players", "3"}, 2, "--players"},
        {{"--championship", "99", "--headless", "--autopilot", "--data-dir", dir.path().string()}, 1,
         "there is no championship 99"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(championshipCommand(c.args), c.code) << c.message;
        // The captured text isn't needed, but the capture must be ended in each round, as gtest
        // allows only one at a time per stream.
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace tarmac::app
