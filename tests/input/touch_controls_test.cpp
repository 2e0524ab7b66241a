// The touch layer: on-screen buttons set the car's command flags while a finger holds them
// and clear them when it lifts, respawn is one request per press, the layer comes back after
// a pause only in a game that showed it, and the on-screen pause opens the pause page (or,
// over a paused race, goes back to the race view).
#include "input/init_mobile_inputs.hpp"
#include "input/mobile_buttons.hpp"
#include "input/mobile_init_after_pause.hpp"
#include "input/pause_mobile.hpp"
#include "input_world.hpp"
#include "race/game_manager.hpp"

namespace tarmac::test {
namespace {

// Members default to false, so a case names only what it turns on. Designated initialisers must
// follow the declaration order, which is why a case writes `.left` before `.accelerate`.
struct Switches {
    bool left = false, right = false, accelerate = false, brake = false, respawn = false;
};

// Filled by position, in an order that differs from Switches: {true, false, true, false} means
// throttle and left. The defaulted comparison lets one EXPECT_EQ check all four flags, so a flag
// set by mistake fails a test as surely as one that is missing.
struct Flags {
    bool acce, brake, left, right;
    friend bool operator==(const Flags&, const Flags&) = default;
};

Flags flagsOf(const CarController& car) { return {car.b_btn_Acce, car.b_btn_Break, car.b_btn_Left, car.b_btn_Right}; }

// GoogleTest finds this by argument-dependent lookup and prints both sides of a failed comparison
// with it, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "acce " << f.acce << ", brake " << f.brake << ", left " << f.left << ", right " << f.right;
}

class TouchLayer : public InputWorld {
protected:
    // The layer is not told about its car here. Each test that drives calls F_InitMobileButtons
    // itself, so that one test can press a button before that call.
    void SetUp() override {
        setMode(keys::mode::Arcade);
        makeEventSystem();
        car = &makeCar();
        layer = &makeCanvas("Canvas_MobileButtons");
        inputs = &layer->add<InitMobileInputs>();
        engine.frame();
    }

    // A button of 100 x 100 pixels with its top left corner at `topLeft`.
    MobileButtons& touchButton(const std::string& name, Vec2 topLeft, Switches s) {
        ui::Button& b = makeButton(*layer, name, topLeft, {100, 100});
        auto& m = b.object().add<MobileButtons>();
        // Only the shared inputs object is wired in. The button's own carController stays unset
        // and is filled in by a press made once the inputs know the car.
        m.grpInputs = inputs;
        m.btn_Left = s.left;
        m.btn_Right = s.right;
        m.btn_Accelerate = s.accelerate;
        m.btn_Break = s.brake;
        m.btn_Respawn = s.respawn;
        return m;
    }
    // The offset is half the 100 pixel size used in touchButton and must change with it: a button
    // at {200, 500} is touched at {250, 550} before the conversion by toInput.
    Vec2 centreOf(Vec2 topLeft) const { return toInput(topLeft + Vec2{50, 50}); }

    // The finger stays down after this returns, until lift is called with the same number. The
    // frame lets the engine handle the touch before the test reads the flags.
    void press(int finger, Vec2 topLeft) {
        scripted().touchDown(finger, centreOf(topLeft));
        engine.frame();
    }
    void lift(int finger) {
        scripted().touchUp(finger);
        engine.frame();
    }

    // Non-owning pointers to objects made in the scene, valid once SetUp has run.
    CarController* car = nullptr;
    SceneObject* layer = nullptr;
    InitMobileInputs* inputs = nullptr;
};

TEST_F(TouchLayer, AHeldButtonSetsItsCommandFlagsAndTheReleaseClearsThem) {
    struct Case {
        const char* name;
        Switches switches;
        Flags held;
    };
    const Case cases[] = {
        {"accelerate", {.accelerate = true}, {true, false, false, false}},
        {"brake", {.brake = true}, {false, true, false, false}},
        {"left", {.left = true}, {false, false, true, false}},
        {"right", {.right = true}, {false, false, false, true}},
        {"accelerate and steer left", {.left = true, .accelerate = true}, {true, false, true, false}},
    };
    // Has to come before the first press, since a press made earlier sets no flag.
    inputs->F_InitMobileButtons(car->object());
    const Vec2 at{200, 500};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MobileButtons& button = touchButton(c.name, at, c.switches);
        press(0, at);
        EXPECT_EQ(flagsOf(*car), c.held);
        lift(0);
        EXPECT_EQ(flagsOf(*car), (Flags{false, false, false, false}));
        // The next case puts its button on the same spot. Destroying this one and running a frame
        // keeps two buttons from competing for one touch.
        button.object().destroy();
        engine.frame();
    }
}

