// Every track of the scene list raced for a lap by four CPU cars at every difficulty: each car
// finishes within the bound and with few respawns. Each difficulty races its own grid, so that
// every car kind drives every track.
#include <algorithm>
#include <tuple>

#include "platform/core/core.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/data/scene_list.hpp"
#include "track/track_generator.hpp"
#include "whole_race/whole_race_world.hpp"

namespace tarmac::whole_race_test {
namespace {

// Room for cut corners and downhill runs above the car's top speed on the centre line.
constexpr double kTopSpeedMargin = 1.25;
constexpr int kOneLap = 1;
// A lap from a standing start, with a respawn or two, keeps above this average speed (m/s):
// longer tracks get a longer bound.
constexpr double kSlowestLapSpeed = 2.0;
const std::vector<int> kGrids[] = {{0, 1, 2, 3}, {4, 5, 0, 1}, {2, 3, 4, 5}};

std::vector<std::string> listedTracks() {
    Log log{64, false};
    return track::trackScenes(SceneList::load(test::sourceContentDir() / "build.json", "build.json", log));
}

class TrackRace : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(TrackRace, EveryCarFinishesALap) {
    const auto& [track, difficulty] = GetParam();
    WholeRace world(static_cast<std::uint64_t>(difficulty) + 1);
    app::RaceOptions options = raceOptions(track, difficulty, true);
    options.cars = kGrids[difficulty];
    options.laps = kOneLap;
    double lapBound = kLapBound;
    const auto boundTheLap = [&](Engine& engine) {
        if (auto path = engine.scene().find("Track_Path"))
            if (auto* circuit = path->get<WaypointCircuit>()) lapBound = std::max(kLapBound, circuit->Length() / kSlowestLapSpeed);
        options.timeLimit = kOneLap * lapBound;
    };
    ASSERT_TRUE(world.race(options, boundTheLap)) << world.errors();
    const app::RaceResult& r = world.result;
    const float top = fastestTopSpeed(world.engine, options.cars);
    ASSERT_GT(world.lapLength, 0.0f);
    ASSERT_GT(top, 0.0f);
    ASSERT_EQ(r.cars.size(), options.cars.size()) << board(r);
    EXPECT_TRUE(r.allFinished) << board(r);
    for (const auto& car : r.cars) expectCarFinished(car, world.lapLength / (top * kTopSpeedMargin), kOneLap, lapBound);
    EXPECT_EQ(world.errors(), "");
}

TEST(TrackRace, TheSceneListHoldsEveryTrackFile) {
    // The shipped four and the newer four at least, each once.
    const auto tracks = listedTracks();
    for (const char* name : {"Speedway", "Hairpins", "Hillside", "Dunes", "Crossway", "Longshore", "Summit", "Duskport"})
        EXPECT_EQ(std::count(tracks.begin(), tracks.end(), name), 1) << name;
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
    static constexpr const char* kLevels[] = {"Easy", "Medium", "Expert"};
    return std::get<0>(info.param) + "_" + kLevels[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(ListedTracks, TrackRace,
                         ::testing::Combine(::testing::ValuesIn(listedTracks()), ::testing::Values(0, 1, 2)), caseName);

}  // namespace
}  // namespace tarmac::whole_race_test
