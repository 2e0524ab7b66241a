// The race kit through the real renderer: the race view at the start of a race, for one player
// and for two, the Arcade result board, the championship's transition screen, the remapping screen over a pause and the menu's
// settings page, checked region by region. Skipped without a window.
// When TARMAC_RACE_KIT_SHOTS names a folder, the pictures are also kept there to look at.
#include <stb_image.h>

#include <cstdlib>

#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "race_kit/race_kit_world.hpp"

namespace tarmac::race_kit_test {
namespace {

// Holds tightly packed RGB, three bytes per pixel with the top row first, as stb_image returns it.
// An empty `rgb` means the image could not be read, so each test asserts that it is not empty
// before sampling.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // There is no bounds check, so a box must lie inside the picture. At width 1280, pixel (130,
    // 24) starts at byte (24 * 1280 + 130) * 3 = 92550.
    const unsigned char* px(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    // Pixels of a box (rows from the top) that satisfy `test`.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        // The right and bottom edges are excluded: the box 130, 24, 226, 80 covers 96 by 56
        // pixels, 5376 in all, which is the ceiling for any threshold set on it.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(px(x, y)) ? 1 : 0;
        return n;
    }
    int white(int x0, int y0, int x1, int y1) const {
        // All three channels must pass 225, so the blended edge pixels of a glyph may not count;
        // thresholds therefore sit far below the box's area.
        return count(x0, y0, x1, y1, [](const unsigned char* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; });
    }
    int amber(int x0, int y0, int x1, int y1) const {
        // The upper limits on green and blue are what keep white pixels from counting as amber.
        return count(x0, y0, x1, y1, [](const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[1] < 220 && p[2] < 110; });
    }
    // Gives the mean of each channel on the 0 to 255 scale. The box must not be empty, because the
    // sum is divided by its area.
    Vec3 average(int x0, int y0, int x1, int y1) const {
        Vec3 sum(0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += Vec3(px(x, y)[0], px(x, y)[1], px(x, y)[2]);
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

class RaceViewPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no test reaches the renderer
        // without a window.
        if (!world.game.windowed) GTEST_SKIP() << "no display for a window";
    }
    RaceKitWorld world{false};

    // Goes through a PNG on disk: the renderer writes it into the world's folder, and it is then
    // decoded again for sampling. Call it only after enough frames have run for the state under
    // test to be drawn.
    Picture shoot(const std::string& name) {
        const std::string file = (world.dir() / (name + ".png")).string();
        EXPECT_TRUE(world.game.renderer->saveScreenshot(file));
        // The folder has to exist already, since this form of copy_file throws on failure.
        // Pictures of an earlier run are replaced.
        if (const char* keep = std::getenv("TARMAC_RACE_KIT_SHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        Picture p;
        int channels = 0;
        // The final 3 forces three channels whatever the file holds, which the `* 3` in the copy
        // below and in `px` relies on.
        unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
        // On a failed load `data` is null and `rgb` stays empty, which the caller's ASSERT_FALSE
        // catches.
        if (data) p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
        // The boxes are fixed pixel positions, so they mean nothing at another size. These are
        // EXPECTs because a function that returns a value cannot use ASSERT.
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
        return p;
    }
};

// The kit's layout at 1280 x 720 (its reference size), in pixels from the top left.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kP1Position{130, 24, 226, 80};  // "1/4"
// Ends two pixels left of the position text's box, so the white digits do not lift the panel's
// average.
constexpr Box kP1PositionPanel{84, 24, 128, 80};
constexpr Box kP1Lap{30, 94, 200, 130};
constexpr Box kP1Speed{30, 144, 200, 180};
constexpr Box kClock{560, 24, 720, 72};
constexpr Box kCountdown{440, 100, 840, 320};
// The same 96 by 56 size as player 1's box, so one threshold serves both, but in the right half of
// the picture.
constexpr Box kP2Position{880, 24, 976, 80};

TEST_F(RaceViewPicture, OnePlayerSeesPositionLapSpeedClockAndCountdownInTheirPlaces) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(30);  // the countdown shows its first step
    // Confirms the state by its text first, so a later pixel failure points at the drawing and not
    // at the countdown.
    ASSERT_EQ(world.hudText("Txt_Countdown"), "3");
    const Picture pic = shoot("race_start");
    ASSERT_FALSE(pic.rgb.empty());
    auto white = [&](const Box& b) { return pic.white(b.x0, b.y0, b.x1, b.y1); };
    EXPECT_GT(white(kP1Position), 150) << "position text";
    EXPECT_GT(white(kP1Lap), 120) << "lap text";
    EXPECT_GT(white(kP1Speed), 80) << "speed text";
    EXPECT_GT(white(kClock), 150) << "race clock";
    EXPECT_GT(pic.amber(kCountdown.x0, kCountdown.y0, kCountdown.x1, kCountdown.y1), 1500) << "countdown step";
    // The panels are dark and see-through: darker than the sky, bluish.
    const Vec3 panel = pic.average(kP1PositionPanel.x0, kP1PositionPanel.y0, kP1PositionPanel.x1, kP1PositionPanel.y1);
    // Comparing the sum with 3 * 110 asks for a mean channel value below 110.
    EXPECT_LT(panel.x + panel.y + panel.z, 3 * 110.0f);
    EXPECT_GT(panel.z, panel.x);
}

TEST_F(RaceViewPicture, TwoPlayersEachHaveAHalfWithTheirOwnBlockAndADividerBetween) {
    ASSERT_TRUE(world.load("Speedway", {.mode = keys::mode::Arcade, .players = 2, .cars = {0, 1, 2, 3}}));
    world.frames(30);
    const Picture pic = shoot("race_start_two_players");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(pic.white(kP1Position.x0, kP1Position.y0, kP1Position.x1, kP1Position.y1), 150);
    EXPECT_GT(pic.white(kP2Position.x0, kP2Position.y0, kP2Position.x1, kP2Position.y1), 150) << "player 2's position";
    // The divider runs down the middle below the clock and the countdown.
    const Vec3 line = pic.average(638, 340, 642, 720);
    // The strip is four pixels wide around x = 640 and starts at y = 340, below the countdown box
    // that ends at 320.
    EXPECT_LT(line.x + line.y + line.z, 3 * 30.0f);
    const Vec3 besideLine = pic.average(600, 340, 630, 720);
    // The neighbouring strip must be clearly brighter, otherwise a dark scene alone would pass as
    // a divider.
    EXPECT_GT(besideLine.x + besideLine.y + besideLine.z, 3 * 60.0f);
}

TEST_F(RaceViewPicture, ResultBoardShowsItsTitleRowsAndTheFocusedRestartButton) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(3);
    LapCounter& lap = *world.lapCounter();
    // The finish is staged instead of driven: the first car's flag, time and place are set before
    // RaceIsFinished is called.
    lap.raceFinished[0] = true;
    lap.carTime[0] = 75.5f;
    lap.carPosition[0] = 1;
    world.manager()->RaceIsFinished();
    world.seconds(2.6);  // the congratulation, then the board and its stamp
    ASSERT_EQ(world.currentPage(), 6);
    const Picture pic = shoot("result_board");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(pic.white(400, 124, 880, 180), 300) << "title";
    EXPECT_GT(pic.white(280, 240, 1000, 280), 200) << "the first row";
    EXPECT_GT(pic.amber(300, 200, 1000, 232), 60) << "column heads";
    // Below the only row, the board is its dark panel.
    const Vec3 empty = pic.average(300, 300, 980, 480);
    // The sample starts 20 pixels under the first row's box and stops at 480, above the buttons
    // sampled from 530.
    EXPECT_LT(empty.x + empty.y + empty.z, 3 * 50.0f);
    // Restart has the focus (amber), Menu has not (blue).
    const Vec3 restart = pic.average(400, 530, 420, 576), menu = pic.average(660, 530, 680, 576);
    EXPECT_GT(restart.x, 180);
    EXPECT_LT(restart.z, 80);
    // Only the hue is compared here: more blue than red tells the unfocused colour from amber,
    // whatever its brightness.
    EXPECT_GT(menu.z, menu.x);
}

TEST_F(RaceViewPicture, TheChampionshipTransitionScreenCoversTheBoardAndAsksForAKey) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(3);
    // Opens the page and switches the screen on directly, so no championship has to be played to
    // reach it.
    world.pages()->GoToOtherPageWithHisNumber(12);
    SceneObject* screen = world.at("RaceKit/Canvas_MainMenu/Page12/Grp_Transition");
    ASSERT_NE(screen, nullptr);
    screen->setActive(true);
    world.frames(2);
    const Picture pic = shoot("championship_transition");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(pic.amber(400, 270, 880, 360), 400) << "GET READY";
    EXPECT_GT(pic.white(400, 380, 880, 420), 150) << "PRESS ANY KEY TO START";
    // The screen hides the board: its corners are the near-black cover.
    const Vec3 corner = pic.average(20, 20, 200, 120);
    // Samples the top left, well away from the two texts, where only the cover should be seen.
    EXPECT_LT(corner.x + corner.y + corner.z, 3 * 30.0f);
}

TEST_F(RaceViewPicture, PausePageCoversTheRaceWithItsFocusOnResumeAndTellsTheKeys) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(30);
    world.scripted().tap(KeyCode::P);
    world.frames(20);  // past the buttons' colour fade
    ASSERT_EQ(world.currentPage(), 0);
    const Picture pic = shoot("pause");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(pic.white(500, 78, 780, 138), 300) << "title";
    // Both samples use the same columns, 65 pixels apart in height, so they differ only in which
    // button they hit.
    const Vec3 resume = pic.average(495, 150, 515, 190), sound = pic.average(495, 215, 515, 255);
    EXPECT_GT(resume.x, 180) << "the focused resume button is amber";
    EXPECT_LT(resume.z, 80);
    EXPECT_GT(sound.z, sound.x) << "the sound switch is not focused";
    EXPECT_GT(pic.white(500, 150, 780, 190), 150) << "resume label";
    // The mark's box is 26 by 26, 676 pixels, of which more than 100 must be amber.
    EXPECT_GT(pic.amber(738, 222, 764, 248), 100) << "the sound switch is on";
    EXPECT_GT(pic.white(500, 480, 780, 520), 150) << "quit game label";
    const Vec3 keysBand = pic.average(400, 575, 880, 625), below = pic.average(400, 640, 880, 670);
    // Text is detected by comparison with the band below it. The margin of 15 is spread over three
    // summed channels, so a mean of 5 more per channel is enough.
    EXPECT_GT(keysBand.x + keysBand.y + keysBand.z, below.x + below.y + below.z + 15) << "the keys' lines";
}