TEST_F(TouchLayer, TwoFingersDriveTwoButtonsAtOnce) {
    inputs->F_InitMobileButtons(car->object());
    touchButton("Accelerate", {1100, 550}, {.accelerate = true});
    touchButton("Left", {50, 550}, {.left = true});
    // Finger 0 holds the throttle and finger 1 the steering, so lifting finger 1 may clear only
    // the left flag. A release that reset every flag would fail the next check.
    press(0, {1100, 550});
    press(1, {50, 550});
    EXPECT_EQ(flagsOf(*car), (Flags{true, false, true, false}));
    lift(1);  // the steering finger lifts, the throttle stays
    EXPECT_EQ(flagsOf(*car), (Flags{true, false, false, false}));
    lift(0);
    EXPECT_EQ(flagsOf(*car), (Flags{false, false, false, false}));
}

TEST_F(TouchLayer, RespawnIsOneRequestPerPressAndOnlyWhileRacing) {
    inputs->F_InitMobileButtons(car->object());
    touchButton("Respawn", {600, 550}, {.respawn = true});
    press(0, {600, 550});
    EXPECT_TRUE(car->b_RespawnMobile);
    // Cleared by hand while the finger is still down, so that the check after the lift shows that
    // the release does not raise a second request.
    car->b_RespawnMobile = false;  // the drive step took the request
    lift(0);
    EXPECT_FALSE(car->b_RespawnMobile);

    car->b_CountdownActivate = true;  // before the start no respawn is accepted
    press(0, {600, 550});
    lift(0);
    EXPECT_FALSE(car->b_RespawnMobile);
}

TEST_F(TouchLayer, APressBeforeTheLayerKnowsItsCarDrivesNothingAndTheNextOneDrives) {
    // The same button serves both halves of the test: its car is looked up again on a later press,
    // not given up after the first one found none.
    MobileButtons& button = touchButton("Accelerate", {200, 500}, {.accelerate = true});
    press(0, {200, 500});
    lift(0);
    EXPECT_FALSE(car->b_btn_Acce);
    EXPECT_EQ(button.carController.get(), nullptr);

    inputs->F_InitMobileButtons(car->object());  // the car loads its inputs
    press(0, {200, 500});
    EXPECT_TRUE(car->b_btn_Acce);
    EXPECT_EQ(button.carController.get(), car);
    lift(0);
}

TEST_F(TouchLayer, HidingTheLayerUnderAHeldFingerLetsGoOfTheCar) {
    inputs->F_InitMobileButtons(car->object());
    touchButton("Accelerate", {200, 500}, {.accelerate = true});
    press(0, {200, 500});
    ASSERT_TRUE(car->b_btn_Acce);
    // The flag is checked with no frame in between, so hiding the layer must release the car
    // within this call. The late lift that follows must leave it released.
    layer->setActive(false);  // the pause page replaces the touch layer
    EXPECT_FALSE(car->b_btn_Acce);
    lift(0);
    EXPECT_FALSE(car->b_btn_Acce);
}

TEST_F(TouchLayer, TheLayerComesBackAfterPauseOnlyWhenItWasShownAtTheStart) {
    for (bool shownAtStart : {true, false}) {
        SCOPED_TRACE(shownAtStart ? "shown at start" : "hidden at start");
        // Visibility is set before the component is added and has its first frame, because that
        // starting state decides what ActivateMobileInput does after the pause. The later hiding
        // must not overwrite it.
        layer->setActive(shownAtStart);
        auto& afterPause = scene().create("Resume").add<MobileInitAfterPause>();
        afterPause.MobileInputCanvas = layer;
        engine.frame();
        layer->setActive(false);  // hidden for the pause page
        afterPause.ActivateMobileInput();
        EXPECT_EQ(layer->activeSelf(), shownAtStart);
        afterPause.object().destroy();
        engine.frame();
    }
}

