// The command lines of `tarmac` and `tarmac race`: each wrong argument gives one exact error
// line; numbers outside their range are refused with the range, never wrapped into it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/car_choices.hpp"
#include "app/race_options.hpp"
#include "app/track_name.hpp"

namespace tarmac::app {
namespace {

// The command lines are parsed in-process: a list of argument strings goes to parseRaceOptions or
// parseOptions, and the returned error text is compared whole, so rewording a message means
// changing its row here. An empty error means the line was accepted, and only then are the parsed
// options compared. Car choices and track names are checked by separate functions that get their
// lists as plain arguments, so these tests load no content. The last test sends the same arguments
// through both parsers to hold them to the same quality and frame counter rules.
struct ErrorCase {
    std::vector<std::string> args;
    std::string error;
};

// The separator depends on whether anything has been written yet, so {"--track", "A"} gives
// "--track A" and an empty list gives an empty trace. An empty argument shows only as a trailing
// space.
std::string joined(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

TEST(RaceCommandLine, EachWrongArgumentGivesItsErrorLine) {
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and pass as a player or frame
    // count, so these rows fail if a value is narrowed before its range check. Likewise 4294967296
    // would become car 0, and 18446744073709551616 is one more than 64 bits hold. The rows " 5"
    // and "+3" refuse a leading space and a plus sign, which the C library's number functions
    // would accept.
    const std::vector<ErrorCase> cases{
        {{}, "--track NAME or --track-file FILE.json is needed"},
        {{"--track"}, "--track needs a value"},
        {{"--track", "A", "--track-file", "b.json"}, "give --track NAME or --track-file FILE.json, not both"},
        {{"--track-file", ""}, "--track-file needs a file name"},
        {{"--track", "A", "--wheels", "4"}, "unknown option \"--wheels\""},
        {{"--track", "A", "--mode", "Drift"}, "--mode is Arcade or TimeTrial, got \"Drift\""},
        {{"--track", "A", "--players", "3"}, "--players needs a whole number from 1 to 2, got \"3\""},
        {{"--track", "A", "--players", "4294967297"}, "--players needs a whole number from 1 to 2, got \"4294967297\""},
        {{"--track", "A", "--difficulty", "-1"}, "--difficulty needs a whole number from 0 to 2, got \"-1\""},
        {{"--track", "A", "--laps", "0"}, "--laps needs a whole number from 1 to 99, got \"0\""},
        {{"--track", "A", "--laps", "2.5"}, "--laps needs a whole number from 1 to 99, got \"2.5\""},
        {{"--track", "A", "--frames", "4294967297"}, "--frames needs a whole number from 1 to 16777216, got \"4294967297\""},
        {{"--track", "A", "--frames", " 5"}, "--frames needs a whole number from 1 to 16777216, got \" 5\""},
        {{"--track", "A", "--time-limit", "0"}, "--time-limit needs a whole number from 1 to 1048576, got \"0\""},
        {{"--track", "A", "--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
        {{"--track", "A", "--seed", "+3"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"+3\""},
        {{"--track", "A", "--cars", "4294967296"},
         "--cars needs car indices like 0,2,1,3 (whole numbers from 0 to 2147483647), got \"4294967296\""},
        {{"--track", "A", "--cars", "0,,1"}, "--cars needs car indices like 0,2,1,3 (whole numbers from 0 to 2147483647), got \"0,,1\""},
        {{"--track", "A", "--cars", "0,-1"}, "--cars needs car indices like 0,2,1,3 (whole numbers from 0 to 2147483647), got \"0,-1\""},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every broken row, each
    // with its command line from the trace.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        EXPECT_EQ(parseRaceOptions(c.args).error, c.error);
    }
}

TEST(RaceCommandLine, NumbersAtTheEndsOfTheirRangesAreTaken) {
    const RaceParse r = parseRaceOptions({"--track-file", "t.json", "--players", "2", "--difficulty", "0", "--laps", "99",
                                          "--frames", "16777216", "--seed", "18446744073709551615", "--cars", "3,0,2147483647"});
    // A refused line stops the test here, as its options would say nothing about the ranges.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.trackFile, "t.json");
    EXPECT_EQ(r.options.players, 2);
    EXPECT_EQ(r.options.laps, 99);
    EXPECT_EQ(r.options.frames, 16777216);
    EXPECT_EQ(r.options.seed, 18446744073709551615ull);
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(r.options.cars, (std::vector<int>{3, 0, 2147483647}));
}

TEST(RaceCommandLine, ACarIndexMustNameACarOfItsSlotsList) {
    const std::vector<std::string> four{"Falcon", "Comet", "Hornet", "Spark"};
    // Slots 0 and 1 choose from four cars and slot 2 from two, so the same index can be right for
    // one slot and wrong for another.
    const std::vector<std::vector<std::string>> lists{four, four, {"Falcon", "Comet"}};
    struct Case {
        std::vector<int> cars;
        std::string problem;
    };
    const std::string slot0 = "; slot 0's cars are 0 Falcon, 1 Comet, 2 Hornet, 3 Spark";
    // No choice at all, fewer indices than slots and the same car twice are all accepted. With {9,
    // 9} only the first bad slot is reported. In {0, 0, 2} the 2 would fit slot 0, but slot 2 has
    // two cars, so its range ends at 1. Four indices for three lists are refused by their count,
    // although each 0 would be a valid car.
    const std::vector<Case> cases{
        {{}, ""},
        {{3, 3, 1}, ""},
        {{99}, "--cars: the car index of slot 0 needs a whole number from 0 to 3, got \"99\"" + slot0},
        {{9, 9}, "--cars: the car index of slot 0 needs a whole number from 0 to 3, got \"9\"" + slot0},
        {{0, 0, 2},
         "--cars: the car index of slot 2 needs a whole number from 0 to 1, got \"2\"; slot 2's cars are 0 Falcon, 1 Comet"},
        {{2147483647}, "--cars: the car index of slot 0 needs a whole number from 0 to 3, got \"2147483647\"" + slot0},
        {{0, 0, 0, 0}, "--cars gives 4 car indices, but the car data has car lists for 3 grid slots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(carChoiceProblem(c.cars, lists), c.problem);
    }
    // An empty list has no valid range to print (it would read 0 to -1), so it gets a message of
    // its own.
    EXPECT_EQ(carChoiceProblem({0, 1}, {four, {}}), "--cars: slot 1 has no car to choose from (its list in the car data is empty)");
    // Without car data the race itself reports what is missing.
    EXPECT_EQ(carChoiceProblem({7}, {}), "");
}

TEST(RaceCommandLine, ATrackNameMatchesItsSceneWithoutRegardToCase) {
    // Menu is among the scenes but not the tracks: it can still be asked for by name, while the
    // messages below list the tracks alone.
    const std::vector<std::string> scenes{"Menu", "Speedway", "Hairpins", "speedway2"};
    const std::vector<std::string> tracks{"Speedway", "Hairpins", "speedway2"};
    struct Case {
        std::string asked, scene;
    };
    // Only case is forgiven: the trailing space in "Speedway " is not trimmed, and an empty name
    // matches nothing.
    const std::vector<Case> cases{
        {"Speedway", "Speedway"}, {"speedway", "Speedway"}, {"HAIRPINS", "Hairpins"},
        {"SpeedWay2", "speedway2"}, {"menu", "Menu"}, {"Speedway ", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.asked + "\"");
        const TrackMatch match = matchTrackName(c.asked, scenes, tracks);
        EXPECT_EQ(match.scene, c.scene);
        // Exactly one of the two is filled: a match carries no problem, and a miss must explain
        // itself.
        EXPECT_EQ(match.problem.empty(), !c.scene.empty());
    }
    EXPECT_EQ(matchTrackName("Hairpin", scenes, tracks).problem,
              "no track named \"Hairpin\" (did you mean \"Hairpins\"?); the tracks are Speedway, Hairpins, speedway2");
    // Two scenes alike but for case: only the exact name chooses between them.
    const std::vector<std::string> twins{"Oval", "OVAL"};
    // The exact spelling has to win before case is ignored, or OVAL could end up as Oval. "oval"
    // fits both equally, so it is refused, with the first of them as the suggestion.
    EXPECT_EQ(matchTrackName("OVAL", twins, twins).scene, "OVAL");
    EXPECT_EQ(matchTrackName("oval", twins, twins).problem,
              "no track named \"oval\" (did you mean \"Oval\"?); the tracks are Oval, OVAL");
    EXPECT_EQ(matchTrackName("oval", {}, {}).problem, "no track named \"oval\"; the content has no tracks");
}

TEST(GameCommandLine, EachWrongArgumentGivesItsErrorLine) {
    // Here a missing value is described per option, such as "needs a number" or "needs HOST:PORT",
    // where the race parser says "needs a value" for each such option tested. A bad server address
    // keeps its own explanation behind the "--server: " prefix.
    const std::vector<ErrorCase> cases{
        {{"--frames"}, "--frames needs a number"},
        {{"--frames", "0"}, "--frames needs a whole number from 1 to 16777216, got \"0\""},
        {{"--frames", "4294967297"}, "--frames needs a whole number from 1 to 16777216, got \"4294967297\""},
        {{"--seed", "99999999999999999999"},
         "--seed needs a whole number from 0 to 18446744073709551615, got \"99999999999999999999\""},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"-1\""},
        {{"--scene"}, "--scene needs a scene name"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--server"}, "--server needs HOST:PORT"},
        {{"--server", ":27960"}, "--server: server address ':27960': no host (expected HOST:PORT)"},
        {{"--server", "rooms.example:0"},
         "--server: server address 'rooms.example:0': the port is not a number from 1 to 65535 (expected HOST:PORT)"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        EXPECT_EQ(parseOptions(c.args).error, c.error);
    }
    const ParseResult fine = parseOptions({"--frames", "16777216", "--seed", "18446744073709551615"});
    EXPECT_EQ(fine.error, "");
    EXPECT_EQ(fine.options.frames, 16777216);
    EXPECT_EQ(fine.options.seed, 18446744073709551615ull);
    EXPECT_EQ(parseOptions({"--server", "10.0.0.7:4000"}).options.server, "10.0.0.7:4000");
}

TEST(BothCommandLines, QualityTakesALevelByItsNameAndShowFpsSwitchesTheCounterOn) {
    struct Case {
        std::vector<std::string> args;
        // Empty means that the option was not given, which must stay distinct from 0, the level of
        // Low.
        std::optional<int> level;
        bool showFps;
        std::string error;
    };
    // The two options work in either order. Unlike track names, level names must match in case, so
    // "high" is refused.
    const std::vector<Case> cases{
        {{}, std::nullopt, false, ""},
        {{"--quality", "Low"}, 0, false, ""},
        {{"--quality", "Medium", "--show-fps"}, 1, true, ""},
        {{"--show-fps", "--quality", "High"}, 2, true, ""},
        {{"--quality", "high"}, std::nullopt, false, "--quality is Low, Medium or High, got \"high\""},
        {{"--quality", ""}, std::nullopt, false, "--quality is Low, Medium or High, got \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const ParseResult game = parseOptions(c.args);
        EXPECT_EQ(game.error, c.error);
        // The race parser refuses a line without a track, so one goes in front; otherwise the row
        // with no arguments would fail with the missing track error.
        std::vector<std::string> raceArgs{"--track", "A"};
        raceArgs.insert(raceArgs.end(), c.args.begin(), c.args.end());
        const RaceParse race = parseRaceOptions(raceArgs);
        EXPECT_EQ(race.error, c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(game.options.qualityLevel, c.level);
        EXPECT_EQ(game.options.showFps, c.showFps);
        EXPECT_EQ(race.options.qualityLevel, c.level);
        EXPECT_EQ(race.options.showFps, c.showFps);
    }
    // The two parsers word a missing value differently, so this case can't share the table above.
    EXPECT_EQ(parseOptions({"--quality"}).error, "--quality needs Low, Medium or High");
    EXPECT_EQ(parseRaceOptions({"--track", "A", "--quality"}).error, "--quality needs a value");
}

}  // namespace
}  // namespace tarmac::app
