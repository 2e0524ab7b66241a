// `tarmac online`: each wrong command line gives one exact error line, and the report a player
// writes has the shape the multi-process checks read (rows with the texts as shown, a CPU
// car's " " points, the session's end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/online_options.hpp"
#include "app/online_report.hpp"
#include "app/online_run.hpp"

namespace tarmac::app {
namespace {

// Command lines are parsed without a connection, and reports are filled in by hand and turned into
// JSON and an exit status, so no test here plays a session. This helper puts a row's arguments
// behind a base that has all the required ones except the room, so a row shows just what it is
// about. The base includes --headless and --autopilot, which some of the expected errors depend
// on.
std::vector<std::string> with(std::vector<std::string> args) {
    std::vector<std::string> base{"--headless", "--autopilot", "--server", "127.0.0.1:4000", "--nickname", "Ann"};
    base.insert(base.end(), args.begin(), args.end());
    return base;
}

TEST(OnlineCommandLine, EachWrongArgumentGivesItsErrorLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Rows that test a missing base argument spell out their whole line, since the helper would
    // supply it. Naming no room and naming two give the same error. The screenshot row fails
    // because of the base's --headless. The last row also lacks a nickname, a room and
    // --autopilot, yet the bad port is what gets reported: a malformed value comes before missing
    // options.
    const std::vector<Case> cases{
        {{"--autopilot", "--nickname", "Ann", "--create", "R"}, "--server HOST:PORT is needed"},
        {{"--autopilot", "--server", "127.0.0.1:4000", "--create", "R"}, "--nickname NAME is needed"},
        {with({}), "give --create ROOM or --join ROOM (one of them)"},
        {with({"--create", "R", "--join", "R"}), "give --create ROOM or --join ROOM (one of them)"},
        {with({"--join", ""}), "the room needs a name"},
        {{"--headless", "--server", "127.0.0.1:4000", "--nickname", "Ann", "--create", "R"},
         "--autopilot is needed: an online game to play starts from the menu's Online button"},
        {with({"--create", "R", "--players", "5"}), "--players needs a whole number from 1 to 4, got \"5\""},
        {with({"--create", "R", "--races", "0"}), "--races needs a whole number from 1 to 99, got \"0\""},
        {with({"--create", "R", "--loss", "101"}), "--loss needs a whole number from 0 to 100, got \"101\""},
        {with({"--create", "R", "--delay", "-5"}), "--delay needs a whole number from 0 to 5000, got \"-5\""},
        {with({"--create", "R", "--tracks", "Speedway,,Dunes"}),
         "--tracks needs scene names like Speedway,Hairpins, got \"Speedway,,Dunes\""},
        {with({"--join", "R", "--tracks", "Speedway"}), "--tracks is the master's choice: give it with --create"},
        {with({"--create", "R", "--screenshot", "a.png"}), "--screenshot needs a window: leave out --headless"},
        {with({"--create", "R", "--results-json"}), "--results-json needs a value"},
        {with({"--create", "R", "--lap", "1"}), "unknown option \"--lap\""},
        {{"--server", "nowhere:99999"}, "--server: server address 'nowhere:99999': the port is not a number from 1 to 65535 (expected HOST:PORT)"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(parseOnlineOptions(c.args).error, c.error);
    }
}

TEST(OnlineCommandLine, AGoodLineIsTakenAsGiven) {
    const OnlineParse r = parseOnlineOptions(
        with({"--create", "Room 7", "--players", "3", "--races", "2", "--laps", "1", "--tracks", "Speedway,Hairpins", "--loss",
              "10", "--delay", "150", "--results-json", "a.json"}));
    // The fields below mean something only for an accepted line, so a refusal ends the test.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.createRoom, "Room 7");
    // The room not asked for stays unset, which tells creating from joining.
    EXPECT_FALSE(r.options.joinRoom);
    EXPECT_EQ(r.options.players, 3);
    EXPECT_EQ(r.options.races, 2);
    EXPECT_EQ(r.options.laps, 1);
    EXPECT_EQ(r.options.tracks, (std::vector<std::string>{"Speedway", "Hairpins"}));
    // The option is a whole percentage but is stored as a fraction, so 10 becomes 0.10; the
    // comparison allows for floating-point rounding.
    EXPECT_DOUBLE_EQ(r.options.loss, 0.10);
    EXPECT_EQ(r.options.delayMs, 150u);
}

TEST(OnlineReport, RowsKeepTheirTextsAndTheSessionItsEnd) {
    OnlineReport report;
    report.nickname = "Ann";
    // Each row holds rank, name, time and points, all text but the rank. The CPU's points are a
    // single space, which must reach the JSON unchanged and not as an empty string or a zero.
    report.races = {{"Speedway", {{1, "Ann", "00:41:250", "10"}, {2, "CPU", "00:42:005", " "}}}};
    report.totals = {{"Ann", "10"}, {"Bob", "8"}};
    report.end = SessionEnd::BackInLobby;
    report.scene = "KVR_Lobby";
    report.ready = false;
    // Both sides are compared as parsed JSON, so key order and spacing don't matter, but types do:
    // rank is a number and points are a string. The ready flag appears as IsPlayerReady inside the
    // session.
    const nlohmann::json expected = nlohmann::json::parse(R"({
        "nickname": "Ann",
        "races": [{"track": "Speedway", "rows": [
            {"rank": 1, "name": "Ann", "time": "00:41:250", "points": "10"},
            {"rank": 2, "name": "CPU", "time": "00:42:005", "points": " "}]}],
        "totals": [{"name": "Ann", "points": "10"}, {"name": "Bob", "points": "8"}],
        "session": {"ended": "back in lobby", "scene": "KVR_Lobby", "IsPlayerReady": false}})");
    EXPECT_EQ(onlineJson(report), expected);
    EXPECT_EQ(onlineExitCode(report), 4);
}

TEST(OnlineReport, EachEndHasItsExitStatus) {
    // Falling back to the lobby has its own status, 4, so a calling script can tell it from a
    // timeout or a failure, which share 1.
    const std::vector<std::pair<SessionEnd, int>> cases{
        {SessionEnd::RacesDone, 0}, {SessionEnd::BackInLobby, 4}, {SessionEnd::TimedOut, 1}, {SessionEnd::Failed, 1}};
    for (const auto& [end, code] : cases) {
        OnlineReport report;
        report.end = end;
        // The name of the end is printed on a mismatch, because two of the rows expect the same
        // code.
        EXPECT_EQ(onlineExitCode(report), code) << sessionEndName(end);
    }
}

}  // namespace
}  // namespace tarmac::app
