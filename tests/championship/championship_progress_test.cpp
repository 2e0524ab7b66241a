// The championship's progress: the stored unlock list and what a damaged or outgrown one
// reads as, the points of a track, the standings and their order, and the unlock check after
// the last track with the keys it writes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "championship/car_position_compare.hpp"
#include "championship_fixture.hpp"
#include "frontend/obj_stamp.hpp"
#include "platform/ui/text.hpp"

namespace tarmac::test {
namespace {

// Drives championship progress from the stored text to the unlock after a last track, without
// loading a track. A manager is created on a catalogue and reads the store in its first frame, so
// stored values and flags must be set before frames(1). A board is then put over a still lap
// counter, and KVR_NextTrackOrRestartChampionship turns its rows into points, adds them to the
// manager's listScore, moves to the next track and runs the unlock check. Tests with a table build
// a new world per row where the store or the log would carry over.
TEST(ChampionshipState, StoredTextHasOneWordAndCommaPerChampionship) {
    EXPECT_EQ(championshipM::stateText({true, false}), "True,False,");
    EXPECT_EQ(championshipM::stateText({true, false, false}), "True,False,False,");
    EXPECT_EQ(championshipM::stateText({}), "");
}

// A dropped piece leaves no gap, so later words move down: in "True,,False,x," the False is the
// third piece but becomes the state of championship 1.
TEST(ChampionshipState, ReadingKeepsOnlyTheExactWords) {
    struct Case {
        std::string stored;
        std::vector<bool> read;
    };
    const std::vector<Case> cases{
        {"True,,False,x,", {true, false}},  // an empty piece and a foreign word are skipped
        {"False,True,", {false, true}},
        {"True,False", {true, false}},      // no final comma
        {"true,FALSE, True,", {}},          // the words are exact: case and spaces count
        {"", {}},
        {",,,", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(championshipM::parseStateText(c.stored), c.read) << '"' << c.stored << '"';
}

// Gives each TEST_F its own world, with its own store, log and scene.
class ChampionshipLoad : public ::testing::Test, public ChampionshipWorld {};

TEST(ChampionshipLoadTable, AStoredListIsReadAsItStandsOrExtendedWithTheNewRecordsDefaults) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        std::vector<bool> state;  // after the manager starts
        std::string storedAfter;
    };
    // The catalogue: open, locked, open.
    const std::vector<Case> cases{
        {"nothing stored", std::nullopt, {true, false, true}, "True,False,True,"},
        {"as long as the catalogue", "False,True,False,", {false, true, false}, "False,True,False,"},
        {"a championship added since", "True,True,", {true, true, true}, "True,True,True,"},
        {"longer than the catalogue", "True,True,False,False,", {true, true, false, false}, "True,True,False,False,"},
        {"damaged", "garbage", {true, false, true}, "True,False,True,"},
    };
    // A stored list wins over the catalogue for the entries it has, and only missing ones come
    // from the catalogue. "True,True," keeps championship 1 open although its record is locked,
    // and takes the third True from record 2. "garbage" parses to an empty list, so all three come
    // from the records. A list that is too long is not cut.
    for (const Case& c : cases) {
        ChampionshipWorld world;
        if (c.stored) world.store().setString(keys::ChamionnshipState, *c.stored);
        auto& m = world.manager({championshipOf(0, 1, true), championshipOf(1, 1, false), championshipOf(2, 1, true)});
        world.frames(1);
        EXPECT_EQ(m.listChampionshipState, c.state) << c.what;
        EXPECT_EQ(world.store().getString(keys::ChamionnshipState), c.storedAfter) << c.what;
        // The line depends on the key being absent, not on the list being empty: the damaged text
        // ends in the same state as nothing stored, but logs nothing.
        EXPECT_EQ(world.logged("List of unlock championship doesn't exist"), !c.stored.has_value()) << c.what;
    }
}

TEST_F(ChampionshipLoad, InitSaveErasesTheStoredListFirst) {
    store().setString(keys::ChamionnshipState, "True,True,");
    auto& m = manager({championshipOf(0, 1, true), championshipOf(1, 1, false)});
    // Set after the manager is added and before its first frame, which is when the list is read.
    // Without the flag the stored second True would keep championship 1 open.
    m.b_InitSave = true;
    frames(1);
    EXPECT_EQ(m.listChampionshipState, (std::vector<bool>{true, false}));
    EXPECT_EQ(store().getString(keys::ChamionnshipState), "True,False,");
}

TEST_F(ChampionshipLoad, ASecondManagerGoesAndTheFirstStaysTheInstance) {
    auto& first = manager({championshipOf(0, 1, true)});
    // Held as a Ref because the component is gone after the frame: a Ref then tests false, where a
    // plain reference would dangle.
    Ref<championshipM> second = &scene().create("championshipManager").add<championshipM>();
    frames(1);
    EXPECT_EQ(championshipM::instance.get(), &first);
    EXPECT_FALSE(second);
}

// The tie rule works against the players, who have the lowest indices. With totals 8, 3, 8, 1 car
// 2 leads and player 1's car 0 is second, which also decides the unlock check.
TEST(ChampionshipStandings, LeaderFirstAndOfCarsLevelOnPointsTheHigherIndexFirst) {
    struct Case {
        std::vector<int> totals;
        std::vector<int> cars;  // standings order
    };
    const std::vector<Case> cases{
        {{3, 1, 4, 2}, {2, 0, 3, 1}},
        {{8, 3, 8, 1}, {2, 0, 1, 3}},  // car 2 level with player 1 comes first
        {{5, 5, 5}, {2, 1, 0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> cars;
        for (const auto& entry : standingsOf(c.totals)) cars.push_back(entry.car);
        EXPECT_EQ(cars, c.cars);
    }
}

class ChampionshipBoard : public ::testing::Test, public ChampionshipWorld {
protected:
    // A four-car race of championship 0 (of `championships`, two tracks each) whose board
    // already holds the rows of `order`, in that finishing order.
    TimeResult& raceWithRows(const std::vector<int>& order, int championships = 2) {
        std::vector<_Championship> list;
        // Only championship 0 starts open, so an unlock of championship 1 is visible.
        for (int c = 0; c < championships; ++c) list.push_back(championshipOf(c, 2, c == 0));
        manager(list);
        store().setString(keys::WhichGameMode, keys::mode::Championship);
        store().setInt(keys::HowManyPlayers, 1);
        frames(1);
        TimeResult& b = board(4);
        // Turns the finishing order into a position per car, counted from 1. The order 2, 0, 3, 1
        // gives carPosition 2, 4, 1, 3. Cars left out of the order keep position 0.
        for (std::size_t p = 0; p < order.size(); ++p)
            lapCounter().carPosition[static_cast<std::size_t>(order[p])] = static_cast<int>(p) + 1;
        // The call order matters: the first row added earns the most points.
        for (int car : order) b.KVR_InstantiateScoreTemplate(car);
        return b;
    }
    championshipM& m() const { return *championshipM::instance; }
};

TEST_F(ChampionshipBoard, RowsEarnFourThreeTwoOneAndTheTotalsFollowTheCars) {
    TimeResult& b = raceWithRows({2, 0, 3, 1});
    EXPECT_EQ(b.listPoints, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(b.listCarPosition, (std::vector<int>{2, 0, 3, 1}));
    b.KVR_NextTrackOrRestartChampionship();
    // Points are listed by row but totals by car index. Car 2 has the first row and its 4 points
    // land at index 2, while car 0 gets 3, car 3 gets 2 and car 1 gets 1.
    EXPECT_EQ(m().listScore, (std::vector<int>{3, 1, 4, 2}));
    EXPECT_EQ(m().currentTrackInTheList, 1);
}

TEST_F(ChampionshipBoard, TheNextPageActionRanksTheCarsStillRacingByTheirPosition) {
    // Only the winner (car 3) has a row; cars 1, 0, 2 are still racing in that order.
    TimeResult& b = raceWithRows({3});
    // Replaces the positions from the helper, which left the three cars without rows at 0. Read by
    // car index, car 3 is first, then 1, 0 and 2.
    lapCounter().carPosition = {3, 2, 4, 1};
    b.KVR_NextTrackOrRestartChampionship();
    EXPECT_EQ(b.listCarPosition, (std::vector<int>{3, 1, 0, 2}));
    // Ranking the remaining cars also ends the race for them, so no car is left racing behind the
    // standings.
    EXPECT_EQ(lapCounter().raceFinished, (std::vector<bool>(4, true)));
    EXPECT_TRUE(b.b_btn_NextTrack);
}

TEST_F(ChampionshipBoard, TheNextPageActionWaitsForTheFinishStamp) {
    TimeResult& b = raceWithRows({0, 1, 2, 3});
    auto& stamp = scene().create("Stamp").add<objStamp>();
    b.objStamp_01 = &stamp;
    stamp.b_AnimationEnded = false;
    b.KVR_NextTrackOrRestartChampionship();
    // The refused call must leave no trace, neither points nor the pressed flag, or the second
    // call would add the points twice or do nothing.
    EXPECT_TRUE(m().listScore.empty());
    EXPECT_FALSE(b.b_btn_NextTrack);
    stamp.b_AnimationEnded = true;
    b.KVR_NextTrackOrRestartChampionship();
    EXPECT_EQ(m().listScore, (std::vector<int>{4, 3, 2, 1}));
}

// Each case adds the last track's 4, 3, 2, 1 to its totals and looks at who leads. For "a CPU car
// wins" 0, 0, 9, 0 becomes 4, 3, 11, 1 and car 2 leads. For the tie 2, 0, 4, 0 becomes 6, 3, 6, 1
// and car 2 is listed before player 1. With two players 0, 5, 0, 0 becomes 4, 8, 2, 1, and car 1
// counts as a player.
TEST(ChampionshipUnlock, TheUnlockCheckAfterTheLastTrack) {
    struct Case {
        const char* what;
        int players;
        std::vector<int> totals;  // before the last track, whose rows are 0, 1, 2, 3
        int championships;
        bool nextOpenBefore;
        bool unlockTracks;
        bool nextOpenAfter;
        bool medal;
        bool lockKeys;
        const char* line;  // logged, or empty
    };
    // The last track gives 4, 3, 2, 1 to cars 0, 1, 2, 3.
    const std::vector<Case> cases{
        {"player 1 wins", 1, {4, 3, 2, 1}, 2, false, true, true, true, true, "New Championship Available"},
        {"a CPU car wins", 1, {0, 0, 9, 0}, 2, false, true, false, false, false, "New Championship not Available"},
        {"level at the top: the CPU car is listed first", 1, {2, 0, 4, 0}, 2, false, true, false, false, false,
         "New Championship not Available"},
        {"player 2 wins", 2, {0, 5, 0, 0}, 2, false, true, true, true, true, "New Championship Available"},
        {"the last championship", 1, {4, 3, 2, 1}, 1, false, true, false, false, false,
         "No more Championship not Available"},
        {"the next is already open", 1, {4, 3, 2, 1}, 2, true, true, true, false, false, ""},
        {"tracks stay locked in the other modes", 1, {4, 3, 2, 1}, 2, false, false, true, true, false,
         "New Championship Available"},
    };
    for (const Case& c : cases) {
        ChampionshipWorld w;
        std::vector<_Championship> list;
        for (int k = 0; k < c.championships; ++k) list.push_back(championshipOf(k, 2, k == 0 || c.nextOpenBefore));
        auto& mgr = w.manager(list);
        w.catalogue().UnlockTrackInArcadeAndTimeTrial = c.unlockTracks;
        w.store().setString(keys::WhichGameMode, keys::mode::Championship);
        w.store().setInt(keys::HowManyPlayers, c.players);
        w.frames(1);
        // Taken after the first frame, because the manager's start itself writes the list. An
        // earlier copy would make every case look changed.
        const std::string storedBefore = w.store().getString(keys::ChamionnshipState);
        auto& medal = w.scene().create("Medal");
        // Starts hidden, so a medal found active was shown by the board.
        medal.setActive(false);
        TimeResult& b = w.board(4);
        b.grp_Medal = &medal;
        mgr.listScore = c.totals;
        mgr.currentTrackInTheList = 1;  // the last of two
        // No rows are added here: the call below makes them from these positions. This has to
        // follow board(4), which resets the positions to 0.
        for (int car = 0; car < 4; ++car) w.lapCounter().carPosition[static_cast<std::size_t>(car)] = car + 1;
        b.KVR_NextTrackOrRestartChampionship();

        // One past the last index of a two-track championship, which marks it as completed.
        EXPECT_EQ(mgr.currentTrackInTheList, 2) << c.what;
        // With a single championship index 1 is past the end of the list and must read as locked.
        EXPECT_EQ(mgr.isUnlocked(1), c.nextOpenAfter) << c.what;
        EXPECT_EQ(medal.activeSelf(), c.medal) << c.what;
        const bool changed = w.store().getString(keys::ChamionnshipState) != storedBefore;
        EXPECT_EQ(changed, c.medal) << c.what;
        for (const char* track : {"C1_T0", "C1_T1"})
            EXPECT_EQ(w.store().getString(keys::trackLock(track)) == keys::Unlocked, c.lockKeys) << c.what << " " << track;
        // All three lines are checked in each case, so an empty expected line means that none of
        // them was logged.
        for (const char* line : {"New Championship Available", "New Championship not Available",
                                 "No more Championship not Available"})
            EXPECT_EQ(w.logged(line), std::string(line) == c.line) << c.what << ": " << line;
    }
}

TEST_F(ChampionshipBoard, BeforeTheLastTrackTheStandingsLeadToTheNextTrackAndUnlockNothing) {
    TimeResult& b = raceWithRows({0, 1, 2, 3});
    auto& title = scene().create("Title").add<ui::Text>();
    b.txt_ScreenTitle = &title;
    b.KVR_NextTrackOrRestartChampionship();
    EXPECT_EQ(title.text, "Global Result");
    EXPECT_FALSE(m().isUnlocked(1));
    // The same text as after the last championship, although championship 1 exists here and is
    // still locked.
    EXPECT_TRUE(logged("No more Championship not Available"));
}

TEST_F(ChampionshipBoard, StandingsNamesFollowThePlayerCount) {
    TimeResult& b = raceWithRows({0, 1, 2, 3});
    struct Case {
        int car, players;
        std::string name;
    };
    // Cars with an index below the player count are players. CPU numbers are the car index plus
    // one and do not restart after the players, so car 2 is "CPU  3" with two players. The two
    // spaces are part of the name.
    const std::vector<Case> cases{{0, 1, "P1"}, {1, 1, "CPU  2"}, {0, 2, "P1"}, {1, 2, "P2"}, {2, 2, "CPU  3"}};
    for (const Case& c : cases) EXPECT_EQ(b.standingsName(c.car, c.players), c.name) << c.car << " " << c.players;
}

TEST_F(ChampionshipBoard, RestartClearsThePointsAndGoesBackToTheFirstTrack) {
    TimeResult& b = raceWithRows({0, 1, 2, 3});
    b.KVR_NextTrackOrRestartChampionship();
    // Makes sure there is progress to clear, since a new manager's empty score and track 0 would
    // pass the checks below without a restart.
    ASSERT_EQ(m().currentTrackInTheList, 1);
    b.KVR_RestartChampionship();
    EXPECT_TRUE(m().listScore.empty());
    EXPECT_EQ(m().currentTrackInTheList, 0);
}

}  // namespace
}  // namespace tarmac::test
