#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <limits>

#include "race/race_clock_text.hpp"
#include "race/time_result.hpp"

namespace tarmac::test {
namespace {

struct ClockCase {
    float seconds;
    const char* text;
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.seconds << " s"; }
};

class RaceClockText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(RaceClockText, ReadsAsTheHudAndTheBoardWriteIt) {
    EXPECT_EQ(raceClockText(GetParam().seconds), GetParam().text) << GetParam().seconds << " s";
    // The result board writes times the same way.
    EXPECT_EQ(TimeResult::F_Timer(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Times, RaceClockText,
    ::testing::Values(ClockCase{0.0f, "00:000"}, ClockCase{7.25f, "07:250"},
                      // A tenth of a millisecond before the minute, the minute, and later.
                      ClockCase{59.9999f, "59:999"}, ClockCase{60.0f, "1:00:000"}, ClockCase{65.25f, "1:05:250"},
                      ClockCase{75.5f, "1:15:500"}, ClockCase{600.0f, "10:00:000"}, ClockCase{600.5f, "10:00:500"},
                      // Minutes are not padded and not capped at an hour.
                      ClockCase{3725.5f, "62:05:500"},
                      // Every part is floored, never rounded up.
                      ClockCase{9.9996f, "09:999"}, ClockCase{0.0019f, "00:001"}));

TEST(RaceClockTextBadInput, NegativeAndNonFiniteTimesReadAsZero) {
    EXPECT_EQ(raceClockText(-3.5f), "00:000");
    EXPECT_EQ(raceClockText(std::numeric_limits<float>::quiet_NaN()), "00:000");
    EXPECT_EQ(raceClockText(-std::numeric_limits<float>::infinity()), "00:000");
    // A huge time still gives a minutes text, not garbage from an overflow.
    const std::string huge = raceClockText(std::numeric_limits<float>::max());
    EXPECT_NE(huge.find(':'), std::string::npos);
    EXPECT_NE(huge.front(), '-');
}

}  // namespace
}  // namespace tarmac::test
