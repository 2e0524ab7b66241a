// Menu and pause polling: "P" and the players' pad Pause buttons open the pause page (and
// pause an offline race), never over a result board; the pad Validate buttons press the
// selected plain button, once, and toggle the sound on the "Mute" element.
#include "input/check_for_inputs.hpp"

#include "frontend/audio_manager.hpp"
#include "frontend/toggle_sound_manager.hpp"
#include "input/default_bindings.hpp"
#include "input_world.hpp"
#include "race/game_manager.hpp"

namespace tarmac::test {
namespace {

// Drives the menu and pause polling frame by frame with scripted key and pad presses, and checks
// the page on show, the car's pause flag, the selected element and the click count. The fixture
// builds an event system, the pages, a pause broadcaster, a car and the polling component, all
// sharing the settings store the bindings are read from. A test usually stores a binding, has the
// polling reload it, selects an element, taps a button and then looks at the result. The selection
// is shared state that decides what a press does, so loops over cases put it, the page and the
// pause back before going on.
class PollingScene : public InputWorld {
protected:
    // The bindings are written before the polling is created because it reads them at creation and
    // keeps its own copy. The closing frame lets the new components start, so a test begins with a
    // running race view and nothing selected.
    void SetUp() override {
        writeDefaultBindings(store(), nullptr);
        setMode(keys::mode::Arcade);
        events = &makeEventSystem();
        module = events->object().get<ui::StandaloneInputModule>();
        pages = &makePages();
        makePauseManager();
        car = &makeCar();
        menuCanvas = scene().find("Canvas_MainMenu").get();
        buttons = &makeCanvas("Buttons");
        polling = &scene().create("Check_GamepadInputs").add<CheckForInputs>();
        engine.frame();
    }

    SceneObject* selected() const { return events->currentSelectedGameObject(); }

    // A button on show, selected, counting its clicks.
    ui::Button& selectedButton(const std::string& name, const std::string& tag = std::string(kUntagged)) {
        // The listener adds to the fixture's one counter, so clicks on several buttons of a test
        // sum up; a test that loops must reset the counter itself. The default tag makes the
        // button a plain one, which the pad Validate may press and which holds back the pause key.
        ui::Button& b = makeButton(*buttons, name, {400, 300});
        b.object().setTag(tag);
        b.onClick.addListener([this] { ++clicks; });
        events->SetSelectedGameObject(&b.object());
        return b;
    }

    ui::EventSystem* events = nullptr;
    ui::StandaloneInputModule* module = nullptr;
    Menu_Manager* pages = nullptr;
    CarController* car = nullptr;
    SceneObject* menuCanvas = nullptr;
    SceneObject* buttons = nullptr;
    CheckForInputs* polling = nullptr;
    int clicks = 0;
};

TEST_F(PollingScene, KeyPDuringAnOfflineRaceOpensThePausePageAndPausesOnce) {
    // Opening the pause page must put the submit name back to "Submit", or the page's buttons
    // would go on listening to the name set here.
    module->submitButton = "Fire1";  // the race had changed it
    ASSERT_EQ(selected(), nullptr);
    tap("P");
    EXPECT_EQ(pages->CurrentPage, 0);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), "btn_Resume") << "Return goes back to the race, not to the sound switch";
    EXPECT_EQ(module->submitButton, "Submit");
    EXPECT_TRUE(car->b_Pause);

    // A plain button of the pause page keeps "P" from toggling the pause back.
    events->SetSelectedGameObject(scene().find("btn_Sound").get());
    tap("P");
    EXPECT_TRUE(car->b_Pause);
    EXPECT_EQ(pages->CurrentPage, 0);
}

TEST_F(PollingScene, OnlineThePausePageOpensButTheRaceKeepsRunning) {
    // The mode changes after the fixture's first frame, so the page choice has to follow the
    // store's current mode: page 15 here, against page 0 in the offline test.
    setMode(keys::mode::OnlineMultiPlayer);
    tap("P");
    EXPECT_EQ(pages->CurrentPage, 15);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), "btn_ResumeOnline");
    EXPECT_FALSE(car->b_Pause);
}

