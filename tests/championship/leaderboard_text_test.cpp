// The stored leaderboard text: the record format, reading it back (and reading what can be
// read of a damaged one), the score order, and the time texts of the leaderboard pages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "championship/leaderboard_text.hpp"
#include "championship/leaderboard_time.hpp"
#include "championship/player_score_compare.hpp"

namespace tarmac {

// Failure messages show the record, not its bytes.
void PrintTo(const PlayerScoreCompare& e, std::ostream* os) {
    *os << "{" << e.name << ", " << e.score << ", " << e._loop << ", " << e.total << "}";
}

namespace test {
namespace {

// Keeps the order of the entries, so one comparison checks both which records were read and how
// they are sorted.
std::vector<std::string> namesOf(const std::vector<PlayerScoreCompare>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

TEST(LeaderboardText, EveryFieldIsFollowedByACommaAndRecordsKeepTheirOrder) {
    // A record is the name, the time, an empty field and the time again, each closed by a comma.
    // The repeated time is what lets a reader recognise a whole record in a damaged text.
    EXPECT_EQ(leaderboardRecord("AAA", 60000), "AAA,60000,,60000,");
    // The designers' default entries of a track, written at the first start.
    EXPECT_EQ(leaderboardText({"AAA", "BOB"}, {60000, 90000}), "AAA,60000,,60000,BOB,90000,,90000,");
    // The slower ZED stays in front: writing does not sort, that is left to sortScores.
    EXPECT_EQ(leaderboardText({"ZED", "AAA"}, {90000, 1}), "ZED,90000,,90000,AAA,1,,1,");
    EXPECT_EQ(leaderboardText({}, {}), "");
}

TEST(LeaderboardText, ANameCannotBreakItsRecord) {
    // Commas are taken out of the name; if nothing remains, a dash takes its place, so that the
    // name field is not empty. A negative time is stored as 0.
    EXPECT_EQ(leaderboardRecord("A,B", 5), "AB,5,,5,");
    EXPECT_EQ(leaderboardRecord(",", 5), "-,5,,5,");
    EXPECT_EQ(leaderboardRecord("", 5), "-,5,,5,");
    EXPECT_EQ(leaderboardRecord("NEG", -40), "NEG,0,,0,");
}

TEST(LeaderboardText, ASoundTextReadsBackEveryFieldOfEveryRecord) {
    // The "x" stands in the field that the writer leaves empty. A reader insisting on an empty
    // field there would lose BOB.
    const LeaderboardRead read = readLeaderboard("AAA,60000,,60000,BOB,90000,x,90000,");
    EXPECT_FALSE(read.damaged());
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0], PlayerScoreCompare("AAA", "60000", "", 60000));
    // The extra column is read as written.
    EXPECT_EQ(read.entries[1], PlayerScoreCompare("BOB", "90000", "x", 90000));
}

TEST(LeaderboardText, ADamagedTextKeepsTheRecordsThatCanBeRead) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> names;
        bool damaged;
    };
    // Fields that do not begin a whole record are passed over until one does. In
    // "A,A,60000,,60000" the first A is followed by another A where a time should be, so it is
    // skipped and the second A starts the record. Numbers must lie between 0 and the largest int,
    // which rules out -5 and 99999999999. A missing last comma is not damage, since no field is
    // lost.
    const Case cases[] = {
        {"empty", "", {}, false},
        {"last record cut short", "AAA,60000,,60000,BOB,900", {"AAA"}, true},
        {"last comma missing", "AAA,60000,,60000", {"AAA"}, false},
        {"sort key not a number", "AAA,60000,,6x000,BOB,90000,,90000,", {"BOB"}, true},
        {"time not a number", "AAA,sixty,,60000,BOB,90000,,90000,", {"BOB"}, true},
        {"a lost comma shifts what follows", "AAA,60000,60000,BOB,90000,,90000,CAT,1,,1,", {"BOB", "CAT"}, true},
        {"a comma added to a name", "A,A,60000,,60000,BOB,90000,,90000,", {"A", "BOB"}, true},
        {"negative and too large numbers", "AAA,-5,,-5,BOB,99999999999,,99999999999,CAT,1,,1,", {"CAT"}, true},
        {"no record at all", "hello", {}, true},
        {"only commas", ",,,,,,,", {}, true},
        // A record whose time is lost, then a record named in digits, appended after it: the
        // name is not read as the lost time.
        {"a digit name after a record cut short", "AAA,60000,,60000,BOB,90000,,12345,70000,,70000,", {"AAA", "12345"},
         true},
        {"a digit name equal to the cut record's time", "BOB,90000,,90000,70000,,70000,", {"90000"}, true},
        // Two different times cannot be one record: the writers repeat the time.
        {"digits that look like a record", "AAA,60000,,60000,5,,9,", {"AAA"}, true},
    };
    // Both the names and the damaged flag are checked, because a text can give some records and
    // still be damaged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LeaderboardRead read = readLeaderboard(c.text);
        EXPECT_EQ(namesOf(read.entries), c.names);
        EXPECT_EQ(read.damaged(), c.damaged);
    }
}

