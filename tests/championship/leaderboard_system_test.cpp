// The time-trial name entry and leaderboard page: the letter wheel, typing and deleting,
// validating a run onto the track's stored list, and the page of the track the main menu
// shows, fastest first, including what is shown of a damaged list.
#include "championship/leaderboard_system.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "championship/leaderboard_text.hpp"
#include "frontend/main_menu.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/settings/temp_dir.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/standalone_input_module.hpp"
#include "platform/ui/text.hpp"
#include "race/settings_keys.hpp"

namespace tarmac::test {
namespace {

// Gives each test an engine, a settings store of its own and a loaded track scene. nameEntry() and
// leaderboardPage() build the two pages; both run one frame, so whatever the first frame reads
// must be in the store before they are called.
class LeaderboardScene : public ::testing::Test {
protected:
    // Declared before the engine because the store's file lies in it: members are destroyed in
    // reverse order, so the folder outlives those who use it.
    TempDir dir;
    // The log is kept off stderr; the tests read the messages through engine.log().
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 7, .logToStderr = false}};
    SettingsStore& store = engine.provide(SettingsStore::open(dir / "settings.db", engine.log()));

    // The running scene's name decides which list a validated run goes to, and stored() reads that
    // same list.
    LeaderboardScene() { engine.scene().setLoaded("Track_Canyon", 2); }

    ui::Text& text(const std::string& name) { return engine.scene().create(name).add<ui::Text>(); }

    // The name entry page: a wheel of `letters` shown in `cells` cells.
    LeaderboardSystem& nameEntry(std::vector<std::string> letters, int cells = 9, int startChara = 0) {
        // Made before the board's first frame; without an event system the board logs that one is
        // needed.
        engine.scene().create("EventSystem").add<ui::EventSystem>();
        auto& board = engine.scene().create("LeaderboardSystem").add<LeaderboardSystem>();
        board.arrChara = std::move(letters);
        for (int i = 0; i < cells; ++i) board.txt_Center.push_back(&text("Cell" + std::to_string(i)));
        board.txt_PlayerName = &text("PlayerName");
        board.txt_Leaderboard_Score = &text("Score");
        board.StartChara = startChara;
        // The first frame fills the wheel and the name field, so the letters, cells and start
        // letter have to be set by now.
        engine.frame();
        return board;
    }

    std::vector<std::string> cells(const LeaderboardSystem& board) const {
        std::vector<std::string> out;
        for (const auto& c : board.txt_Center) out.push_back(c->text);
        return out;
    }

    std::string name(const LeaderboardSystem& board) const { return board.txt_PlayerName->text; }
    std::string stored() const { return store.getString(keys::trackLeaderboard("Track_Canyon")); }

    // The menu's leaderboard page, showing track `shown` of two.
    LeaderboardSystem& leaderboardPage(int shown = 1) {
        auto& menu = engine.scene().create("ScrollMenu_Manager").add<MainMenu>();
        // SceneName gives the key of the stored list and TableName the title shown. Both are read
        // at the same index, so the two lists must stay in step.
        menu.SceneName = {"Track_Harbour", "Track_Canyon"};
        menu.TableName = {"Harbour", "Canyon"};
        // Not checked against the table, so a test can ask for a track that is not there.
        menu.CurrentScene = shown;
        auto& board = engine.scene().create("LeaderboardSystem").add<LeaderboardSystem>();
        board.txt_OnLeaderboard_LCD_Name = &text("Title");
        board.txt_OnLeaderboard_Position = &text("Positions");
        board.txt_OnLeaderboard_Name = &text("Names");
        board.txt_OnLeaderboard_Score = &text("Scores");
        board.txt_OnLeaderboard_Loop = &text("Loops");
        // The columns are not filled here; the tests call UpdateLeaderboard once the stored list
        // is as they want it.
        engine.frame();
        return board;
    }

