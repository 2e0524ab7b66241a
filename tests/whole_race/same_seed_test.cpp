// The same seed gives the same race: two games, one after the other in one process, produce
// the same result board (every fact of the JSON but the wall time); another seed gives
// another race, so the comparison has something to catch.
#include <nlohmann/json.hpp>

#include "whole_race/whole_race_world.hpp"

namespace tarmac::whole_race_test {
namespace {

// Easy draws the most random offsets; the mixed surfaces of Dunes add the most contacts.
constexpr const char* kTrack = "Dunes";
constexpr int kEasy = 0;

nlohmann::json raceBoard(std::uint64_t seed) {
    WholeRace world(seed);
    app::RaceOptions options = raceOptions(kTrack, kEasy, true);
    options.seed = seed;
    if (!world.race(options)) {
        ADD_FAILURE() << world.errors();
        return {};
    }
    nlohmann::json board = app::resultJson(world.result);
    board.erase("wall_seconds");
    return board;
}

TEST(SameSeed, GivesTheSameResultBoardTwice) {
    const nlohmann::json first = raceBoard(7);
    const nlohmann::json second = raceBoard(7);
    ASSERT_FALSE(first.is_null());
    ASSERT_EQ(first["cars"].size(), kMixedGrid.size());
    EXPECT_EQ(first.dump(2), second.dump(2));

    const nlohmann::json other = raceBoard(8);
    EXPECT_NE(first["cars"].dump(), other["cars"].dump()) << "the seed does not reach the race";
}

}  // namespace
}  // namespace tarmac::whole_race_test
