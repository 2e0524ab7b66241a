// The end of a race: the congratulation page, the wait, the result board and its rows.
#include "championship/leaderboard_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "race/time_result.hpp"
#include "race_world.hpp"

namespace tarmac::test {
namespace {

// Fixture that drives a race to its finish by setting the clock and sending cars over the line.
// The three pointers are borrowed from the scene; board and rows stay null until openBoard() is
// called.
class RaceEnd : public RaceWorld {
protected:
    TimeResult* board = nullptr;
    SceneObject* rows = nullptr;
    SceneObject* mobileControls = nullptr;

    // The four car names differ so that a test can tell which car a row is named after. The clock
    // is running on return, since the countdown is off and RaceStart() is called directly.
    void setUpRace(std::string_view mode, int players, int cars = 4) {
        carData({{"Red"}, {"Blue"}, {"Green"}, {"Yellow"}});
        storeChoices(mode, players);
        TrackSetup setup;
        setup.useCountdown = false;
        setup.howManyCarsInRace = cars;
        setup.startPositions = cars;
        buildTrack(setup);
        mobileControls = &engine.scene().create("Canvas_MobileButtons");
        manager->canvasMobileInputs = mobileControls;
        startRace();
        manager->RaceStart();
    }
    // The result board, active from now on.
    TimeResult& openBoard() {
        // The children's order matters: row() returns the texts in child order, so index 3 is the
        // points. The template is kept in templates because the board holds only a raw pointer to
        // it.
        auto rowTemplate = std::make_unique<SceneObject>("Row");
        for (const char* column : {"Position", "Name", "Time", "Points"}) rowTemplate->addChild(column).add<ui::Text>();
        templates.push_back(std::move(rowTemplate));
        rows = &engine.scene().create("Grp_Score");
        rows->add<ui::RectTransform>();
        auto& boardObject = engine.scene().create("Result");
        board = &boardObject.add<TimeResult>();
        board->objScore = templates.back().get();
        board->objScoreContent = rows;
        return *board;
    }
    // The texts of row r (position, name, time, points).
    std::vector<std::string> row(std::size_t r) const {
        std::vector<std::string> out;
        const SceneObject* row = board->listScore.at(r).get();
        for (const auto& child : row->children()) out.push_back(child->get<ui::Text>()->text);
        return out;
    }
    // Lap 4 of a three-lap race is the finishing crossing. The clock is set first because the
    // crossing records it as the car's time, and the frame afterwards lets the board and the end
    // sequence react.
    void finish(int s, float atTime) {
        lapCounter->Timer = atTime;
        crossWithLap(*slot(s), 4);
        engine.frame();
    }
};

TEST_F(RaceEnd, ArcadeShowsTheCongratulationAtOnceAndTheBoardAfterTwoSeconds) {
    setUpRace(keys::mode::Arcade, 1);
    engine.runFrames(5);
    finish(0, 75.5f);
    EXPECT_EQ(page(), 10);
    EXPECT_FALSE(mobileControls->activeSelf()) << "the driving controls go";
    // A frame lasts 0.02 s, so two seconds are 100 frames. finish() has already run one: 98 more
    // make 99, just short of the change, and two more pass it.
    engine.runFrames(98);
    EXPECT_EQ(page(), 10);
    engine.runFrames(2);
    EXPECT_EQ(page(), 6);
}

TEST_F(RaceEnd, PausingDuringTheCongratulationExtendsIt) {
    setUpRace(keys::mode::Arcade, 1);
    finish(0, 40);
    engine.runFrames(50);
    manager->Pause();
    engine.runFrames(200);
    EXPECT_EQ(page(), 10);
    manager->Pause();
    // Only unpaused frames count: 1 in finish(), 50 before the pause and 48 now make 99, so the
    // page still holds. The 200 paused frames add nothing.
    engine.runFrames(48);
    EXPECT_EQ(page(), 10);
    engine.runFrames(3);
    EXPECT_EQ(page(), 6);
}

TEST_F(RaceEnd, TimeTrialOpensTheNameEntryAndShowsTheRunsTime) {
    setUpRace(keys::mode::TimeTrial, 1);
    auto& leaderboardObject = engine.scene().create("LeaderboardSystem");
    auto& leaderboard = leaderboardObject.add<LeaderboardSystem>();
    auto& score = engine.scene().create("Txt_Leaderboard_Score").add<ui::Text>();
    leaderboard.txt_Leaderboard_Score = &score;
    manager->leaderboard = &leaderboard;
    finish(0, 62.25f);
    EXPECT_EQ(page(), 10);
    EXPECT_EQ(store().getInt(keys::CurrentScore), 62250);
    engine.runFrames(101);
    EXPECT_EQ(page(), 9);
    // The minutes are padded to two digits here, unlike on the race clock, which would write
    // 1:02:250.
    EXPECT_EQ(score.text, "01:02:250") << "the name entry shows the run's time";
}

TEST_F(RaceEnd, TheBoardAddsRowsStrictlyInPositionOrder) {
    setUpRace(keys::mode::Arcade, 1);
    lapCounter->trackLengthReference = 100;
    openBoard();
    // Running order: CPU 2 leads, then player 1, then CPU 3, then CPU 4.
    place(*slot(1), 3, 90);
    // All four cars are on lap 3, so progress alone ranks them.
    place(*slot(0), 3, 80);
    place(*slot(2), 3, 70);
    place(*slot(3), 3, 60);
    engine.runFrames(2);
    ASSERT_EQ(lapCounter->carPosition, (std::vector<int>{2, 1, 3, 4}));

    // Third place finishes before second: its row waits for the second one.
    finish(1, 70.0f);
    finish(2, 75.5f);
    EXPECT_EQ(board->listCarPosition, std::vector<int>{1});
    // The clock is set back for this car: it crosses after slot 2 but with an earlier time, 72.25
    // s against 75.5 s. Filling second place releases the waiting third row too, so this one call
    // adds both.
    finish(0, 72.25f);
    EXPECT_EQ(board->listCarPosition, (std::vector<int>{1, 0, 2}));
    finish(3, 600.0f);
    ASSERT_EQ(board->listCarPosition, (std::vector<int>{1, 0, 2, 3}));

    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "CPU  2", "1:10:000", ""}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"2", "P1", "1:12:250", ""}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"3", "CPU  3", "1:15:500", ""}));
    EXPECT_EQ(row(3), (std::vector<std::string>{"4", "CPU  4", "10:00:000", ""}));
    EXPECT_EQ(board->listScore[0]->name(), "1");
    EXPECT_EQ(board->listScore[0]->parent(), rows);
    // Points follow the rows, not the slots: the winner, slot 1, has the 4 at index 0. They are
    // worked out in Arcade too, although the points column stays blank there.
    EXPECT_EQ(board->listPoints, (std::vector<int>{4, 3, 2, 1}));
    // The counter holds the next position to be added, so after four rows it stands one past the
    // last.
    EXPECT_EQ(board->PositionCounter, 5);
    EXPECT_EQ(rows->get<ui::RectTransform>()->sizeDelta, (Vec2{0, 160}));
}

