// The golden race record: seeded headless races on every shipped track, at the three
// difficulties, with 4- and 20-car grids and a scripted keyboard player, each compared in full
// (positions, every lap time to the millisecond, respawns) with its file in records/. A change
// that moves a race fails here with the diff; when the change is meant, scripts/golden-update
// writes the files anew and the commit says why.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "golden/golden_board.hpp"
#include "platform/core/core.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/scene_generators.hpp"
#include "race/game_manager.hpp"
#include "track/track_generator.hpp"
#include "whole_race/scripted_driver.hpp"
#include "whole_race/whole_race_world.hpp"

namespace tarmac::golden_test {
namespace {

using whole_race_test::WholeRace;

struct GoldenCase {
    std::string track;
    int difficulty = 1;
    int cars = 4;
    bool human = false;  // player 1 at the keyboard (the scripted driver), else on autopilot
    std::uint64_t seed = 3;
};

constexpr const char* kLevels[] = {"Easy", "Medium", "Expert"};

std::string caseName(const GoldenCase& c) {
    return c.track + "_" + kLevels[c.difficulty] + "_" + std::to_string(c.cars) + "cars" + (c.human ? "_Human" : "") +
           "_seed" + std::to_string(c.seed);
}

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    for (const auto& track : whole_race_test::kShippedTracks) {
        for (int level = 0; level < 3; ++level) cases.push_back({track, level, 4, false, 3});
        cases.push_back({track, 1, 20, false, 5});
        cases.push_back({track, 1, 4, true, 7});
    }
    return cases;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Races the case and returns its record.
std::string raceRecord(const GoldenCase& c) {
    WholeRace world(c.seed);
    Engine& engine = world.engine;
    if (c.cars > 4)
        if (auto* generators = engine.service<SceneGenerators>())
            if (auto* assets = engine.service<AssetLibrary>()) track::installTrackGenerator(*generators, *assets, c.cars);

    app::RaceOptions options = whole_race_test::raceOptions(c.track, c.difficulty, !c.human);
    options.seed = c.seed;
    const auto beforeRace = [&](Engine& e) {
        // The grid size is the session manager's; it builds its car list on its first frame.
        if (auto* gm = Game_Manager::instance.get()) gm->howManyCarsInRace = c.cars;
        if (c.human) {
            auto& driver = e.scene().create("ScriptedDriver").add<whole_race_test::ScriptedDriver>();
            driver.keys = world.game.scripted;
        }
    };
    if (!world.race(options, beforeRace)) {
        ADD_FAILURE() << c.track << " does not load: " << world.errors();
        return {};
    }
    EXPECT_EQ(world.result.cars.size(), static_cast<std::size_t>(c.cars));
    std::string title = c.track + ", " + kLevels[c.difficulty] + ", " + std::to_string(c.cars) + " cars, " +
                        (c.human ? "player 1 at the keyboard" : "every car on autopilot") + ", seed " +
                        std::to_string(c.seed);
    return boardRecord(title, world.result);
}

class GoldenRace : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRace, BoardMatchesTheRecord) {
    const GoldenCase& c = GetParam();
    const std::string path = std::string(TARMAC_GOLDEN_RECORDS) + "/" + caseName(c) + ".txt";
    const std::string record = raceRecord(c);
    ASSERT_FALSE(record.empty());
    if (const char* write = std::getenv("TARMAC_GOLDEN_WRITE"); write && std::string(write) == "1") {
        std::ofstream(path) << record;
        GTEST_SKIP() << "wrote " << path;
    }
    const std::string kept = readFile(path);
    ASSERT_FALSE(kept.empty()) << "no record at " << path << "; scripts/golden-update writes it";
    EXPECT_EQ(record, kept) << "the race moved; if that is meant, run scripts/golden-update and say why in the commit";
}

INSTANTIATE_TEST_SUITE_P(Shipped, GoldenRace, ::testing::ValuesIn(goldenCases()),
                         [](const auto& info) { return caseName(info.param); });

// The record can fail: another seed gives another board than the kept one.
TEST(GoldenRecord, AnotherSeedGivesAnotherBoard) {
    GoldenCase c{"Dunes", 0, 4, false, 3};
    const std::string kept = readFile(std::string(TARMAC_GOLDEN_RECORDS) + "/" + caseName(c) + ".txt");
    c.seed = 4;
    const std::string other = raceRecord(c);
    ASSERT_FALSE(kept.empty());
    // The title names the seed: compare the car lines only.
    EXPECT_NE(other.substr(other.find('\n')), kept.substr(kept.find('\n')));
}

}  // namespace
}  // namespace tarmac::golden_test
