// The start countdown: one text and one sound per second, then the start.
#include "race_world.hpp"

namespace tarmac::test {
namespace {

class CountdownRace : public RaceWorld {
protected:
    std::vector<std::shared_ptr<const AudioClip>> clips;

    void setUp(std::vector<std::string> texts = {"3", "2", "1", "GO"}) {
        carData({{"Red"}});
        storeChoices(keys::mode::Arcade, 1);
        TrackSetup setup;
        setup.countdownTexts = std::move(texts);
        buildTrack(setup);
        for (std::size_t i = 0; i < setup.countdownTexts.size(); ++i)
            clips.push_back(std::make_shared<AudioClip>("beep" + std::to_string(i), 1, 8000, std::vector<float>(8000, 0.1f)));
        countdown->list_Audio = clips;
    }

    // Runs frames until the text changes (or `frames` pass); returns the frames it took.
    int framesUntilTextChanges(int frames = 200) {
        const std::string before = countdownText->text;
        for (int n = 1; n <= frames; ++n) {
            engine.frame();
            if (countdownText->text != before) return n;
        }
        return -1;
    }
    bool started() const { return lapCounter->startTimer; }
};

TEST_F(CountdownRace, ShowsEachStepForASecondThenStartsTheRaceOnTheLastText) {
    setUp();
    engine.frame();  // set-up: the countdown is armed
    ASSERT_TRUE(countdown->b_ActivateCountdown);
    ASSERT_EQ(countdown->Timer, 4.0f - 0.02f) << "the first step ran in the arming frame";
    EXPECT_EQ(countdownText->text, "3");
    // The cars hold on the grid (they take the hold from the session manager themselves).
    for (int i = 0; i < 4; ++i) slot(i)->b_CountdownActivate = true;

    // Each following text appears a second later; the race starts with the last one.
    for (const char* text : {"2", "1"}) {
        EXPECT_EQ(framesUntilTextChanges(), 50);
        EXPECT_EQ(countdownText->text, text);
        EXPECT_FALSE(started());
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(slot(i)->b_CountdownActivate);
    }
    EXPECT_EQ(framesUntilTextChanges(), 50);
    EXPECT_EQ(countdownText->text, "GO");
    EXPECT_TRUE(started());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(slot(i)->b_CountdownActivate) << "every slot is released together";

    EXPECT_EQ(framesUntilTextChanges(), 50);
    EXPECT_EQ(countdownText->text, "") << "the zero step disappears a second later";
    EXPECT_LT(countdown->Timer, 0.0f);
    engine.runFrames(100);
    EXPECT_EQ(countdownText->text, "");
}

TEST_F(CountdownRace, PlaysEachStepsClipOnce) {
    setUp();
    auto* source = manager->object().get<AudioSource>();
    engine.frame();
    EXPECT_EQ(source->clip, clips[0]);
    EXPECT_TRUE(source->isPlaying());
    const float playedFor = source->time();
    engine.runFrames(10);  // same step: not restarted
    EXPECT_GT(source->time(), playedFor);
    framesUntilTextChanges();
    EXPECT_EQ(source->clip, clips[1]);
    EXPECT_LT(source->time(), 0.05f) << "the new step starts its clip from the beginning";
}

TEST_F(CountdownRace, AnEmptyClipEntryIsSilent) {
    setUp();
    auto* source = manager->object().get<AudioSource>();
    countdown->list_Audio = {nullptr, nullptr, clips[2], nullptr};
    engine.frame();
    EXPECT_FALSE(source->isPlaying());
    framesUntilTextChanges();
    framesUntilTextChanges();
    EXPECT_EQ(source->clip, clips[2]);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(CountdownRace, PausingFreezesTheCountAndItsSound) {
    setUp();
    engine.runFrames(30);
    const float left = countdown->Timer;
    auto* source = manager->object().get<AudioSource>();
    countdown->Pause();
    EXPECT_TRUE(countdown->b_Pause);
    EXPECT_TRUE(source->isPaused());
    engine.runFrames(300);
    EXPECT_EQ(countdown->Timer, left);
    EXPECT_EQ(countdownText->text, "3");
    EXPECT_FALSE(started());

    countdown->Pause();
    EXPECT_FALSE(countdown->b_Pause);
    EXPECT_FALSE(source->isPaused());
    // Resumes from the same value: "2" comes 21 frames later, as it would have without the pause.
    EXPECT_EQ(framesUntilTextChanges(), 21);
    EXPECT_EQ(countdownText->text, "2");
}

TEST_F(CountdownRace, AFrameSpanningTheWholeZeroSecondStillStartsTheRace) {
    setUp();
    engine.clockSettings().maximumDeltaTime = 5;
    engine.frame();
    engine.frame(2.5);  // Timer: 3.98 -> 1.48
    EXPECT_EQ(countdownText->text, "1");
    EXPECT_FALSE(started());
    engine.frame(1.6);  // -0.12: the zero second is jumped over
    EXPECT_TRUE(started());
    EXPECT_EQ(countdownText->text, "");
}

TEST_F(CountdownRace, WithoutItsTextTheCountNeverStartsTheRace) {
    setUp();
    countdown->txt_Countdown = nullptr;
    engine.runFrames(300);
    EXPECT_FALSE(started());
    EXPECT_LE(countdown->Timer, 0.0f) << "the count itself ran out";
}

// Online the room's start time keeps the count and the local clock never moves it. The mode
// is the menu's hand-over to the race scene: what is stored when the scene starts counts.
struct ModeCase {
    const char* name;
    std::string_view storedAtStart;
    std::string_view storedLater;
    bool localClockCounts;
};

class CountdownMode : public CountdownRace, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CountdownMode, FollowsTheModeStoredWhenTheRaceStarts) {
    setUp();
    store().setString(keys::WhichGameMode, GetParam().storedAtStart);
    engine.frame();
    store().setString(keys::WhichGameMode, GetParam().storedLater);
    countdown->b_ActivateCountdown = true;  // online the race manager arms it
    const float before = countdown->Timer;
    engine.runFrames(10);
    EXPECT_EQ(countdown->Timer < before, GetParam().localClockCounts);
    countdown->F_Countdown();  // called directly as well
    EXPECT_EQ(countdown->Timer < before, GetParam().localClockCounts);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CountdownMode,
    ::testing::Values(ModeCase{"Online", keys::mode::OnlineMultiPlayer, keys::mode::OnlineMultiPlayer, false},
                      ModeCase{"Arcade", keys::mode::Arcade, keys::mode::Arcade, true},
                      ModeCase{"OnlineThenArcade", keys::mode::OnlineMultiPlayer, keys::mode::Arcade, false},
                      ModeCase{"ArcadeThenOnline", keys::mode::Arcade, keys::mode::OnlineMultiPlayer, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownRace, TwoTextsGiveOneSecondOfCount) {
    setUp({"READY", "GO"});
    engine.frame();
    EXPECT_EQ(countdownText->text, "READY");
    EXPECT_EQ(framesUntilTextChanges(), 50);
    EXPECT_EQ(countdownText->text, "GO");
    EXPECT_TRUE(started());
}

}  // namespace
}  // namespace tarmac::test