TEST_F(RaceEnd, ChampionshipRowsShowThePointsEarned) {
    setUpRace(keys::mode::Championship, 1);
    openBoard();
    // Slots in finishing order. The progress values 90, 80, 70 and 60 put the cars in that same
    // order beforehand, so each row can be added as its car finishes.
    const int order[] = {2, 0, 3, 1};
    for (int r = 0; r < 4; ++r) place(*slot(order[r]), 3, 90.0f - 10.0f * r);
    engine.frame();
    for (int r = 0; r < 4; ++r) finish(order[r], 50.0f + static_cast<float>(r));
    ASSERT_EQ(board->listScore.size(), 4u);
    for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(row(r)[3], "+" + std::to_string(4 - r));
    // The wait began when player 1 finished, second in the order, so by now it is well past its
    // 100 frames.
    engine.runFrames(101);
    EXPECT_EQ(page(), 12);
}

TEST_F(RaceEnd, TwoLocalPlayersAreNamedP1AndP2AndCpuCarsCanShowTheirCarName) {
    setUpRace(keys::mode::Arcade, 2);
    openBoard();
    engine.frame();
    EXPECT_EQ(board->playerNameText(0), "P1");
    EXPECT_EQ(board->playerNameText(1), "P2");
    EXPECT_EQ(board->playerNameText(2), "CPU  3");
    board->useCarName = true;
    board->stringForPlayerText = "Player ";
    EXPECT_EQ(board->playerNameText(0), "Player 1");
    // Slot 3 takes the fourth name of the car data. The car name replaces only the CPU text;
    // player 1 keeps the player text.
    EXPECT_EQ(board->playerNameText(3), "Yellow");
}

TEST_F(RaceEnd, WithOnePlayerTheSecondSlotIsACpuRow) {
    setUpRace(keys::mode::Arcade, 1);
    openBoard();
    engine.frame();
    EXPECT_EQ(board->playerNameText(1), "CPU  2");
}

TEST_F(RaceEnd, AClosedBoardTakesNoMoreRows) {
    setUpRace(keys::mode::Arcade, 1);
    openBoard();
    // Set before the finish, because the frame inside finish() would otherwise add the leader's
    // row.
    board->b_btn_NextTrack = true;
    finish(0, 30);
    EXPECT_TRUE(board->listScore.empty());
}

TEST_F(RaceEnd, TheOpenBoardFadesTheCarSounds) {
    carData({{"Red"}});
    // The sounds must be on the car templates before startRace() puts the cars on the track, so
    // the setup is spelled out here instead of calling setUpRace(). Templates without a
    // CarController are not cars and are skipped.
    for (auto& t : templates) {
        if (!t->get<CarController>()) continue;
        auto& engineSound = t->addChild("Engine").add<AudioSource>();
        auto& skid = t->addChild("Skid").add<AudioSource>();
        auto& impact = t->addChild("Impact").add<AudioSource>();
        auto* car = t->get<CarController>();
        car->audio_ = &engineSound;
        car->objSkid_Sound = &skid;
        car->obj_CarImpact_Sound = &impact;
    }
    storeChoices(keys::mode::Arcade, 1);
    TrackSetup setup;
    setup.useCountdown = false;
    buildTrack(setup);
    startRace();
    engine.runFrames(300);  // the cars' own engine fade-in is over
    openBoard();
    engine.frame();
    // Known volumes are set after the board's first frame, so that the fade is measured from here
    // over exactly 50 frames, one second. The engine falls from 1 to 0.9, while the skid and
    // impact sounds are silent by then.
    for (int i = 0; i < 4; ++i) {
        slot(i)->audio_->volume = 1;
        slot(i)->objSkid_Sound->volume = 1;
        slot(i)->obj_CarImpact_Sound->volume = 0.5f;
    }
    engine.runFrames(50);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(slot(i)->audio_->volume, 1.0f - 0.1f, 1e-3f) << "0.1 per second";
        EXPECT_NEAR(slot(i)->objSkid_Sound->volume, 0.0f, 1e-3f);
        EXPECT_NEAR(slot(i)->obj_CarImpact_Sound->volume, 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace tarmac::test
