// The online result page in a track scene: the finish rows as they are announced, the
// own-finish stamp, the totals that replace the race's rows, the master's completion check
// and the steps of its buttons (by keyboard too), mirrored on the other clients.
#include <gtest/gtest.h>

#include "frontend/obj_stamp.hpp"
#include "online/online_result_page_world.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/standalone_input_module.hpp"

namespace tarmac::online_results_test {
namespace {

// Each test gets a fresh world with the page already open; if the start fails, the assertion in
// SetUp keeps the test body from running. The tests that go through a table of cases build their
// own world for each case instead.
class ResultPage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.start()); }
    OnlineResultPageWorld world;
    ResultPageOnlineMulti_KVR& page() { return *world.page(); }
    objStamp& stamp(std::string_view name) {
        return *world.component<objStamp>(std::string(kBoard) + "/" + std::string(name));
    }
};

TEST_F(ResultPage, OpensWaitingWithEveryButtonHidden) {
    for (const char* b : {"btnRestart", "btnScore", "btnLeaveGame", "btnAccessNewTrack"})
        EXPECT_FALSE(world.boardShows(b)) << b;
    EXPECT_TRUE(world.boardShows("Txt_Waiting"));
    EXPECT_TRUE(world.boardShows("Grp_Score"));
    EXPECT_FALSE(world.boardShows("Grp_TrackSelection"));
    // The page holds the online manager in two fields, and both must be linked to the same object.
    EXPECT_EQ(page().TesselManager.get(), world.onlineManager());
    EXPECT_EQ(page().gameManager_KVR_Tessel.get(), world.onlineManager());
    EXPECT_EQ(page().gManager.get(), world.manager());
    EXPECT_EQ(page().eventSystem.get(), world.events());
    EXPECT_EQ(world.errors(), "");
}

// The rank comes from the order of the calls and not from the times: Ana has the shortest time,
// 00:59:999, but is announced third and is listed as 3.
TEST_F(ResultPage, FinishRowsAreRankedInTheOrderTheyAreAnnounced) {
    page().KVR_InstantiateOnlineScore("Bo", "01:30:005", "10");
    page().KVR_InstantiateOnlineScore("CPU", "01:31:240", " ");
    page().KVR_InstantiateOnlineScore("Ana", "00:59:999", "6");
    world.frames(1);
    EXPECT_EQ(world.rows(),
              (std::vector<Row>{
                  {"1", "Bo", "01:30:005", "10"}, {"2", "CPU", "01:31:240", " "}, {"3", "Ana", "00:59:999", "6"}}));
    // The counter gives the rank and must keep step with the list of rows.
    EXPECT_EQ(page()._counter, 3);
    EXPECT_EQ(page()._OnlineResultList.size(), 3u);
}