TEST_F(PollingScene, EachPlayersPadPauseButtonPausesAndOtherPadButtonsDoNot) {
    struct Case {
        const char* press;
        bool pauses;
    };
    // The same button number is tried on three pads, which shows that the pad number in the text
    // counts as well: Button9 pauses from pads 1 and 2, the two players' pads, and does nothing
    // from pad 3.
    const Case cases[] = {
        {"Joystick1Button9", true},   // player 1's factory Pause
        {"Joystick2Button9", true},   // player 2's
        {"Joystick3Button9", false},  // nobody's
        {"Joystick1Button8", false},
        {"Return", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        tap(c.press);
        EXPECT_EQ(car->b_Pause, c.pauses);
        EXPECT_EQ(pages->CurrentPage, c.pauses ? 0 : kRaceViewPage);
        // Back to the race for the next case.
        if (car->b_Pause) {
            // PauseGame acts as a switch: called on a paused race it resumes it. Without this
            // reset the second case would start paused, and player 2's press would resume the race
            // instead of pausing it.
            scene().find("PauseManager")->get<PauseManager>()->PauseGame();
            pages->GoToOtherPageWithHisNumber(kRaceViewPage);
            events->SetSelectedGameObject(nullptr);
            engine.frame();
        }
    }
}

TEST_F(PollingScene, ARemappedPauseButtonTakesEffectOnceTheBindingsAreReloaded) {
    // Writing to the store alone changes nothing for a running polling component. The first tap
    // proves that the copy is still in use, the second that updateInputs replaces it.
    store().setString(keys::binding(1, keys::device::Pad, keys::action::Pause), "Joystick1Button4");
    tap("Joystick1Button4");
    EXPECT_FALSE(car->b_Pause);  // still the binding read at creation
    polling->updateInputs();
    tap("Joystick1Button4");
    EXPECT_TRUE(car->b_Pause);
}

TEST_F(PollingScene, ThePauseKeyActsFromAPauseButtonButNotFromAnyOtherSelection) {
    // The tag makes the difference here, not the name: with "btn_Pause" the selected button lets
    // the key through, while the untagged "Restart" below blocks both the key and the pad button.
    ui::Button& pauseButton = selectedButton("btn_PauseOnScreen", "btn_Pause");
    (void)pauseButton;
    tap("P");
    EXPECT_TRUE(car->b_Pause);

    // The race is resumed directly, so the flag is false before "Restart" is selected. If either
    // of the next two presses got through, the flag would change.
    scene().find("PauseManager")->get<PauseManager>()->PauseGame();
    selectedButton("Restart");
    tap("P");
    tap("Joystick1Button9");
    EXPECT_FALSE(car->b_Pause);
}

TEST_F(PollingScene, APauseKeyThatReachesAPausedRaceResumesItOnTheRaceView) {
    // The race's session manager holds the pause flag (a tuning zone: it builds no grid).
    auto& manager = scene().create("Game_Manager").add<Game_Manager>();
    // Set before the frame below, so that the manager already starts as a tuning zone.
    manager.b_TuningZone = true;
    SceneObject& pausePage = pages->List_GroupCanvas[0]->object();
    // Looked up on its page: the page is hidden until the pause opens it, and a search of the
    // scene finds only what is shown.
    SceneObject* resumeButton = pausePage.findChild("btn_Resume");
    ASSERT_NE(resumeButton, nullptr);
    SceneObject& resume = *resumeButton;
    engine.frame();
    struct Case {
        const char* name;
        const char* press;
        bool resumeFocused;  // else nothing is selected (a click away from the page's buttons)
    };
    const Case cases[] = {
        {"P on the resume button", "P", true},
        {"player 2's pad Pause on the resume button", "Joystick2Button9", true},
        {"P with nothing selected", "P", false},
    };
    // A case goes through pause, resume and pause again. The first "P" opens page 0, the case's
    // press resumes the race on page 5, and the last "P" must find its way back to page 0 from
    // whatever selection the resume left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tap("P");
        ASSERT_TRUE(manager.b_Pause);
        ASSERT_EQ(pages->CurrentPage, 0);
        // Overrides the selection the pause page made when it opened, so the resume is tried both
        // from its button and from no selection.
        events->SetSelectedGameObject(c.resumeFocused ? &resume : nullptr);

        tap(c.press);
        EXPECT_FALSE(manager.b_Pause);
        EXPECT_FALSE(car->b_Pause) << "every race component resumed";
        EXPECT_EQ(pages->CurrentPage, kRaceViewPage);
        // The page object itself must be hidden, not just the page number changed; the next press
        // then starts with a selection that may sit on a hidden page.
        EXPECT_FALSE(pausePage.activeSelf());

        // From the hidden resume button or from nothing, "P" pauses again on the resume button.
        tap("P");
        EXPECT_TRUE(manager.b_Pause);
        EXPECT_TRUE(car->b_Pause);
        EXPECT_EQ(pages->CurrentPage, 0);
        ASSERT_NE(selected(), nullptr);
        EXPECT_EQ(selected()->name(), "btn_Resume");

        // The case ends paused on page 0, so the race, the page and the selection are all put back
        // before the next one opens the pause.
        scene().find("PauseManager")->get<PauseManager>()->PauseGame();
        pages->GoToOtherPageWithHisNumber(kRaceViewPage);
        events->SetSelectedGameObject(nullptr);
        engine.frame();
    }
}