    // The values of a column, without their colour tags.
    static std::vector<std::string> rows(const ui::Text& column) {
        // Walks the column row by row. "<color=#FFFFFFFF>1\n</color><color=#FFFFFFFF>2\n</color>"
        // gives "1" and "2".
        std::vector<std::string> out;
        const std::string open = "<color=#FFFFFFFF>";
        // The line break stands inside the tag, so it is taken as part of the end and does not
        // reach the value.
        const std::string close = "\n</color>";
        std::size_t at = 0;
        while (at < column.text.size()) {
            // Each row must begin exactly where the one before ended; stray text between rows
            // fails the test here.
            EXPECT_EQ(column.text.compare(at, open.size(), open), 0) << column.text;
            const std::size_t end = column.text.find(close, at);
            // Needed for the loop to end: npos plus the 9 characters of the closing tag would wrap
            // round to 8, and the walk would start over for ever.
            if (end == std::string::npos) break;
            out.push_back(column.text.substr(at + open.size(), end - at - open.size()));
            at = end + close.size();
        }
        return out;
    }
};

// Thirteen entries: the letters A to L at 0 to 11 and an empty one at 12, which types a space.
const std::vector<std::string> kAlphabet{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", ""};

// Cell i shows entry (cmpt + i) mod 13. From 10 the five cells show entries 10, 11, 12, 0 and 1.
// Three steps on give 13, which wraps to 0, and one step back from 0 gives 12. Cell 4 then shows
// (12 + 4) mod 13 = 3, the letter D.
TEST_F(LeaderboardScene, TheWheelStartsAtItsStartLetterAndTurnsBothWaysAroundTheEnds) {
    LeaderboardSystem& board = nameEntry(kAlphabet, 5, 10);
    EXPECT_EQ(cells(board), (std::vector<std::string>{"K", "L", "", "A", "B"}));
    board.Display_Next_Letter();
    board.Display_Next_Letter();
    board.Display_Next_Letter();
    EXPECT_EQ(board.cmpt, 0);
    EXPECT_EQ(cells(board), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    board.Display_Last_Letter();
    EXPECT_EQ(board.cmpt, 12);
    EXPECT_EQ(cells(board)[0], "");
    EXPECT_EQ(board.currentLetter(), "D");  // cell 4 holds the current letter
}

// A negative start is not counted back from the end: -3 would then give 10, while 12 is expected.
TEST_F(LeaderboardScene, ANegativeStartLetterStartsOnTheLastEntry) {
    LeaderboardSystem& board = nameEntry(kAlphabet, 5, -3);
    EXPECT_EQ(board.cmpt, 12);
    EXPECT_EQ(cells(board)[1], "A");
}

TEST_F(LeaderboardScene, TheNameFieldStartsWithTheLastPlayerOrADash) {
    EXPECT_EQ(name(nameEntry(kAlphabet)), "-");
    EXPECT_TRUE(engine.log().contains("Info : An EventSystem is needed") == false);
}

TEST_F(LeaderboardScene, TheNameFieldStartsWithTheLastValidatedName) {
    // Stored before the page is built, because the name field is filled in the page's first frame.
    store.setString(keys::LastTimeTrialPlayer, "ZOE");
    EXPECT_EQ(name(nameEntry(kAlphabet)), "ZOE");
}

TEST_F(LeaderboardScene, TypingReplacesTheDashAndStopsAtTheLongestName) {
    LeaderboardSystem& board = nameEntry(kAlphabet);  // the current letter is "E"
    board.AddLetter();
    EXPECT_EQ(name(board), "E");
    // Four more letters after the E make five, the longest name; the call after the loop has to be
    // ignored.
    for (int i = 0; i < 4; ++i) {
        board.Display_Next_Letter();
        board.AddLetter();
    }
    EXPECT_EQ(name(board), "EFGHI");
    board.AddLetter();  // a sixth letter
    EXPECT_EQ(name(board), "EFGHI");
}

TEST_F(LeaderboardScene, AnEmptyWheelEntryTypesASpace) {
    LeaderboardSystem& board = nameEntry(kAlphabet);
    // A first letter replaces the dash, so the space that follows is seen as an addition to a
    // name.
    board.AddLetter();
    // Eight steps put the wheel at 8, and the current letter four cells further on at 12, the
    // empty entry.
    for (int i = 0; i < 8; ++i) board.Display_Next_Letter();  // current letter: the empty entry
    ASSERT_EQ(board.currentLetter(), "");
    board.AddLetter();
    EXPECT_EQ(name(board), "E ");
}

TEST_F(LeaderboardScene, DeletingDownToOneCharacterLeavesTheDash) {
    // É takes two bytes in UTF-8, so removing a single byte would leave half a character behind.
    LeaderboardSystem& board = nameEntry({"É", "B"}, 9, 0);
    board.OffsetLetter = 0;
    board.AddLetter();
    board.AddLetter();
    EXPECT_EQ(name(board), "ÉÉ");
    board.SupprLetter();
    EXPECT_EQ(name(board), "É");  // a whole character goes, not a byte
    board.SupprLetter();
    EXPECT_EQ(name(board), "-");
    // One more press on the bare dash must not empty the field.
    board.SupprLetter();
    EXPECT_EQ(name(board), "-");
}

TEST_F(LeaderboardScene, MultiByteLettersCountAsOneCharacterEach) {
    // With a single entry, every turn and offset lands on the same letter. Five of them are ten
    // bytes, so a limit counted in bytes would stop too early.
    LeaderboardSystem& board = nameEntry({"Ö"}, 1, 0);
    for (int i = 0; i < 7; ++i) board.AddLetter();
    EXPECT_EQ(name(board), "ÖÖÖÖÖ");
}

TEST_F(LeaderboardScene, AWheelCommaTypesNothingAndAnEmptyWheelDoesNothing) {
    // A comma ends a field of the stored list, so a name containing one would shift the fields
    // behind it. The letter is refused and the dash stays.
    LeaderboardSystem& commas = nameEntry({","}, 1, 0);
    commas.AddLetter();
    EXPECT_EQ(name(commas), "-");
    EXPECT_TRUE(engine.log().contains("KVR Creator : LeaderboardSystem has a comma in arrChara"));

    // No entries and a negative start together: there is no index to wrap to, so turning and
    // typing must both leave the page alone.
    LeaderboardSystem& empty = nameEntry({}, 3, -1);
    empty.Display_Next_Letter();
    empty.Display_Last_Letter();
    empty.AddLetter();
    EXPECT_EQ(name(empty), "-");
    EXPECT_TRUE(engine.log().contains("has no letters in arrChara"));
}

TEST_F(LeaderboardScene, ValidatingAppendsTheRunToTheRunningTracksList) {
    LeaderboardSystem& board = nameEntry(kAlphabet);
    store.setString(keys::trackLeaderboard("Track_Canyon"), "AAA,60000,,60000,");
    // Written after the page's first frame, so the run that is stored must come from the store as
    // it stands when Validate is pressed.
    store.setInt(keys::CurrentScore, 83456);
    board.AddLetter();
    board.Validate();
    EXPECT_EQ(stored(), "AAA,60000,,60000,E,83456,,83456,");
    EXPECT_EQ(store.getString(keys::LastTimeTrialPlayer), "E");
    // A second press of Validate stores the run no second time; other tracks are untouched.
    board.AddLetter();
    board.Validate();
    EXPECT_EQ(stored(), "AAA,60000,,60000,E,83456,,83456,");
    EXPECT_EQ(store.getString(keys::LastTimeTrialPlayer), "E");
    EXPECT_FALSE(store.hasKey(keys::trackLeaderboard("Track_Harbour")));
}

TEST_F(LeaderboardScene, ValidatingWithoutTypingStoresTheDash) {
    LeaderboardSystem& board = nameEntry(kAlphabet);
    store.setInt(keys::CurrentScore, 500);
    board.Validate();
    EXPECT_EQ(stored(), "-,500,,500,");
    EXPECT_EQ(store.getString(keys::LastTimeTrialPlayer), "-");
}

TEST_F(LeaderboardScene, ValidatingOnADamagedListKeepsEveryStoredCharacter) {
    LeaderboardSystem& board = nameEntry(kAlphabet);
    // BOB's record is cut in the middle of its time and has no comma at the end. Without a comma
    // put in between, "900" and the new name "-" would join into one field "900-", and the run
    // would lose its name.
    const std::string damaged = "AAA,60000,,60000,BOB,900";
    store.setString(keys::trackLeaderboard("Track_Canyon"), damaged);
    store.setInt(keys::CurrentScore, 70000);
    board.Validate();
    const std::string now = stored();
    EXPECT_EQ(now.substr(0, damaged.size()), damaged);
    // The new run reads back whole, after the good old record.
    const LeaderboardRead read = readLeaderboard(now);
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].name, "AAA");
    EXPECT_EQ(read.entries[1], PlayerScoreCompare("-", "70000", "", 70000));
}

