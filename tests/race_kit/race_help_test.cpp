// What the race tells and offers a player who has never raced: the keys of each player on the
// pause page and once on the first countdown, Escape as the desktop's pause key (unless a
// player drives with it), a way out of the game, and the touch layer only where the screen
// can be touched.
#include <string>

#include "input/default_bindings.hpp"
#include "input/init_mobile_inputs.hpp"
#include "platform/ui/button.hpp"
#include "race_kit/race_kit_world.hpp"

namespace tarmac::race_kit_test {
namespace {

constexpr std::string_view kPauseKeys = "RaceKit/Canvas_MainMenu/Page0/Panel_Pause/Txt_Keys";
constexpr std::string_view kCountdownKeys = "RaceKit/Canvas_MainMenu/Page5/Panel_Keys";
constexpr std::string_view kTouchLayer = "RaceKit/Canvas_MobileButtons";

class RaceHelp : public ::testing::Test {
protected:
    RaceKitWorld world;

    void press(KeyCode key) {
        world.scripted().tap(key);
        world.frames(8);
    }
    std::string text(std::string_view path) const {
        const auto* t = world.component<ui::Text>(path);
        return t ? t->text : "<no text>";
    }
    bool paused() const { return world.manager() && world.manager()->b_Pause; }
};

TEST_F(RaceHelp, ThePausePageShowsEachPlayersKeysAsTheyAreBound) {
    struct Case {
        const char* name;
        std::string_view mode;
        int players;
        std::string keys;
    };
    const std::string p1 = "P1   \u2190 \u2192 steer   \u2191 accelerate   \u2193 brake   H respawn\n";
    const std::string p2 = "P2   S F steer   E accelerate   D brake   C respawn\n";
    const Case cases[] = {
        {"one player", keys::mode::Arcade, 1, p1 + "Esc or P pause"},
        {"two players", keys::mode::Arcade, 2, p1 + p2 + "Esc or P pause"},
        {"time trial", keys::mode::TimeTrial, 2, p1 + "Esc or P pause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(world.load("Speedway", {.mode = c.mode, .players = c.players}));
        world.frames(3);
        press(KeyCode::P);
        ASSERT_TRUE(world.shown(kPauseKeys));
        EXPECT_EQ(text(kPauseKeys), c.keys);
    }
    // A binding changed while the race is paused shows the next time the page opens.
    world.store().setString(bindingKey(1, BindingDevice::Desktop, BindingAction::Respawn), "R");
    press(KeyCode::Escape);
    press(KeyCode::Escape);
    EXPECT_NE(text(kPauseKeys).find("R respawn"), std::string::npos) << text(kPauseKeys);
}

TEST_F(RaceHelp, TheKeysShowOnTheFirstRacesCountdownOnlyAndGoAtTheStart) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(3);
    ASSERT_TRUE(world.shown(kCountdownKeys));
    EXPECT_EQ(text(std::string(kCountdownKeys) + "/Txt_Keys").rfind("P1   \u2190 \u2192 steer", 0), 0u);
    // A pause during the countdown does not take the hint away.
    press(KeyCode::P);
    press(KeyCode::P);
    EXPECT_TRUE(world.shown(kCountdownKeys));
    world.countdownUntilStart();
    world.frames(1);
    EXPECT_FALSE(world.shown(kCountdownKeys)) << "gone once the cars go";

    ASSERT_TRUE(world.load("Hairpins"));  // the next race, in the same game or the next
    world.frames(3);
    EXPECT_FALSE(world.shown(kCountdownKeys));
}

TEST_F(RaceHelp, EscapeOpensAndClosesThePausePageWhateverHasTheFocus) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(3);
    press(KeyCode::Escape);
    ASSERT_TRUE(paused());
    EXPECT_EQ(world.currentPage(), 0);
    EXPECT_EQ(world.selectedName(), "btn_Resume");
    press(KeyCode::DownArrow);
    ASSERT_EQ(world.selectedName(), "btn_Sound");
    press(KeyCode::P);  // the pause key is the resume button's only
    EXPECT_TRUE(paused());
    press(KeyCode::Escape);
    EXPECT_FALSE(paused());
    EXPECT_EQ(world.currentPage(), 5);
}

TEST_F(RaceHelp, EscapeBoundToADrivingActionDoesNotPause) {
    writeFactoryBindings(world.store());
    world.store().setString(bindingKey(2, BindingDevice::Desktop, BindingAction::Respawn), "Escape");
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(3);
    press(KeyCode::Escape);
    EXPECT_FALSE(paused());
    press(KeyCode::P);
    ASSERT_TRUE(paused());
    EXPECT_EQ(text(kPauseKeys).substr(text(kPauseKeys).rfind('\n') + 1), "P pause");
    press(KeyCode::Escape);
    EXPECT_TRUE(paused());
}

TEST_F(RaceHelp, QuitGameOnThePausePageEndsTheGame) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(3);
    press(KeyCode::P);
    press(KeyCode::UpArrow);
    ASSERT_EQ(world.selectedName(), "btn_QuitGame");
    EXPECT_FALSE(world.engine.quitRequested());
    press(KeyCode::Return);
    EXPECT_TRUE(world.engine.quitRequested());
}

TEST_F(RaceHelp, TheTouchLayerShowsOnlyWhereTheScreenCanBeTouched) {
    struct Case {
        const char* name;
        bool touchScreen;    // the device says so from the start
        bool touchMidRace;   // a finger touches the screen after the start
        bool shownAtStart, shownAfterTouch, shownAfterPause;
    };
    const Case cases[] = {
        {"desktop with keyboard or pad", false, false, false, false, false},
        {"touch screen", true, false, true, true, true},
        {"screen known by its first touch", false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceKitWorld fresh;
        fresh.scripted().setTouchScreen(c.touchScreen);
        ASSERT_TRUE(fresh.load("Speedway"));
        fresh.frames(3);
        EXPECT_EQ(fresh.shown(kTouchLayer), c.shownAtStart);
        if (c.touchMidRace) {
            fresh.scripted().touchTap(0, {640, 300});
            fresh.frames(2);
        }
        EXPECT_EQ(fresh.shown(kTouchLayer), c.shownAfterTouch);
        if (c.shownAfterTouch) {
            const auto* layer = fresh.component<InitMobileInputs>(kTouchLayer);
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->carController.get(), fresh.manager()->list_Cars[0].get()) << "the buttons drive player 1";
        }
        fresh.scripted().tap(KeyCode::P);
        fresh.frames(8);
        ASSERT_TRUE(fresh.manager()->b_Pause);
        fresh.scripted().tap(KeyCode::Return);  // resume
        fresh.frames(8);
        ASSERT_FALSE(fresh.manager()->b_Pause);
        EXPECT_EQ(fresh.shown(kTouchLayer), c.shownAfterPause);
    }
}

}  // namespace
}  // namespace tarmac::race_kit_test
