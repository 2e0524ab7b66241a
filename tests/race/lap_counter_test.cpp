// The referee: lap texts, the race clock, the ranking, the finish rule and the stored score.
#include "race_world.hpp"

namespace tarmac::test {
namespace {

class LapCounterRace : public RaceWorld {
protected:
    // An Arcade race of four cars with `players` local players, set up and counting; the
    // countdown is left out so that tests start the clock themselves.
    void setUpRace(int players, std::string_view mode = keys::mode::Arcade) {
        carData({{"Red"}, {"Red"}, {"Red"}, {"Red"}});
        storeChoices(mode, players);
        TrackSetup setup;
        setup.useCountdown = false;
        buildTrack(setup);
        startRace();
    }
    void go() { manager->RaceStart(); }
};

TEST_F(LapCounterRace, BeforeTheStartPositionsReadTheGridSlotsAndTheClockIsNotWritten) {
    setUpRace(2);
    engine.runFrames(5);
    // The players' cars stand in the first two grid slots.
    EXPECT_EQ(p1Position->text, "1/4");
    EXPECT_EQ(p2Position->text, "2/4");
    EXPECT_EQ(clockText->text, "");
    EXPECT_EQ(lapCounter->Timer, 0.0f);
    EXPECT_EQ(p1Lap->text, "Lap 1/3");
    EXPECT_EQ(p2Lap->text, "Lap 1/3");
}

TEST_F(LapCounterRace, RaceStartReleasesEveryCarAndStartsTheClock) {
    setUpRace(1);
    for (int i = 0; i < 4; ++i) slot(i)->b_CountdownActivate = true;
    go();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(slot(i)->b_CountdownActivate) << "slot " << i;
    EXPECT_TRUE(lapCounter->startTimer);
    engine.runFrames(50);
    EXPECT_NEAR(lapCounter->Timer, 1.0f, 1e-3f);
    EXPECT_EQ(clockText->text, raceClockText(lapCounter->Timer));
}

TEST_F(LapCounterRace, RanksByLapsThenProgressAndRefreshesTheTextFiveTimesASecond) {
    setUpRace(2);
    lapCounter->trackLengthReference = 100;
    go();
    place(*slot(0), 1, 50);
    place(*slot(1), 2, 10);  // a lap ahead of everyone
    place(*slot(2), 1, 80);
    place(*slot(3), 1, 20);
    engine.runFrames(12);  // the clock runs, and a refresh has come
    EXPECT_EQ(lapCounter->carPosition, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(p1Position->text, "3/4");
    EXPECT_EQ(p2Position->text, "1/4");

    // Player 1 moves into the lead just after a refresh: the position is recorded at once,
    // the text waits for the next refresh, 0.2 s later.
    lapCounter->RefreshPositionTimer = 0;
    place(*slot(0), 2, 60);
    engine.runFrames(5);
    EXPECT_EQ(lapCounter->carPosition[0], 1);
    EXPECT_EQ(p1Position->text, "3/4");
    engine.runFrames(6);
    EXPECT_EQ(p1Position->text, "1/4");
    EXPECT_EQ(p2Position->text, "2/4");
}

TEST_F(LapCounterRace, WithoutTheTrackLengthOnlyTheInLapProgressCounts) {
    setUpRace(1);
    ASSERT_EQ(lapCounter->trackLengthReference, 0.0f);
    go();
    place(*slot(0), 3, 10);
    place(*slot(1), 1, 30);
    place(*slot(2), 1, 20);
    place(*slot(3), 1, 5);
    engine.runFrames(2);  // the first frame after the start still shows the grid
    EXPECT_EQ(lapCounter->carPosition, (std::vector<int>{3, 1, 2, 4}));
}

TEST_F(LapCounterRace, LapTextsFollowTheLineAndTheCrossingAboveTheLapCountFinishes) {
    setUpRace(2);
    go();
    crossWithLap(*slot(0), 2);
    EXPECT_EQ(p1Lap->text, "Lap 2/3");
    crossWithLap(*slot(1), 3);
    EXPECT_EQ(p2Lap->text, "Lap 3/3");
    crossWithLap(*slot(0), 3);
    EXPECT_EQ(p1Lap->text, "Lap 3/3");
    EXPECT_FALSE(lapCounter->raceFinished[0]);

    engine.runFrames(25);
    crossWithLap(*slot(0), 4);
    EXPECT_TRUE(lapCounter->raceFinished[0]);
    EXPECT_TRUE(slot(0)->raceIsFinished);
    EXPECT_FLOAT_EQ(lapCounter->carTime[0], lapCounter->Timer);
    EXPECT_EQ(p1Lap->text, "Lap 3/3") << "no Lap 4/3";
}

TEST_F(LapCounterRace, CollidersThatAreNotCarsAreIgnored) {
    setUpRace(1);
    go();
    auto& debris = engine.scene().create("Debris");
    auto& box = debris.add<BoxCollider>();
    debris.add<CarPathFollow>().iLapCounter = 4;
    startLine->sendTriggerEnter(box);
    for (bool finished : lapCounter->raceFinished) EXPECT_FALSE(finished);
}

TEST_F(LapCounterRace, AColliderOnAPartOfTheCarCountsForTheCar) {
    setUpRace(1);
    go();
    auto& body = slot(0)->object().addChild("BodyCollider");
    auto& box = body.add<BoxCollider>();
    slot(0)->get<CarPathFollow>()->iLapCounter = 2;
    startLine->sendTriggerEnter(box);
    EXPECT_EQ(p1Lap->text, "Lap 2/3");
}

// What ends the race, by mode and number of local players.
struct FinishCase {
    const char* mode;
    int players;
    std::vector<int> finishing;  // slots crossing the line for the last time, in order
    bool raceEnds;
    bool scoreStored;
    friend void PrintTo(const FinishCase& c, std::ostream* os) {
        *os << c.mode << ", " << c.players << " player(s), finishing:";
        for (int s : c.finishing) *os << ' ' << s;
    }
};

class FinishRule : public LapCounterRace, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishRule, EndsTheRaceForTheLocalPlayersOnly) {
    const FinishCase& c = GetParam();
    setUpRace(c.players, c.mode);
    go();
    engine.runFrames(10);
    for (int s : c.finishing) {
        ASSERT_NE(slot(s), nullptr);
        crossWithLap(*slot(s), 4);
        engine.frame();
    }
    const bool ended = manager->isSequenceRunning("WinProcessARcade") || manager->isSequenceRunning("WinProcessTimeTrial");
    EXPECT_EQ(ended, c.raceEnds);
    EXPECT_EQ(page() == 10, c.raceEnds);
    EXPECT_EQ(store().hasKey(keys::CurrentScore), c.scoreStored);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FinishRule,
    ::testing::Values(
        // One player: player 1's finish ends the race, whatever the CPU cars do.
        FinishCase{"Arcade", 1, {0}, true, true}, FinishCase{"Arcade", 1, {1, 2, 3}, false, false},
        FinishCase{"Championship", 1, {0}, true, true},
        // Two players: the second of them ends it.
        FinishCase{"Arcade", 2, {0}, false, false}, FinishCase{"Arcade", 2, {1}, false, false},
        FinishCase{"Arcade", 2, {1, 0}, true, false}, FinishCase{"Arcade", 2, {0, 2, 3, 1}, true, false},
        FinishCase{"TimeTrial", 1, {0}, true, true}));

TEST_F(LapCounterRace, TheRaceEndsOnceEvenWhenPlayerOneCrossesAgain) {
    setUpRace(1);
    go();
    engine.runFrames(10);
    crossWithLap(*slot(0), 4);
    const float time = lapCounter->carTime[0];
    engine.runFrames(10);
    slot(0)->raceIsFinished = false;
    crossWithLap(*slot(0), 5);
    EXPECT_TRUE(slot(0)->raceIsFinished) << "the finished flag is set again";
    EXPECT_FLOAT_EQ(lapCounter->carTime[0], time) << "the first finishing time stays";
}

struct ScoreCase {
    float seconds;
    int stored;
    friend void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.seconds << " s -> " << c.stored; }
};

class CurrentScore : public LapCounterRace, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(CurrentScore, IsTheFinishingTimeInMillisecondsWithHalvesToEven) {
    setUpRace(1, keys::mode::TimeTrial);
    lapCounter->Timer = GetParam().seconds;
    crossWithLap(*slot(0), 4);
    EXPECT_EQ(store().getInt(keys::CurrentScore), GetParam().stored);
    EXPECT_EQ(store().getInt(keys::CurrentScore), keys::scoreMilliseconds(GetParam().seconds));
}

INSTANTIATE_TEST_SUITE_P(Times, CurrentScore,
                         ::testing::Values(ScoreCase{0.5f, 500}, ScoreCase{83.456f, 83456},
                                           // Exact halves of a millisecond go to the even neighbour.
                                           ScoreCase{0.0625f, 62}, ScoreCase{0.1875f, 188}, ScoreCase{2.5625f, 2562},
                                           ScoreCase{2.6875f, 2688}));

TEST_F(LapCounterRace, PausingStopsTheClockAndTheRankingButNotTheLine) {
    setUpRace(1);
    go();
    engine.runFrames(25);
    const float before = lapCounter->Timer;
    lapCounter->Pause();
    place(*slot(3), 3, 10);
    engine.runFrames(50);
    EXPECT_EQ(lapCounter->Timer, before);
    EXPECT_NE(lapCounter->carPosition[3], 1) << "no ranking while paused";
    crossWithLap(*slot(0), 4);
    EXPECT_TRUE(lapCounter->raceFinished[0]) << "the line still counts while paused";
    EXPECT_EQ(lapCounter->carTime[0], before) << "the finishing time excludes paused time";
    lapCounter->Pause();
    engine.runFrames(25);
    EXPECT_NEAR(lapCounter->Timer, before + 0.5f, 1e-3f);
}

// Finished cars frozen on the same position are separated by their finishing times.
struct TieCase {
    std::vector<int> positions;
    std::vector<float> times;
    std::vector<int> expected;
    friend void PrintTo(const TieCase& c, std::ostream* os) {
        *os << "positions";
        for (int p : c.positions) *os << ' ' << p;
        *os << ", times";
        for (float t : c.times) *os << ' ' << t;
    }
};

class FinishedTies : public LapCounterRace, public ::testing::WithParamInterface<TieCase> {};

TEST_P(FinishedTies, AreSeparatedByFinishingTime) {
    setUpRace(1);
    go();
    lapCounter->raceFinished.assign(4, true);
    lapCounter->carPosition = GetParam().positions;
    lapCounter->carTime = GetParam().times;
    lapCounter->positionOnRace();
    EXPECT_EQ(lapCounter->carPosition, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, FinishedTies,
    ::testing::Values(
        // The place above is taken: the slower car moves down.
        TieCase{{1, 2, 2, 4}, {10, 20, 25, 40}, {1, 2, 3, 4}},
        TieCase{{1, 2, 2, 4}, {10, 25, 20, 40}, {1, 3, 2, 4}},
        // The place above is free: the faster car moves up.
        TieCase{{2, 2, 3, 4}, {12, 10, 30, 40}, {2, 1, 3, 4}},
        // Equal times: up goes the second of the pair, down the first.
        TieCase{{2, 2, 3, 4}, {10, 10, 30, 40}, {2, 1, 3, 4}},
        TieCase{{1, 2, 2, 4}, {5, 10, 10, 20}, {1, 3, 2, 4}},
        // A tie on the lead has no place above it: the slower car drops to second.
        TieCase{{1, 1, 3, 4}, {10, 9, 30, 40}, {2, 1, 3, 4}}));

TEST_F(LapCounterRace, AFinishedCarKeepsItsPositionWhileOthersPassIt) {
    setUpRace(1);
    lapCounter->trackLengthReference = 100;
    go();
    place(*slot(2), 4, 1);
    place(*slot(0), 3, 50);
    place(*slot(1), 3, 40);
    place(*slot(3), 3, 30);
    engine.runFrames(10);
    crossWithLap(*slot(2), 4);
    ASSERT_EQ(lapCounter->carPosition[2], 1);
    // Slot 3 overtakes the finished car by progress, then finishes later on the same place.
    place(*slot(3), 4, 20);
    engine.frame();
    EXPECT_EQ(lapCounter->carPosition[2], 1);
    EXPECT_EQ(lapCounter->carPosition[3], 1);
    engine.runFrames(5);
    crossWithLap(*slot(3), 4);
    engine.frame();
    EXPECT_EQ(lapCounter->carPosition[2], 1) << "the first to finish keeps the lead";
    EXPECT_EQ(lapCounter->carPosition[3], 2);
}

}  // namespace
}  // namespace tarmac::test