TEST_F(LeaderboardScene, ANameTypedInDigitsOnADamagedListIsShownWithItsRun) {
    LeaderboardSystem& board = nameEntry({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 1, 1);
    // The current letter is then cell 0, which starts on "1"; with the offset of four cells the
    // first letter typed would be "5".
    board.OffsetLetter = 0;
    // BOB's record lost its last field.
    store.setString(keys::trackLeaderboard("Track_Canyon"), "AAA,60000,,60000,BOB,90000,,");
    store.setInt(keys::CurrentScore, 70000);
    // Typing and then turning five times gives 1, 2, 3, 4, 5. The name has to look like a number,
    // as it lands exactly where BOB's lost time should be.
    for (int i = 0; i < 5; ++i) {
        board.AddLetter();
        board.Display_Next_Letter();
    }
    ASSERT_EQ(name(board), "12345");
    board.Validate();

    LeaderboardSystem& page = leaderboardPage();
    page.UpdateLeaderboard();
    // Read blindly from the front, "BOB,90000,,12345" would take the name as BOB's time. The two
    // numbers differ, so BOB is dropped and 12345 keeps its own 70000 ms, shown as 01:10:000.
    EXPECT_EQ(rows(*page.txt_OnLeaderboard_Name), (std::vector<std::string>{"AAA", "12345"}));
    EXPECT_EQ(rows(*page.txt_OnLeaderboard_Score), (std::vector<std::string>{"01:00:000", "01:10:000"}));
}

TEST_F(LeaderboardScene, TheRunsTimeIsShownFromTheStoredRoundedMilliseconds) {
    LeaderboardSystem& board = nameEntry(kAlphabet);
    struct Case {
        float finish;  // seconds, as the race clock ends
        const char* shown;
    };
    // 0.0625 and 0.1875 are exact in binary, so they fall truly halfway between two milliseconds
    // and test the rule for ties: 62.5 goes to 62 and 187.5 to 188, the even one each time.
    const Case cases[] = {
        {0.5f, "00:00:500"},
        {0.0625f, "00:00:062"},  // exactly 62.5 ms: the even neighbour
        {0.1875f, "00:00:188"},  // exactly 187.5 ms
        {83.456f, "01:23:456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        store.setInt(keys::CurrentScore, keys::scoreMilliseconds(c.finish));
        // The page was built before any score was stored; each call has to read the score afresh.
        board.InitPlayerScore();
        EXPECT_EQ(board.txt_Leaderboard_Score->text, c.shown);
        EXPECT_EQ(board.PlayerScore(), keys::scoreMilliseconds(c.finish));
    }
}

TEST_F(LeaderboardScene, ThePageListsTheShownTracksRunsFastestFirst) {
    store.setString(keys::trackLeaderboard("Track_Canyon"),
                    "SLOW,90000,,90000,FAST,59999,,59999,TIE1,60000,,60000,TIE2,60000,,60000,");
    // The other track has a faster run, which would come first if the lists were mixed.
    store.setString(keys::trackLeaderboard("Track_Harbour"), "HRB,1000,,1000,");
    LeaderboardSystem& page = leaderboardPage();
    page.UpdateLeaderboard();
    EXPECT_EQ(page.txt_OnLeaderboard_LCD_Name->text, "Canyon");
    EXPECT_EQ(rows(*page.txt_OnLeaderboard_Position), (std::vector<std::string>{"1", "2", "3", "4"}));
    // TIE1 and TIE2 have the same time and stay in the order in which they were stored.
    EXPECT_EQ(rows(*page.txt_OnLeaderboard_Name), (std::vector<std::string>{"FAST", "TIE1", "TIE2", "SLOW"}));
    EXPECT_EQ(rows(*page.txt_OnLeaderboard_Score),
              (std::vector<std::string>{"00:59:999", "01:00:000", "01:00:000", "01:30:000"}));
    // The third field of these records is empty, yet the column still gets one row per run so that
    // it lines up with the others.
    EXPECT_EQ(rows(*page.txt_OnLeaderboard_Loop), (std::vector<std::string>{"", "", "", ""}));

    // Showing the other track replaces the columns.
    engine.scene().find("ScrollMenu_Manager")->get<MainMenu>()->CurrentScene = 0;
    page.UpdateLeaderboard();
    EXPECT_EQ(page.txt_OnLeaderboard_LCD_Name->text, "Harbour");
    EXPECT_EQ(rows(*page.txt_OnLeaderboard_Name), (std::vector<std::string>{"HRB"}));
}

TEST_F(LeaderboardScene, ALongListShowsOnlyTheFiftyFastest) {
    std::vector<std::string> names;
    std::vector<int> times;
    // R0 has 200000 ms and R59 has 141000. Storing the slowest first shows that sorting comes
    // before cutting to fifty: cutting first would keep R0 to R49 and put R49 on top.
    for (int i = 0; i < 60; ++i) {  // stored slowest first
        names.push_back("R" + std::to_string(i));
        times.push_back(200000 - 1000 * i);
    }
    store.setString(keys::trackLeaderboard("Track_Canyon"), leaderboardText(names, times));
    LeaderboardSystem& page = leaderboardPage();
    page.UpdateLeaderboard();
    const auto positions = rows(*page.txt_OnLeaderboard_Position);
    const auto shownNames = rows(*page.txt_OnLeaderboard_Name);
    ASSERT_EQ(positions.size(), 50u);
    EXPECT_EQ(positions.front(), "1");
    EXPECT_EQ(positions.back(), "50");
    EXPECT_EQ(shownNames.front(), "R59");
    // R59 down to R10 makes fifty runs, the last with 190000 ms.
    EXPECT_EQ(shownNames.back(), "R10");
}

TEST_F(LeaderboardScene, ADamagedListShowsItsReadableRunsAndIsNeverRewritten) {
    // AAA lacks a comma, CAT's last number has a letter in it and EVE is cut short. BOB and DOT
    // are whole and are listed by time, DOT's 45000 before BOB's 90000.
    const std::string damaged = "AAA,60000,60000,BOB,90000,,90000,CAT,50000,,5x000,DOT,45000,,45000,EVE,4";
    store.setString(keys::trackLeaderboard("Track_Canyon"), damaged);
    LeaderboardSystem& page = leaderboardPage();
    page.UpdateLeaderboard();
    EXPECT_EQ(rows(*page.txt_OnLeaderboard_Name), (std::vector<std::string>{"DOT", "BOB"}));
    // Showing the page only reads: the damaged text must stay as it is, so that nothing still in
    // it is lost.
    EXPECT_EQ(stored(), damaged);
    EXPECT_TRUE(engine.log().contains("Leaderboard Track_Canyon_Lead is damaged"));
}

TEST_F(LeaderboardScene, AMenuShowingNoTrackLeavesThePageAsItIs) {
    // A shown index outside the menu's table changes nothing.
    LeaderboardSystem& page = leaderboardPage(7);
    // This page is built without an event system, unlike nameEntry(), so the message is expected.
    EXPECT_TRUE(engine.log().contains("Info : An EventSystem is needed"));
    page.txt_OnLeaderboard_Name->text = "unchanged";
    page.UpdateLeaderboard();
    EXPECT_EQ(page.txt_OnLeaderboard_Name->text, "unchanged");
}

TEST_F(LeaderboardScene, InARaceSceneThePageShowsThatTracksLeaderboard) {
    engine.scene().setLoaded("Speedway", 2);
    store.setString(keys::trackLeaderboard("Speedway"), "Ann,61000,,61000,Bob,59000,,59000,");
    // There is no menu in this scene, so the running scene's name serves both as the key of the
    // list and as the title. The position, time and loop columns are left unset, and the update
    // has to do without them.
    auto& board = engine.scene().create("LeaderboardSystem").add<LeaderboardSystem>();
    board.txt_OnLeaderboard_Name = &text("Names");
    board.txt_OnLeaderboard_LCD_Name = &text("Table");
    engine.frame();
    board.UpdateLeaderboard();
    EXPECT_EQ(board.txt_OnLeaderboard_LCD_Name->text, "Speedway");
    const std::string& names = board.txt_OnLeaderboard_Name->text;
    ASSERT_NE(names.find("Bob"), std::string::npos);
    EXPECT_LT(names.find("Bob"), names.find("Ann"));  // fastest first
}

}  // namespace
}  // namespace tarmac::test
