// The race pages of the kit as a player meets them, on a shipped track: pause and resume from
// the keyboard, the pause page's sound switch, the congratulation page and the Arcade result
// board, the Time Trial name entry, and the buttons that restart the track or go back to the
// menu.
#include "platform/audio/audio.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/toggle.hpp"
#include "race_kit/race_kit_world.hpp"

namespace tarmac::race_kit_test {
namespace {

constexpr std::string_view kBoard = "RaceKit/Canvas_MainMenu/Page6/Result_Board";
constexpr std::string_view kEntry = "RaceKit/Canvas_MainMenu/Page9/Panel_TimeTrial";

std::string path(std::string_view base, std::string_view below) { return std::string(base) + "/" + std::string(below); }

class RacePages : public ::testing::Test {
protected:
    RaceKitWorld world;

    // Loads the track and runs its countdown until the cars are released.
    void startRace(const Choices& choices = {}, std::string_view track = "Speedway") {
        ASSERT_TRUE(world.load(track, choices));
        world.frames(2);
        world.countdownUntilStart();
        ASSERT_TRUE(world.lapCounter() && world.lapCounter()->startTimer);
    }
    // A key press as the interface sees it: held one frame, then time to act on it (and for
    // the next move to count as a new one).
    void press(KeyCode key) {
        world.scripted().tap(key);
        world.frames(8);
    }
    // What the lap counter records when the car of `slot` crosses the line for the last time.
    void finish(int slot, float time, int position) {
        LapCounter& lap = *world.lapCounter();
        const auto i = static_cast<std::size_t>(slot);
        lap.raceFinished[i] = true;
        lap.carTime[i] = time;
        lap.carPosition[i] = position;
    }
    std::string rowText(int row, std::string_view field) const {
        const auto* t = world.component<ui::Text>(path(kBoard, "Rows_Area/Grp_Rows/" + std::to_string(row) + "/") +
                                                  std::string(field));
        return t ? t->text : "<no row " + std::to_string(row) + ">";
    }
    std::size_t rows() const {
        const SceneObject* grid = world.at(path(kBoard, "Rows_Area/Grp_Rows"));
        return grid ? grid->children().size() : 0;
    }
};

TEST_F(RacePages, PauseFromTheKeyboardFreezesTheRaceAndTheResumeButtonLetsItGo) {
    startRace();
    world.seconds(0.5);
    press(KeyCode::P);
    EXPECT_EQ(world.currentPage(), 0);
    EXPECT_EQ(world.selectedName(), "btn_Resume");
    ASSERT_TRUE(world.manager()->b_Pause);
    const float frozen = world.lapCounter()->Timer;
    world.seconds(1);
    EXPECT_EQ(world.lapCounter()->Timer, frozen);

    press(KeyCode::Return);
    EXPECT_EQ(world.currentPage(), 5);
    EXPECT_FALSE(world.manager()->b_Pause);
    EXPECT_GT(world.lapCounter()->Timer, frozen);

    // The resume button keeps the focus; the pause key still opens the pause page from it.
    press(KeyCode::P);
    EXPECT_EQ(world.currentPage(), 0);
    EXPECT_TRUE(world.manager()->b_Pause);
}

TEST_F(RacePages, APauseKeyOnTheFocusedResumeButtonGoesBackToTheRaceView) {
    startRace();
    // The keyboard's pause keys and player 1's factory pad Pause button.
    for (KeyCode key : {KeyCode::P, KeyCode::Escape, KeyCode::Joystick1Button9}) {
        SCOPED_TRACE(std::string(keyName(key)));
        press(KeyCode::P);
        ASSERT_TRUE(world.manager()->b_Pause);
        ASSERT_EQ(world.selectedName(), "btn_Resume");

        press(key);
        EXPECT_FALSE(world.manager()->b_Pause);
        EXPECT_EQ(world.currentPage(), 5);
        EXPECT_TRUE(world.shown(kPage5));
        EXPECT_FALSE(world.shown("RaceKit/Canvas_MainMenu/Page0"));
        const float running = world.lapCounter()->Timer;
        world.seconds(0.5);
        EXPECT_GT(world.lapCounter()->Timer, running) << "the race clock runs again";

        // The same key opens the pause page again, on the resume button.
        press(key);
        EXPECT_TRUE(world.manager()->b_Pause);
        EXPECT_EQ(world.currentPage(), 0);
        EXPECT_EQ(world.selectedName(), "btn_Resume");

        press(KeyCode::Return);  // back to the race through the resume button
        ASSERT_FALSE(world.manager()->b_Pause);
        ASSERT_EQ(world.currentPage(), 5);
    }
}

TEST_F(RacePages, ThePausePagesSoundSwitchSetsTheStoredAndTheMasterVolume) {
    const Audio& audio = *world.engine.service<Audio>();
    auto stored = [&] { return world.store().getFloat(keys::GlobalVolume); };
    startRace();  // on a fresh store
    EXPECT_FLOAT_EQ(stored(), 1);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1);