TEST_F(RaceViewPicture, TimeTrialNameEntryShowsTheTimeTheWheelAndTheFocusedAddButton) {
    ASSERT_TRUE(world.load("Speedway", {.mode = keys::mode::TimeTrial, .players = 1, .cars = {1}}));
    world.frames(3);
    // The same run in two units: 83456 milliseconds in the store and 83.456 seconds on the lap
    // counter. Both are set before RaceIsFinished, and they should be changed together.
    world.store().setInt(keys::CurrentScore, 83456);
    LapCounter& lap = *world.lapCounter();
    lap.raceFinished[0] = true;
    lap.carTime[0] = 83.456f;
    world.manager()->RaceIsFinished();
    world.seconds(2.4);  // the congratulation, then the page and its colour fades
    ASSERT_EQ(world.currentPage(), 9);
    const Picture pic = shoot("time_trial_name_entry");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(pic.amber(420, 126, 860, 182), 500) << "the run's time";
    EXPECT_GT(pic.white(460, 216, 820, 274), 20) << "the name field";
    const Vec3 field = pic.average(470, 220, 600, 270);
    EXPECT_LT(field.x + field.y + field.z, 3 * 40.0f);
    // Three small patches: the current letter's cell, centred on x = 640, then the add button and
    // the previous button, which share the same rows.
    const Vec3 current = pic.average(618, 296, 662, 302), add = pic.average(575, 375, 590, 420),
               previous = pic.average(465, 375, 480, 420);
    EXPECT_GT(current.x, 200) << "the current letter's cell is amber";
    EXPECT_LT(current.z, 110);
    EXPECT_GT(add.x, 180) << "the add button has the focus";
    EXPECT_GT(previous.z, previous.x);
}