// MobileInputCanvas is left unset. The last call has no check after it: the test passes when that
// call returns without crashing.
TEST(TouchLayerWithoutCanvas, ResumingWithoutATouchLayerDoesNothing) {
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 5, .logToStderr = false}};
    auto& afterPause = engine.scene().create("Resume").add<MobileInitAfterPause>();
    engine.frame();
    EXPECT_FALSE(afterPause.b_MobileInputActivated);
    afterPause.ActivateMobileInput();
}

class OnScreenPause : public InputWorld {
protected:
    void SetUp() override {
        makeEventSystem();
        pages = &makePages();
        makePauseManager();
        car = &makeCar();
        // PauseMobile sits on the button's own object, directly under the canvas. Later tests rely
        // on this to reach the ui::Button and, through parent(), the touch layer.
        pause = &makeButton(makeCanvas("Canvas_MobileButtons"), "btn_Pause").object().add<PauseMobile>();
        pause->canvas_MainMenu = scene().find("Canvas_MainMenu");
        engine.frame();
    }
    // May return null when nothing is selected, so the tests assert on it before they read the
    // name.
    SceneObject* selected() {
        auto* events = scene().find("EventSystem")->get<ui::EventSystem>();
        return events->currentSelectedGameObject();
    }
    Menu_Manager* pages = nullptr;
    CarController* car = nullptr;
    PauseMobile* pause = nullptr;
};

TEST_F(OnScreenPause, OfflineItOpensPageZeroOnTheResumeButtonAndPausesTheRace) {
    setMode(keys::mode::TimeTrial);
    pause->DisplayUIPauseMenu();
    EXPECT_EQ(pages->CurrentPage, 0);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), "btn_Resume");
    EXPECT_TRUE(car->b_Pause);
}

// The counterpart of the offline case: the same call leads to page 15 instead of 0, and the car's
// b_Pause stays false.
TEST_F(OnScreenPause, OnlineItOpensTheOnlinePausePageAndTheRaceGoesOn) {
    setMode(keys::mode::OnlineMultiPlayer);
    pause->DisplayUIPauseMenu();
    EXPECT_EQ(pages->CurrentPage, 15);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), "btn_ResumeOnline");
    EXPECT_FALSE(car->b_Pause);
}

TEST_F(OnScreenPause, WithoutAPageManagerItStillPausesTheRace) {
    setMode(keys::mode::Arcade);
    // Without the canvas no page can be opened, so the page stays at kRaceViewPage while the car
    // is paused all the same. Pausing must not depend on the page change.
    pause->canvas_MainMenu = nullptr;
    pause->DisplayUIPauseMenu();
    EXPECT_EQ(pages->CurrentPage, kRaceViewPage);
    EXPECT_TRUE(car->b_Pause);
}

TEST_F(OnScreenPause, ATapOnThePauseButtonOpensThePause) {
    setMode(keys::mode::Arcade);
    auto& button = *pause->object().get<ui::Button>();
    // The fixture leaves the button's click unconnected, so the test links it to the pause call
    // itself.
    button.onClick.addListener([this] { pause->DisplayUIPauseMenu(); });
    scripted().touchTap(0, toInput({50, 20}));
    engine.frame();
    engine.frame();
    EXPECT_TRUE(car->b_Pause);
    EXPECT_EQ(pages->CurrentPage, 0);
}

TEST_F(OnScreenPause, OverAPausedRaceItGoesBackToTheRaceViewWithTheTouchLayer) {
    setMode(keys::mode::Arcade);
    auto& manager = scene().create("Game_Manager").add<Game_Manager>();
    manager.b_TuningZone = true;  // no grid to build
    SceneObject& layer = *pause->object().parent();  // "Canvas_MobileButtons"
    // Added while the layer is still visible and followed by a frame, so that it counts as shown
    // at the start. Otherwise the layer would stay hidden after the resume.
    scene().find("PauseManager")->add<MobileInitAfterPause>().MobileInputCanvas = &layer;
    engine.frame();

    pause->DisplayUIPauseMenu();
    layer.setActive(false);  // as the on-screen pause button's own data does
    ASSERT_TRUE(manager.b_Pause);
    // The same call as before, now with manager.b_Pause set: it resumes the race instead of
    // opening page 0 again.
    pause->DisplayUIPauseMenu();
    EXPECT_FALSE(manager.b_Pause);
    EXPECT_FALSE(car->b_Pause);
    EXPECT_EQ(pages->CurrentPage, kRaceViewPage);
    EXPECT_TRUE(layer.activeSelf()) << "the touch layer was shown at the start";
}

}  // namespace
}  // namespace tarmac::test