    press(KeyCode::P);
    press(KeyCode::DownArrow);
    ASSERT_EQ(world.selectedName(), "btn_Sound");
    const auto* sound = world.component<ui::Toggle>("RaceKit/Canvas_MainMenu/Page0/Panel_Pause/btn_Sound");
    ASSERT_TRUE(sound && sound->isOn);
    press(KeyCode::Return);
    EXPECT_FALSE(sound->isOn);
    EXPECT_FLOAT_EQ(stored(), 0);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0);
    press(KeyCode::Return);
    EXPECT_TRUE(sound->isOn);
    EXPECT_FLOAT_EQ(stored(), 0.5f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_TRUE(world.manager()->b_Pause) << "the switch leaves the race paused";

    // The next race starts at the stored volume.
    world.store().setFloat(keys::GlobalVolume, 0.25f);
    startRace();
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f);
}

TEST_F(RacePages, ArcadeFinishShowsTheCongratulationThenTheBoardInPositionOrder) {
    startRace({.mode = keys::mode::Arcade, .players = 1, .cars = {0, 1, 2, 3}});
    finish(0, 75.5f, 1);
    world.manager()->RaceIsFinished();
    world.frames(1);
    EXPECT_EQ(world.currentPage(), 10);
    EXPECT_FALSE(world.shown("RaceKit/Canvas_MobileButtons")) << "the driving controls go at the finish";
    world.seconds(1.5);
    EXPECT_EQ(world.currentPage(), 10);
    world.seconds(0.7);
    ASSERT_EQ(world.currentPage(), 6);
    EXPECT_EQ(world.selectedName(), "btn_Restart");
    EXPECT_TRUE(world.shown(path(kBoard, "Stamp")));

    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(rowText(1, "Txt_Position"), "1");
    EXPECT_EQ(rowText(1, "Txt_Name"), "P1");
    EXPECT_EQ(rowText(1, "Txt_Time"), "1:15:500");
    EXPECT_EQ(rowText(1, "Txt_Points"), "") << "points are a championship column";

    // Third place crosses the line before second: its row waits for second's.
    finish(3, 83.0f, 3);
    world.frames(2);
    EXPECT_EQ(rows(), 1u);
    finish(2, 80.0f, 2);
    world.frames(2);
    ASSERT_EQ(rows(), 3u);
    EXPECT_EQ(rowText(2, "Txt_Name"), "CPU  3");
    EXPECT_EQ(rowText(2, "Txt_Time"), "1:20:000");
    EXPECT_EQ(rowText(3, "Txt_Name"), "CPU  4");

    // The board is up: the pause key does nothing; the focus moves between its two buttons.
    press(KeyCode::P);
    EXPECT_EQ(world.currentPage(), 6);
    EXPECT_FALSE(world.manager()->b_Pause);
    press(KeyCode::RightArrow);
    EXPECT_EQ(world.selectedName(), "btn_Menu");
}

TEST_F(RacePages, TimeTrialRacesOneCarAndStoresTheNameTypedOnTheWheel) {
    startRace({.mode = keys::mode::TimeTrial, .players = 1, .cars = {2}});
    Game_Manager& gm = *world.manager();
    EXPECT_TRUE(gm.list_Cars[0]);
    for (std::size_t slot = 1; slot < gm.list_Cars.size(); ++slot) EXPECT_FALSE(gm.list_Cars[slot]);
    EXPECT_FALSE(world.shown(path(kPage5, "HUD_P1/Column/Player1PositionPart2")));
    EXPECT_FALSE(world.shown(path(kPage5, "HUD_P2/Player2PositionPart2")));
    EXPECT_TRUE(world.shown(path(kPage5, "HUD_P1/Column/Panel_P1_Lap/Player1LapCounter")));

    world.store().setInt(keys::CurrentScore, 83456);
    finish(0, 83.456f, 1);
    gm.RaceIsFinished();
    world.seconds(2.2);
    ASSERT_EQ(world.currentPage(), 9);
    EXPECT_EQ(world.selectedName(), "btn_AddLetter");
    auto text = [&](std::string_view below) {
        const auto* t = world.component<ui::Text>(path(kEntry, below));
        return t ? t->text : "<none>";
    };
    EXPECT_EQ(text("Txt_Score"), "01:23:456");
    EXPECT_EQ(text("Field_Name/Txt_PlayerName"), "-");
    EXPECT_EQ(text("Grp_Wheel/Strip/Txt_Cell_4"), "A");
    EXPECT_EQ(text("Grp_Wheel/Strip/Txt_Cell_5"), "B");

    press(KeyCode::Return);  // adds A
    press(KeyCode::RightArrow);
    EXPECT_EQ(world.selectedName(), "btn_NextLetter");
    press(KeyCode::Return);  // the wheel turns to B
    EXPECT_EQ(text("Grp_Wheel/Strip/Txt_Cell_4"), "B");
    press(KeyCode::LeftArrow);
    press(KeyCode::Return);  // adds B
    EXPECT_EQ(text("Field_Name/Txt_PlayerName"), "AB");

    press(KeyCode::DownArrow);
    EXPECT_EQ(world.selectedName(), "btn_DeleteLetter");
    press(KeyCode::DownArrow);
    EXPECT_EQ(world.selectedName(), "btn_Validate");
    press(KeyCode::Return);
    EXPECT_EQ(world.store().getString(keys::trackLeaderboard("Speedway")), "AB,83456,,83456,");
    EXPECT_EQ(world.store().getString(keys::LastTimeTrialPlayer), "AB");
    EXPECT_FALSE(world.shown(path(kEntry, "Grp_Wheel")));
    EXPECT_TRUE(world.shown(path(kEntry, "Txt_Saved")));
    EXPECT_TRUE(world.shown(path(kEntry, "Panel_Leaderboard")));
    press(KeyCode::RightArrow);
    EXPECT_EQ(world.selectedName(), "btn_Restart");
}