TEST_F(RaceViewPicture, ThePausePagesControlsOpenTheRemappingScreenOverTheRace) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(30);
    world.scripted().tap(KeyCode::P);
    world.frames(4);
    ASSERT_EQ(world.currentPage(), 0);
    // Presses the button through its component, so this step does not depend on where the focus
    // is.
    world.component<ui::Button>("RaceKit/Canvas_MainMenu/Page0/Panel_Pause/btn_Controls")->press();
    world.frames(20);
    ASSERT_EQ(world.currentPage(), 8);
    const Picture pic = shoot("race_remapping");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(pic.white(440, 20, 840, 64), 300) << "title";
    EXPECT_GT(pic.amber(180, 72, 480, 104), 200) << "player 1's head";
    EXPECT_GT(pic.amber(800, 72, 1100, 104), 200) << "player 2's head";
    EXPECT_GT(pic.white(56, 174, 616, 206), 200) << "player 1's first row";
    EXPECT_GT(pic.white(676, 174, 1236, 206), 200) << "player 2's first row";
    // The keyboard display hides the pad-only rows: nothing is written where they would be.
    EXPECT_EQ(pic.white(40, 446, 620, 580), 0);
    const Vec3 focus = pic.average(190, 118, 230, 154);
    EXPECT_GT(focus.x, 180) << "player 1's controller button has the focus";
}

TEST_F(RaceViewPicture, TheMenusSettingsPageShowsTheVolumeTheQualityAndItsButtons) {
    // The menu is a scene of its own, so its canvas is found without the `RaceKit/` prefix used in
    // the races.
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(2);
    world.component<Menu_Manager>("Canvas_MainMenu")->GoToOtherPageWithHisNumber(5);
    world.frames(20);
    const Picture pic = shoot("menu_settings");
    ASSERT_FALSE(pic.rgb.empty());
    EXPECT_GT(pic.white(500, 36, 780, 84), 300) << "title";
    EXPECT_GT(pic.amber(600, 152, 900, 168), 2000) << "the volume slider full";
    EXPECT_GT(pic.amber(850, 296, 910, 303), 150) << "the mark under the current quality";
    // The same 60 by 7 box moved 240 pixels to the left, under another quality.
    EXPECT_EQ(pic.amber(610, 296, 670, 303), 0) << "no mark under the others";
    EXPECT_GT(pic.white(380, 580, 540, 610), 100) << "the controls button's label";
    EXPECT_GT(pic.white(740, 580, 900, 610), 50) << "the back button's label";
}

}  // namespace
}  // namespace tarmac::race_kit_test