TEST_F(PollingScene, NeitherKeyNorPadOpensThePauseWhileAResultPageIsShown) {
    SceneObject& result = makeElement(*buttons, "Result");
    SceneObject& saveScore = makeElement(*buttons, "SaveYourScore");
    struct Case {
        const char* name;
        bool resultSet, scoreSet, resultShown, scoreShown;
        bool opens;
    };
    // The pause opens when neither page is set, or when both are set and both hidden. Setting just
    // one of them blocks it even though that page is hidden, as the last two rows show.
    const Case cases[] = {
        {"scene without a result board", false, false, false, false, true},
        {"both pages set and hidden", true, true, false, false, true},
        {"result board shown", true, true, true, false, false},
        {"score entry shown", true, true, false, true, false},
        {"only the board set", true, false, false, false, false},
        {"only the score entry set", false, true, false, false, false},
    };
    for (const Case& c : cases)
        for (const char* press : {"P", "Joystick2Button9"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + press);
            polling->obj_Result = c.resultSet ? &result : nullptr;
            polling->obj_SaveYourScore = c.scoreSet ? &saveScore : nullptr;
            result.setActive(c.resultShown);
            saveScore.setActive(c.scoreShown);
            tap(press);
            EXPECT_EQ(car->b_Pause, c.opens);
            // A pause that opened is undone and its selected button dropped, so that a blocked
            // press in the next round is seen as a flag that stays false.
            if (car->b_Pause) {
                scene().find("PauseManager")->get<PauseManager>()->PauseGame();
                events->SetSelectedGameObject(nullptr);
            }
        }
}