TEST_F(RacePages, TheTimeTrialNameIsTypedOnTheKeyboardAndAValidatePressedTwiceStoresItOnce) {
    startRace({.mode = keys::mode::TimeTrial, .players = 1, .cars = {0}});
    world.store().setInt(keys::CurrentScore, 61000);
    finish(0, 61.0f, 1);
    world.manager()->RaceIsFinished();
    world.seconds(2.2);
    ASSERT_EQ(world.currentPage(), 9);
    auto name = [&] { return world.component<ui::Text>(path(kEntry, "Field_Name/Txt_PlayerName"))->text; };
    ASSERT_EQ(name(), "-");

    // Letters and digits of the wheel, in either case, and its space; the rest types nothing.
    world.scripted().type("jo,\u00e9 7");
    world.frames(2);
    EXPECT_EQ(name(), "JO 7");
    press(KeyCode::Backspace);
    EXPECT_EQ(name(), "JO ");
    world.scripted().type("kxyz");  // five characters at most
    world.frames(2);
    EXPECT_EQ(name(), "JO KX");
    press(KeyCode::Return);  // the wheel's current letter still adds, up to the same limit
    EXPECT_EQ(name(), "JO KX");

    press(KeyCode::DownArrow);
    press(KeyCode::DownArrow);
    ASSERT_EQ(world.selectedName(), "btn_Validate");
    press(KeyCode::Return);
    press(KeyCode::Return);
    EXPECT_EQ(world.store().getString(keys::trackLeaderboard("Speedway")), "JO KX,61000,,61000,");
    world.scripted().type("q");  // the entry is closed
    world.frames(2);
    EXPECT_EQ(name(), "JO KX");
}

TEST_F(RacePages, ThePausePageRestartsTheTrackAndQuitsToTheMenu) {
    startRace();
    Ref<Game_Manager> first = world.manager();
    press(KeyCode::P);
    press(KeyCode::DownArrow);
    press(KeyCode::DownArrow);
    EXPECT_EQ(world.selectedName(), "btn_RestartRace");
    press(KeyCode::Return);
    ASSERT_TRUE(world.engine.runUntil([&] { return !first; }, 100)) << "the track was not loaded again";
    world.frames(2);
    EXPECT_EQ(world.engine.scene().name(), "Speedway");
    ASSERT_TRUE(world.manager() && world.manager()->b_initDone);
    EXPECT_EQ(world.currentPage(), 5);
    EXPECT_FALSE(world.manager()->b_Pause) << "a restarted race is not paused";

    press(KeyCode::P);
    press(KeyCode::UpArrow);  // from resume up: the list wraps round to the last buttons
    ASSERT_EQ(world.selectedName(), "btn_QuitGame");
    press(KeyCode::UpArrow);
    ASSERT_EQ(world.selectedName(), "btn_Controls");
    press(KeyCode::UpArrow);
    ASSERT_EQ(world.selectedName(), "btn_Quit");
    // Pressed here rather than by key, to see the page it shows before the menu replaces it.
    world.component<ui::Button>("RaceKit/Canvas_MainMenu/Page0/Panel_Pause/btn_Quit")->press();
    EXPECT_EQ(world.currentPage(), 7) << "the loading page shows while the menu loads";
    ASSERT_TRUE(world.engine.runUntil([&] { return world.engine.scene().name() == "Menu"; }, 200));
}

}  // namespace
}  // namespace tarmac::race_kit_test