// The own-finish stamp lands once per race, at the first row of the local nickname.
TEST(ResultPageStamp, LandsOnceAtTheFirstRowOfTheLocalNickname) {
    struct Case {
        std::vector<std::string> finishes;
        int stampedAtRow;  // 1-based; 0: never
    };
    const std::vector<Case> cases{
        {{"CPU", "Ana", "Bo"}, 2},
        {{"Ana", "CPU", "Ana"}, 1},  // the nickname again: no second stamp
        {{"Bo", "CPU", "ana"}, 0},   // names are compared exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.finishes));
        // The page remembers that it has stamped, so a world shared between cases would carry the
        // first case's stamp into the next.
        OnlineResultPageWorld world;
        ASSERT_TRUE(world.start());
        auto& page = *world.page();
        auto& stamp = *world.component<objStamp>(std::string(kBoard) + "/Stamp_01");
        int stampedAt = 0;
        for (std::size_t i = 0; i < c.finishes.size(); ++i) {
            page.KVR_InstantiateOnlineScore(c.finishes[i], "01:00:000", "1");
            world.frames(5);  // the stamp is part way down when the next row comes
            // Keeps only the first row after which the stamp is active. For CPU, Ana, Bo it is
            // still hidden after i = 0 and active after i = 1, which records row 2.
            if (stampedAt == 0 && stamp.object().activeSelf()) stampedAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(stampedAt, c.stampedAtRow);
        // The flag is set together with the stamp and stays set; it is what keeps a second row of
        // the same nickname from starting the stamp again.
        EXPECT_EQ(page.b_ScoreDisplayer, c.stampedAtRow != 0);
        // Without a stamp there is no animation whose end could be checked.
        if (c.stampedAtRow == 0) continue;
        // Started once, it settles at its own size; a second start part way would settle big.
        world.seconds(2);
        EXPECT_TRUE(stamp.b_AnimationEnded);
        EXPECT_NEAR(stamp.transform().localScale().x, 1.0f, 1e-4f);
    }
}

// The first total clears the race's rows and starts the numbering again, so Bo is 1 and not 3. The
// second total must only append; clearing again would lose Bo.
TEST_F(ResultPage, TheTotalsReplaceTheRaceRowsAndNumberFromOne) {
    page().KVR_InstantiateOnlineScore("Bo", "01:30:005", "10");
    page().KVR_InstantiateOnlineScore("Ana", "01:32:000", "6");
    world.frames(1);
    ASSERT_EQ(world.rows().size(), 2u);
    page().KVR_TotalOnlineScore("Bo", "20");
    page().KVR_TotalOnlineScore("Ana", "12");
    world.frames(1);
    // Total rows carry no time, so the second column after the rank is empty.
    EXPECT_EQ(world.rows(), (std::vector<Row>{{"1", "Bo", "", "20"}, {"2", "Ana", "", "12"}}));
    EXPECT_TRUE(page()._OnlineResultList.empty());
    EXPECT_EQ(page()._TotalOnlineResultList.size(), 2u);
    EXPECT_EQ(world.component<ui::Text>(std::string(kBoard) + "/Grp_Score/Header/Txt_Time")->text, "")
        << "the time column's head is cleared";
}

// With no race rows there is nothing to replace, and the time column keeps its head, unlike in the
// test above: clearing the head belongs to the removal of the race's rows.
TEST_F(ResultPage, TotalsOnAClientThatListedNoRaceRowStartAtOne) {
    page().KVR_TotalOnlineScore("Bo", "20");
    page().KVR_TotalOnlineScore("Ana", "12");
    world.frames(1);
    EXPECT_EQ(world.rows(), (std::vector<Row>{{"1", "Bo", "", "20"}, {"2", "Ana", "", "12"}}));
    EXPECT_EQ(world.component<ui::Text>(std::string(kBoard) + "/Grp_Score/Header/Txt_Time")->text, "TIME");
}

// The master's score button waits for every human car of the manager, and nothing else.
TEST(ResultPageCompletion, TheScoreButtonWaitsForEveryHumanCarOnTheMasterOnly) {
    // One set-up of two human cars and what the page must show for it; the flags in finished go by
    // position with the names Ana and Bo.
    struct Case {
        const char* what;
        std::vector<bool> finished;
        bool master;
        bool initDone;
        bool scoreShown;
    };
    const std::vector<Case> cases{
        {"all finished", {true, true}, true, true, true},
        {"one still racing", {true, false}, true, true, false},
        {"none finished", {false, false}, true, true, false},
        {"not the master", {true, true}, false, true, false},
        {"race session not set up", {true, true}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineResultPageWorld world;
        ASSERT_TRUE(world.start());
        world.humanCars({"Ana", "Bo"}, c.finished, c.master);
        // Written after humanCars so that the case's own value stands; the other tests get the
        // score button without touching this flag.
        world.manager()->b_initDone = c.initDone;
        world.frames(2);
        EXPECT_EQ(world.boardShows("btnScore"), c.scoreShown);
        // The waiting notice and the score button exclude each other: in each case exactly one of
        // them is shown.
        EXPECT_EQ(world.boardShows("Txt_Waiting"), !c.scoreShown);
        if (c.scoreShown) {
            // The button must also take the focus, and the input module must listen to "Submit",
            // or the master could not go on by keyboard.
            EXPECT_EQ(world.selectedName(), "btnScore");
            EXPECT_EQ(world.component<ui::StandaloneInputModule>("RaceKit/EventSystem")->submitButton, "Submit");
        }
        // The next step is not offered before the score button has been pressed, even when all
        // cars have finished.
        EXPECT_FALSE(world.boardShows("btnAccessNewTrack"));
    }
}

// Bo alone holds the button back, as Ana and Cy have finished. One frame after he leaves the
// button is there, so the check must go by the cars still present and not by a number fixed at the
// start.
TEST_F(ResultPage, APlayerWhoLeftIsNoLongerWaitedFor) {
    world.humanCars({"Ana", "Bo", "Cy"}, {true, false, true});
    world.frames(3);
    EXPECT_FALSE(world.boardShows("btnScore"));
    world.playerLeaves("Bo");
    world.frames(1);
    EXPECT_TRUE(world.boardShows("btnScore"));
}

// The master: score button -> totals with the next-track button -> the track choice with
// the new race button, each step taken with the Enter key on the focused button.
TEST_F(ResultPage, TheMastersStepsGoByTheFocusedButtonAndEnter) {
    // Both cars have finished, so the score button appears and takes the focus; each Enter below
    // acts on whatever the step before has focused.
    world.humanCars({"Ana", "Bo"}, {true, true});
    world.frames(2);
    ASSERT_EQ(world.selectedName(), "btnScore");

    world.scripted().tap(KeyCode::Return);
    world.frames(3);
    EXPECT_FALSE(world.boardShows("btnScore")) << "and it stays hidden";
    EXPECT_TRUE(world.boardShows("btnAccessNewTrack"));
    EXPECT_TRUE(world.boardShows("btnLeaveGame"));
    // The new race is offered only with the track choice, one step later.
    EXPECT_FALSE(world.boardShows("btnRestart"));
    EXPECT_FALSE(world.boardShows("Txt_Waiting"));
    EXPECT_TRUE(world.boardShows("Stamp_02"));
    EXPECT_EQ(world.selectedName(), "btnAccessNewTrack");

    // The same key now presses a different button: the focus has moved to btnAccessNewTrack, and
    // this press swaps the score group for the track choice.
    world.scripted().tap(KeyCode::Return);
    world.frames(3);
    EXPECT_FALSE(world.boardShows("Grp_Score"));
    EXPECT_TRUE(world.boardShows("Grp_TrackSelection"));
    for (const char* b : {"Grp_TrackSelection/btnPreviousTrack", "Grp_TrackSelection/btnNextTrack",
                          "Grp_TrackSelection/btnRandomTrack", "btnRestart", "btnLeaveGame"})
        EXPECT_TRUE(world.boardShows(b)) << b;
    EXPECT_FALSE(world.boardShows("btnScore"));
    EXPECT_FALSE(world.boardShows("btnAccessNewTrack"));
    EXPECT_EQ(world.selectedName(), "btnNextTrack");
}

TEST_F(ResultPage, AnotherClientShowsTheLeaveButtonThenWatchesTheTrackChoice) {
    world.humanCars({"Ana", "Bo"}, {true, true}, /*master=*/false);
    world.frames(2);
    // A client that is not the master has no button for these steps, so the test calls the page's
    // methods directly, in the order the master's presses would bring them.
    page().TotalScorOnlineAllClient();
    world.frames(1);
    EXPECT_TRUE(world.boardShows("btnLeaveGame"));
    EXPECT_FALSE(world.boardShows("Txt_Waiting"));
    EXPECT_TRUE(world.boardShows("Stamp_02"));
    EXPECT_FALSE(world.boardShows("btnScore"));
    EXPECT_EQ(world.selectedName(), "btnLeaveGame") << "reachable by the keyboard";

    page().TrackSelectionAllClientExceptMaster();
    world.frames(1);
    EXPECT_FALSE(world.boardShows("Grp_Score"));
    EXPECT_TRUE(world.boardShows("Grp_TrackSelection"));
    // The picture stays visible so that the client can follow the master's choice, while the
    // buttons that would change it are hidden.
    EXPECT_TRUE(world.boardShows("Grp_TrackSelection/Im_Track"));
    for (const char* b : {"btnPreviousTrack", "btnNextTrack", "btnRandomTrack"})
        EXPECT_FALSE(world.boardShows(std::string("Grp_TrackSelection/") + b)) << b;
    EXPECT_FALSE(world.boardShows("btnRestart")) << "the new race is the master's";
}

TEST_F(ResultPage, SelectingNeedsASelectionOwner) {
    SceneObject& leave = world.button("btnLeaveGame")->object();
    page().KVR_SetSelectedObject(&leave);
    EXPECT_EQ(world.selectedName(), "btnLeaveGame");
    // With the reference empty the call must do nothing: it neither fails nor reaches the event
    // system by another way, and the earlier selection, read from the world, stays as it was.
    page().eventSystem = {};
    page().KVR_SetSelectedObject(&world.button("btnScore")->object());
    EXPECT_EQ(world.selectedName(), "btnLeaveGame");
}

}  // namespace
}  // namespace tarmac::online_results_test