TEST_F(PollingScene, APadValidateButtonPressesTheSelectedPlainButtonOnce) {
    // Both pads are connected because a Validate button counts only for a pad that is present.
    scripted().connectPad("Pad A");
    scripted().connectPad("Pad B");
    struct Case {
        const char* name;
        const char* p1Validate;  // player 1's stored binding; player 2 keeps the factory one
        const char* press;
        const char* tag;
        int clicks;
    };
    // The first two rows guard against a double click, since the interface and the polling both
    // see the press. From the third row on, player 1's binding is Button3, which the interface
    // ignores, so a count of 1 can come only from the polling.
    const Case cases[] = {
        // The factory Validate buttons are also the interface's submit: still one click.
        {"player 1's factory Validate", "Joystick1Button16", "Joystick1Button16", "Untagged", 1},
        {"player 2's factory Validate", "Joystick1Button16", "Joystick2Button16", "Untagged", 1},
        // A button that is no submit: only the polling can press.
        {"player 1's remapped Validate", "Joystick1Button3", "Joystick1Button3", "Untagged", 1},
        {"a tagged row is left to its own handling", "Joystick1Button3", "Joystick1Button3", "btn_Pause", 0},
        {"a pad button that is nobody's Validate", "Joystick1Button3", "Joystick1Button2", "Untagged", 0},
        {"a keyboard key", "Joystick1Button3", "V", "Untagged", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setString(keys::binding(1, keys::device::Pad, keys::action::Validate), c.p1Validate);
        polling->updateInputs();
        clicks = 0;
        ui::Button& b = selectedButton(c.name, c.tag);
        tap(c.press);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(car->b_Pause);
        // The button goes away and a frame passes before the next case, which then has only its
        // own button to press.
        b.object().destroy();
        engine.frame();
    }
}

TEST_F(PollingScene, ARemappedValidateButtonThatIsNoSubmitStillPressesOnce) {
    scripted().connectPad("Pad A");
    scripted().connectPad("Pad B");
    // Only player 2's binding is changed, so the press has to be matched to the second pad and not
    // just to the first one listed.
    store().setString(keys::binding(2, keys::device::Pad, keys::action::Validate), "Joystick2Button3");
    polling->updateInputs();
    selectedButton("Play");
    tap("Joystick2Button3");
    EXPECT_EQ(clicks, 1);
    // The pad numbers in use were listed for the match.
    ASSERT_EQ(polling->l_gamepadNames.size(), 2u);
    // The number after the name is the position counted from zero: "Pad B" is the second pad, its
    // buttons are named "Joystick2...", and its entry ends in 1.
    EXPECT_EQ(polling->l_gamepadNames[1], "Pad B : 1");
    // Navigation is on again afterwards.
    EXPECT_TRUE(events->sendNavigationEvents);
}

TEST_F(PollingScene, AValidateButtonOfAPadThatIsNotConnectedPressesNothing) {
    // One pad stands for player 1 alone. The scripted device can still report a button of pad 2,
    // and the polling has to ignore it although the binding matches.
    scripted().connectPad("Pad A");
    store().setString(keys::binding(2, keys::device::Pad, keys::action::Validate), "Joystick2Button3");
    polling->updateInputs();
    selectedButton("Play");
    tap("Joystick2Button3");
    EXPECT_EQ(clicks, 0);
}

TEST_F(PollingScene, TheMuteElementIsToggledNotClicked) {
    scripted().connectPad("Pad A");
    // Button3 is not the interface's submit, so the switch can be flipped only by the polling.
    store().setString(keys::binding(1, keys::device::Pad, keys::action::Validate), "Joystick1Button3");
    polling->updateInputs();
    ui::Button& mute = selectedButton("Mute");
    auto& sound = mute.object().add<ToggleSoundManager>();
    sound.audioListener = &scene().create("AudioManager").add<AudioManager>();
    sound.toggle = &scene().create("Toggle_Sound").add<ui::Toggle>();
    sound.toggle->isOn = true;
    engine.frame();
    tap("Joystick1Button3");
    EXPECT_FALSE(sound.toggle->isOn) << "switched off once";
    EXPECT_EQ(store().getFloat(keys::GlobalVolume), 0);
    // The element also carries a button with the counting listener; a count of 0 shows that the
    // sound path replaces the click instead of adding to it.
    EXPECT_EQ(clicks, 0);
}

TEST_F(PollingScene, APadValidateFlipsASelectedSoundSwitchOnceWhetherOrNotItIsTheSubmit) {
    scripted().connectPad("Pad A");
    auto& audio = scene().create("AudioManager").add<AudioManager>();
    struct Case {
        const char* element;  // the pause page's switch, or the settings page's gamepad switch
        const char* validate;
    };
    // Both elements are tried with a button that is also the submit and with one that is not. The
    // first kind reaches the switch by two routes, and a second flip would turn it back on.
    const Case cases[] = {
        {"btn_Sound", "Joystick1Button16"},  // the factory Validate is also the toolkit's submit
        {"btn_Sound", "Joystick1Button3"},
        {"Mute", "Joystick1Button16"},
        {"Mute", "Joystick1Button3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " / " + c.validate);
        store().setString(keys::binding(1, keys::device::Pad, keys::action::Validate), c.validate);
        polling->updateInputs();
        SceneObject& element = makeElement(*buttons, c.element, {400, 300});
        auto& toggle = element.add<ui::Toggle>();
        toggle.isOn = true;
        // The listener is added after the switch is set to on, so the setup itself does not call
        // the audio manager.
        toggle.onValueChanged.addListener([&audio](bool on) { audio.MuteUnmuteAudio(on); });
        // The comparison goes through a string view because two plain character pointers would be
        // compared by address, not by text.
        if (std::string_view(c.element) == "Mute") {
            auto& sound = element.add<ToggleSoundManager>();
            sound.toggle = &toggle;
            sound.audioListener = &audio;
        }
        events->SetSelectedGameObject(&element);
        engine.frame();
        tap(c.validate);
        EXPECT_FALSE(toggle.isOn) << "flipped once";
        EXPECT_EQ(store().getFloat(keys::GlobalVolume), 0);
        element.destroy();
        engine.frame();
    }
}

TEST_F(PollingScene, TheFirstRaceOnAFreshStoreReadsBindingsWrittenLaterInItsCreation) {
    // A new scene in which the polling is created before the bindings exist.
    store().deleteAll();
    setMode(keys::mode::Arcade);
    auto& late = scene().create("Check_GamepadInputs 2").add<CheckForInputs>();
    // With no bindings stored the text is empty at creation. The frame after the defaults are
    // written must read them again, or the pause button would stay unbound in a first race.
    EXPECT_EQ(late.inputPauseJoystick1, "");
    writeDefaultBindings(store(), nullptr);  // the session manager's creation step
    engine.frame();
    EXPECT_EQ(late.inputPauseJoystick1, "Joystick1Button9");
    EXPECT_EQ(late.inputValidateJoystick2, "Joystick2Button16");
}

// Leaves out the setup of the other fixture, so the scene has no event system and no pages.
class PollingWithoutEventSystem : public InputWorld {};

TEST_F(PollingWithoutEventSystem, TheSceneErrorIsLoggedAndPStillPauses) {
    writeDefaultBindings(store(), nullptr);
    setMode(keys::mode::Arcade);
    makePauseManager();
    CarController& car = makeCar();
    scene().create("Check_GamepadInputs").add<CheckForInputs>();
    // Checked before any frame runs: the message has to come from creating the component, and the
    // tap below then shows that polling goes on without a selection to ask.
    EXPECT_TRUE(engine.log().contains("KVR Creator : You need an EventSystem gameObject on your scene"));
    engine.frame();
    tap("P");
    EXPECT_TRUE(car.b_Pause);
}

}  // namespace
}  // namespace tarmac::test