TEST(LeaderboardText, RecordsFoundInADamagedTextKeepTheirOwnTimes) {
    const LeaderboardRead read = readLeaderboard("AAA,60000,60000,BOB,90000,,90000,");
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0], PlayerScoreCompare("BOB", "90000", "", 90000));
    // The three fields passed over are "AAA" and the two 60000s. BOB must come out with its own
    // 90000, not with a number left from AAA.
    EXPECT_EQ(read.skippedFields, 3u);
}

TEST(LeaderboardText, ARecordAppendedToADamagedTextReadsBackWhole) {
    // Validating on a damaged text appends whole records behind the damage, whatever the name.
    for (const char* damaged : {"AAA,60000,,60000,BOB,90000,,", "AAA,60000,,60000,BOB,90000,", "AAA,60000,,60000,BOB,"}) {
        // The name "90000" is the hardest: after "BOB,90000,," it could be read as BOB's missing
        // time, which would leave "70000,,70000," without a name. The reading that keeps the
        // appended record whole has to win.
        for (const char* name : {"12345", "90000", "0", "ZED"}) {
            SCOPED_TRACE(std::string(damaged) + " + " + name);
            const LeaderboardRead read = readLeaderboard(std::string(damaged) + leaderboardRecord(name, 70000));
            // Asserted because front() and back() on an empty list are undefined.
            ASSERT_FALSE(read.entries.empty());
            EXPECT_EQ(read.entries.front(), PlayerScoreCompare("AAA", "60000", "", 60000));
            EXPECT_EQ(read.entries.back(), PlayerScoreCompare(name, "70000", "", 70000));
            EXPECT_TRUE(read.damaged());
        }
    }
}

TEST(PlayerScoreCompareOrder, FastestFirstAndEqualTimesKeepTheirStoredOrder) {
    const PlayerScoreCompare fast("FAST", "1000", "", 1000);
    const PlayerScoreCompare slow("SLOW", "2000", "", 2000);
    EXPECT_LT(fast.CompareTo(&slow), 0);
    EXPECT_GT(slow.CompareTo(&fast), 0);
    EXPECT_EQ(fast.CompareTo(&fast), 0);
    // Any record sorts after null.
    EXPECT_EQ(fast.CompareTo(nullptr), 1);
    // Totals far apart still compare the right way round.
    const PlayerScoreCompare lowest("L", "", "", std::numeric_limits<int>::min());
    const PlayerScoreCompare highest("H", "", "", std::numeric_limits<int>::max());
    // Taking one total from the other would overflow int here and could turn the sign round, so
    // the totals have to be compared, not subtracted.
    EXPECT_LT(lowest.CompareTo(&highest), 0);
    EXPECT_GT(highest.CompareTo(&lowest), 0);

    // The three records with time 1 are stored with B between the first two. They must come out as
    // A1, A2, A3, which needs a stable sort.
    std::vector<PlayerScoreCompare> list{{"C", "3", "", 3}, {"A1", "1", "", 1}, {"B", "2", "", 2},
                                         {"A2", "1", "", 1}, {"A3", "1", "", 1}};
    sortScores(list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"A1", "A2", "A3", "B", "C"}));
}

TEST(LeaderboardTime, MillisecondsReadAsMinutesSecondsAndThousandths) {
    struct Case {
        long long ms;
        const char* text;
    };
    // 83456 ms is 1 minute, 23 seconds and 456 thousandths. There is no field for hours, so
    // 7500000 ms reads as 125 minutes, and a negative time reads as zero.
    const Case cases[] = {
        {0, "00:00:000"},        {59999, "00:59:999"},      {60000, "01:00:000"},
        {83456, "01:23:456"},    {600500, "10:00:500"},     {7500000, "125:00:000"},
        {-250, "00:00:000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(leaderboardTimeText(c.ms), c.text);
    }
}

TEST(LeaderboardTime, SecondsAreFlooredToTheirWholeMilliseconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Flooring keeps 59.9999 s at 00:59:999, where rounding would show a full minute. Stored
    // scores are rounded instead: 187.5 ms is stored as 188 but would read as 187 here. NaN must
    // be caught before the conversion, as turning it into an integer is undefined in C++.
    const Case cases[] = {
        {83.456f, "01:23:456"}, {59.9999f, "00:59:999"}, {60.0f, "01:00:000"},
        {0.0005f, "00:00:000"}, {-1.0f, "00:00:000"},    {std::nanf(""), "00:00:000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(leaderboardTimeText(c.seconds), c.text);
    }
}

}  // namespace
}  // namespace test
}  // namespace tarmac
