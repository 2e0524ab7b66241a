// Four CPU cars (slot 0 on autopilot too) race three laps on every shipped track at every
// difficulty: every car finishes within the bound, none stays stuck, and the board ranks them
// in the order they crossed the line.
#include <algorithm>
#include <iterator>
#include <vector>
#include <tuple>

#include "whole_race/whole_race_world.hpp"

namespace tarmac::whole_race_test {
namespace {

// Room for cut corners and downhill runs above the car's top speed on the centre line.
constexpr double kTopSpeedMargin = 1.25;

class CpuRace : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(CpuRace, EveryCarFinishesThreeLapsWithinTheBound) {
    const auto& [track, difficulty] = GetParam();
    WholeRace world;
    ASSERT_TRUE(world.race(raceOptions(track, difficulty, true))) << world.errors();
    const app::RaceResult& r = world.result;
    ASSERT_GT(world.lapLength, 0.0f) << "no route on Track_Path";
    const float top = fastestTopSpeed(world.engine, kMixedGrid);
    ASSERT_GT(top, 0.0f);

    ASSERT_EQ(r.cars.size(), kMixedGrid.size()) << board(r);
    EXPECT_TRUE(r.allFinished) << board(r);
    const double shortestLap = world.lapLength / (top * kTopSpeedMargin);
    for (const auto& car : r.cars) expectCarFinished(car, shortestLap);

    // The finishers hold positions 1, 2, ... in the order of their finishing times.
    std::vector<app::CarResult> byTime;
    std::copy_if(r.cars.begin(), r.cars.end(), std::back_inserter(byTime), [](const auto& c) { return c.finished; });
    std::sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    for (std::size_t i = 0; i < byTime.size(); ++i)
        EXPECT_EQ(byTime[i].position, static_cast<int>(i) + 1) << "slot " << byTime[i].slot << board(r);
    EXPECT_EQ(world.errors(), "");
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
    static constexpr const char* kLevels[] = {"Easy", "Medium", "Expert"};
    return std::get<0>(info.param) + "_" + kLevels[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, CpuRace,
                         ::testing::Combine(::testing::ValuesIn(kShippedTracks), ::testing::Values(0, 1, 2)),
                         caseName);

}  // namespace
}  // namespace tarmac::whole_race_test
