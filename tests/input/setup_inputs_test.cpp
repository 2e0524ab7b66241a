// The remapping screen with the scripted device: captures on the keyboard and on the pads,
// what each refuses and says, what is stored, the two displays, the messages' life, and the
// bindings the cars read after the screen is left.
#include "input/setup_inputs.hpp"

#include <functional>

#include "input/default_bindings.hpp"
#include "input/input_menu_page.hpp"
#include "input/update_car_setting_in_ui.hpp"
#include "input_world.hpp"
#include "platform/ui/text.hpp"

namespace tarmac::test {
namespace {

// Runs the remapping screen from the first press on a row to the stored binding, with a scripted
// keyboard, mouse and pads. The fixture builds the screen's elements for two players and opens its
// page; helpers then find rows, read labels and messages, and start a capture. A test starts a
// capture, feeds one input, lets frames pass and compares the store, the row's label and the
// player's message, which must agree. Captures switch navigation off and the controller choice is
// a toggle, so tests also check or restore that state. The names below are in action order, which
// is the order of the rows and of the binding lists.
constexpr const char* kActions[] = {"Left", "Right", "Acceleration", "Break", "Other",
                                    "Respawn", "Validate", "Back", "Pause"};

// A remapping screen built in code as the scene data lays it out: per player a caption, a
// row button (with its "txt" label) and a decoration per action, and a message label.
class RemapScreen : public InputWorld {
protected:
    // The bindings are stored before the screen exists, so it has texts to show when it opens. The
    // page is built while hidden and opened at the end through the page manager, as a player would
    // reach it.
    void SetUp() override {
        writeDefaultBindings(store(), nullptr);
        events = &makeEventSystem();
        SceneObject& canvas = makeCanvas("Canvas_MainMenu");
        pages = &canvas.add<Menu_Manager>();
        SceneObject& settings = makeElement(canvas, "Page5", {0, 0}, {1280, 720});
        makeButton(settings, "btn_Controls");
        page = &makeElement(canvas, "Page6", {0, 0}, {1280, 720});
        // A page's number is its position in this list. The five empty places put the settings
        // page at 5 and the remapping page at 6, the numbers the tests check.
        pages->List_GroupCanvas = {nullptr, nullptr, nullptr, nullptr, nullptr, &settings.add<ui::CanvasGroup>(),
                                   &page->add<ui::CanvasGroup>()};
        page->setActive(false);
        screen = &page->add<SetupInputs>();
        for (int player = 1; player <= 2; ++player) {
            SetupInputs::_ListOfVisualizationObjects row;
            const std::string j = "_J" + std::to_string(player);
            // The four lists grow together, so index a means the same action in all of them and in
            // the stored bindings.
            for (int a = 0; a < 9; ++a) {
                const Vec2 at{player * 400.0f, 60.0f + 50.0f * static_cast<float>(a)};
                row.Names.push_back(&makeElement(*page, std::string("Txt_") + kActions[a] + j, at));
                ui::Button& b = makeButton(*page, std::string("Btn_") + kActions[a] + j, at + Vec2{120, 0});
                b.object().setTag("btnRemapInput");
                row.Buttons.push_back(&b.object());
                row.InputNames.push_back(&makeElement(b.object(), "txt").add<ui::Text>());
                row.Shadow.push_back(&makeElement(*page, std::string("Shadow_") + kActions[a] + j, at));
            }
            row.Info = &makeElement(*page, "Txt_Info" + j).add<ui::Text>();
            screen->ListOfVisualizationObjects.push_back(row);
            ui::Button& choose = makeButton(*page, "Btn_Choose_Controller" + j, {player * 400.0f, 10});
            choose.object().setTag("btnNavigationInputMenu");
            makeElement(choose.object(), "txt").add<ui::Text>();
            // Player numbers start at 1 in names and keys, but the screen counts from 0, hence the
            // subtraction.
            choose.onClick.addListener([this, player] { screen->ControllerType(player - 1); });
        }
        page->add<UpdateCarSettingInUI>();
        pageControl = &page->add<InputMenuPage>();
        pageControl->s_SelectOnOpen = "";
        pages->GoToOtherPageWithHisNumber(6);
        engine.frame();
    }

    // Searches below the page rather than in the scene, so rows that the keyboard display hides
    // are found as well.
    SceneObject& row(const std::string& action, int player) {
        return *page->findChild("Btn_" + action + "_J" + std::to_string(player));
    }
    std::string label(const std::string& action, int player) {
        return row(action, player).findChild("txt")->get<ui::Text>()->text;
    }
    std::string info(int player) {
        return page->findChild("Txt_Info_J" + std::to_string(player))->get<ui::Text>()->text;
    }
    std::string stored(int player, const char* device, const std::string& action) {
        return store().getString(keys::binding(player, device, action));
    }
    // Selects a row and presses the key that starts its capture.
    void capture(const std::string& action, int player, const char* startKey = "Return") {
        // The tap lasts two frames, one with the key down and one with it up, so the capture is
        // waiting and the start key released when this returns. A failed assertion here leaves
        // only the helper, and the calling test runs on.
        events->SetSelectedGameObject(&row(action, player));
        tap(startKey);
        ASSERT_TRUE(screen->capturing());
        ASSERT_EQ(label(action, player), "press key");
    }
    void gamepadFor(int player) {
        engine.frame();  // a pad connected since the last frame is seen from the next poll on
        events->SetSelectedGameObject(scene().find("Btn_Choose_Controller_J" + std::to_string(player)).get());
        // This call toggles, so the helper expects the player to be on the keyboard and enough
        // pads to be connected. A second call for the same player would switch back, and the
        // assertion would report it.
        screen->ControllerType(player - 1);
        ASSERT_EQ(player == 1 ? screen->s_ControllerType : screen->s_ControllerTypeP2, "Gamepad");
    }

    ui::EventSystem* events = nullptr;
    Menu_Manager* pages = nullptr;
    SceneObject* page = nullptr;
    SetupInputs* screen = nullptr;
    InputMenuPage* pageControl = nullptr;
};

TEST_F(RemapScreen, EachRefusalLeavesTheBindingAndSaysWhyOnThePlayersLabelForTwoSeconds) {
    scripted().connectPad("Pad A");
    scripted().connectPad("Pad B");
    struct Case {
        const char* situation;
        int player;
        bool gamepad;
        const char* action;
        std::function<void(ScriptedInput&)> input;
        const char* message;
    };
    // Each row makes one capture fail for one reason. In the first, S is player 2's key for Left,
    // so player 1 may not take it for Acceleration: the check covers both players, not just the
    // row's own.
    const Case cases[] = {
        {"key bound to another player's action", 1, false, "Acceleration", [](auto& s) { s.tap("S"); },
         "Key is already used"},
        {"pad button during a keyboard capture", 2, false, "Break", [](auto& s) { s.tap("Joystick2Button3"); },
         "Joystick button is not allowed"},
        {"mouse button during a keyboard capture", 1, false, "Left", [](auto& s) { s.tap("Mouse1"); },
         "Mouse button is not allowed"},
        {"mouse button during a pad capture", 2, true, "Acceleration", [](auto& s) { s.tap("Mouse2"); },
         "Mouse button is not allowed"},
        {"Escape on the keyboard", 2, false, "Respawn", [](auto& s) { s.tap("Escape"); }, "Input canceled"},
        {"Escape during a pad capture", 1, true, "Other", [](auto& s) { s.tap("Escape"); }, "Input canceled"},
        {"axis for Respawn", 1, true, "Respawn", [](auto& s) { s.setAxis("Joystick1Axis3", 1); },
         "You need to use a Joystick button"},
        {"axis for Pause", 2, true, "Pause", [](auto& s) { s.setAxis("Joystick2Axis4", -1); },
         "You need to use a Joystick button"},
        {"button of player 2's pad on player 1's row", 1, true, "Break",
         [](auto& s) { s.tap("Joystick2Button3"); }, "You need to use Joystick 1"},
        {"button of player 1's pad on player 2's row", 2, true, "Validate",
         [](auto& s) { s.tap("Joystick1Button2"); }, "You need to use Joystick 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const char* device = c.gamepad ? keys::device::Pad.data() : keys::device::Desktop.data();
        // Taken before the capture, so the comparison at the end works for any binding, the empty
        // ones included.
        const std::string before = stored(c.player, device, c.action);
        if (c.gamepad) gamepadFor(c.player);
        capture(c.action, c.player);
        // The input gets a frame of its own; then the axes return to the centre, so that a stick
        // still held over cannot act in the next case.
        c.input(scripted());
        engine.frame();
        scripted().centerAxes();
        engine.frame();

        EXPECT_FALSE(screen->capturing());
        EXPECT_EQ(info(c.player), c.message);
        // Subtracting from 3 gives the other player (3 - 1 = 2, 3 - 2 = 1), whose label must stay
        // empty.
        EXPECT_EQ(info(3 - c.player), "");
        EXPECT_EQ(stored(c.player, device, c.action), before);
        // An empty binding is shown as a dash. Player 1's pad binding for Other is such a case:
        // the store keeps the empty text and the row reads "-".
        EXPECT_EQ(label(c.action, c.player), before.empty() ? "-" : before) << "the row shows its binding";
        EXPECT_TRUE(events->sendNavigationEvents);
        seconds(SetupInputs::kMessageSeconds);
        EXPECT_EQ(info(c.player), "");
        // Needed because a pad case leaves its player on the gamepad, and the next toggle would
        // then go the wrong way.
        screen->InitWhenButtonInputsIsPressed();  // both players back on the keyboard
    }
}

TEST_F(RemapScreen, AClickBesideTheRowsIsRefusedAndEveryRowShowsItsBinding) {
    capture("Break", 2);
    // The click is itself a mouse button, so it ends the capture with the mouse refusal. As it
    // also clears the selection, the screen must remember the capturing row by itself to restore
    // its label.
    scripted().click(toInput({1260, 700}));  // on no element: the selection goes
    engine.frame();
    engine.frame();
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(screen->capturing());
    EXPECT_EQ(info(2), "Mouse button is not allowed");
    for (int player = 1; player <= 2; ++player)
        for (const char* action : kActions) {
            SCOPED_TRACE(std::string(action) + std::to_string(player));
            EXPECT_NE(label(action, player), "press key");
        }
    EXPECT_EQ(label("Break", 2), "D");
}

TEST_F(RemapScreen, AnAcceptedKeyIsStoredShownAndLeavesTheOtherRowsAlone) {
    capture("Left", 2);
    tap("J");
    EXPECT_FALSE(screen->capturing());
    EXPECT_EQ(stored(2, "Desktop", "Left"), "J");
    EXPECT_EQ(label("Left", 2), "J");
    // Index 1 is player 2 and entry 0 is Left. The working record has to change together with the
    // store, since the screen keeps its own copy of the bindings.
    EXPECT_EQ(screen->ListOfInputs[1].Desktop[0], "J");
    // Keyboard steering keys are separate: Right keeps its own.
    EXPECT_EQ(stored(2, "Desktop", "Right"), "F");
    EXPECT_EQ(info(2), "");
    EXPECT_TRUE(events->sendNavigationEvents);
}

TEST_F(RemapScreen, ThePressThatStartsACaptureIsNotCaptured) {
    // Return held for several frames, then another key pressed while it is still down.
    events->SetSelectedGameObject(&row("Break", 1));
    scripted().press("Return");
    frames(4);
    ASSERT_TRUE(screen->capturing());
    // Return is still down at this point. The capture must take the new press of K and pass over
    // the key that was already held when it began.
    scripted().press("K");
    engine.frame();
    scripted().releaseAll();
    engine.frame();
    EXPECT_EQ(stored(1, "Desktop", "Break"), "K");
}

TEST_F(RemapScreen, PressingTheKeyAlreadyBoundToTheSameActionIsRefused) {
    capture("Acceleration", 1);
    // The search for a key in use does not exempt the row being remapped, so pressing its own key
    // changes nothing and gives the usual message.
    tap("UpArrow");
    EXPECT_EQ(info(1), "Key is already used");
    EXPECT_EQ(label("Acceleration", 1), "UpArrow");
}

TEST_F(RemapScreen, EscapeCancelsUnlessItIsABindingAndThenItIsAKeyInUse) {
    struct Case {
        const char* name;
        bool escapeBound;
        const char* message;
    };
    // The order matters: the second case binds Escape and leaves it bound for the final check
    // after the loop. The key-in-use check wins over the cancel.
    const Case cases[] = {{"Escape free", false, "Input canceled"}, {"Escape bound to Other", true, "Key is already used"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture never binds Escape (it cancels); a default-values asset may.
        if (c.escapeBound) {
            store().setString(keys::binding(1, keys::device::Desktop, keys::action::Other), "Escape");
            // Brings the stored change into the screen's working copy, which the check for a used
            // key reads.
            screen->LoadInputsValues();
        }
        capture("Respawn", 2);
        tap("Escape");
        EXPECT_EQ(info(2), c.message);
        EXPECT_EQ(stored(2, "Desktop", "Respawn"), "C");
        EXPECT_EQ(pages->CurrentPage, 6) << "the Escape of a capture does not leave the screen";
    }
    // Bound, Escape does not leave the screen either.
    tap("Escape");
    EXPECT_EQ(pages->CurrentPage, 6);
}

TEST_F(RemapScreen, EscapeOutsideACaptureGoesBack) {
    tap("Escape");
    EXPECT_EQ(pages->CurrentPage, 5);
    // Leaving through Escape must also switch the screen off, not merely change the page.
    EXPECT_FALSE(screen->b_Enabled);
}

TEST_F(RemapScreen, SteeringLeftWithAnAxisBindsRightTooButAButtonBindsLeftAlone) {
    scripted().connectPad("Pad A");
    struct Case {
        const char* row;
        const char* other;
        const char* input;
        bool axis;
        const char* otherAfter;
    };
    // The cases build on one another. After the second both actions hold Axis7; the third gives
    // Left a button, and Right must keep Axis7 from the case before.
    const Case cases[] = {
        {"Left", "Right", "Joystick1Axis2", true, "Joystick1Axis2"},
        {"Right", "Left", "Joystick1Axis7", true, "Joystick1Axis7"},
        {"Left", "Right", "Joystick1Button4", false, "Joystick1Axis7"},
    };
    // Called once, outside the loop, because a call per case would toggle the player back to the
    // keyboard.
    gamepadFor(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.input);
        capture(c.row, 1, "Joystick1Button0");
        // The axis is pushed to -1, yet the stored text is just the axis name: the direction of
        // the push is not part of the binding.
        if (c.axis) scripted().setAxis(c.input, -1);
        else scripted().tap(c.input);
        engine.frame();
        scripted().centerAxes();
        engine.frame();
        EXPECT_EQ(stored(1, "Pad", c.row), c.input);
        EXPECT_EQ(label(c.row, 1), c.input);
        EXPECT_EQ(stored(1, "Pad", c.other), c.otherAfter);
        EXPECT_EQ(label(c.other, 1), c.otherAfter);
    }
}

TEST_F(RemapScreen, AStickMovedHalfWayIsNotCapturedButAtItsEndStopItIs) {
    scripted().connectPad("Pad A");
    gamepadFor(1);
    capture("Acceleration", 1, "Joystick1Button0");
    // Half travel must not end the capture even when held for several frames, which keeps a stick
    // that is only brushed from being bound. Full travel on the same axis is then accepted.
    scripted().setAxis("Joystick1Axis3", 0.5f);
    frames(3);
    EXPECT_TRUE(screen->capturing());
    EXPECT_EQ(label("Acceleration", 1), "press key");
    scripted().setAxis("Joystick1Axis3", 1);
    frames(2);
    EXPECT_FALSE(screen->capturing());
    EXPECT_EQ(stored(1, "Pad", "Acceleration"), "Joystick1Axis3");
}

TEST_F(RemapScreen, ASecondRefusalReplacesTheFirstAndIsClearedTwoSecondsAfterItself) {
    capture("Left", 1);
    tap("Escape");
    ASSERT_EQ(info(1), "Input canceled");
    // The times add up from here: the second message appears a little over 1.2 s after the first.
    // Another 1.2 s later the first would have expired at 2 s, but the second is only 1.2 s old
    // and must still stand; 0.8 s more completes its own two seconds.
    seconds(1.2);
    capture("Left", 2);
    tap("Mouse1");
    EXPECT_EQ(info(1), "") << "one message at a time";
    EXPECT_EQ(info(2), "Mouse button is not allowed");
    seconds(1.2);  // the first message's two seconds have passed
    EXPECT_EQ(info(2), "Mouse button is not allowed");
    seconds(0.8);
    EXPECT_EQ(info(2), "");
}

TEST_F(RemapScreen, TheKeyboardDisplayHidesThePadOnlyRowsAndThePadDisplayShowsThemWithPadBindings) {
    scripted().connectPad("Pad A");
    const auto shownRows = [&](int player) {
        std::vector<bool> out;
        for (const char* action : kActions) out.push_back(row(action, player).activeSelf());
        return out;
    };
    // In action order: the first six rows stay, while Validate, Back and Pause are hidden, as they
    // have no keyboard binding to set.
    const std::vector<bool> keyboard{true, true, true, true, true, true, false, false, false};
    const std::vector<bool> all(9, true);
    EXPECT_EQ(shownRows(1), keyboard);
    EXPECT_EQ(shownRows(2), keyboard);
    EXPECT_FALSE(page->findChild("Txt_Validate_J1")->activeSelf()) << "captions hide with their rows";
    EXPECT_FALSE(page->findChild("Shadow_Pause_J2")->activeSelf());
    EXPECT_EQ(label("Left", 1), "LeftArrow");

    // Only player 1 changes display; player 2's rows are checked again to show that the two are
    // independent.
    gamepadFor(1);
    EXPECT_EQ(shownRows(1), all);
    EXPECT_EQ(shownRows(2), keyboard);
    EXPECT_EQ(label("Left", 1), "Joystick1Axis1");
    EXPECT_EQ(label("Pause", 1), "Joystick1Button9");
    EXPECT_EQ(scene().find("Btn_Choose_Controller_J1")->findChild("txt")->get<ui::Text>()->text, "Gamepad");

    screen->ControllerType(0);
    EXPECT_EQ(shownRows(1), keyboard);
    EXPECT_EQ(label("Left", 1), "LeftArrow");
}

TEST_F(RemapScreen, AControllerTypeNeedsAsManyPadsAsItsPlayerNumber) {
    struct Case {
        int pads;
        bool player1Switches, player2Switches;
    };
    // One pad is enough for player 1 but not for player 2, who needs a second one, so the middle
    // case switches only the first player.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.pads);
        for (int i = 0; i < c.pads; ++i) scripted().connectPad("Pad");
        engine.frame();
        // Puts both players back on the keyboard, so that the toggles below always start from the
        // same side.
        screen->InitWhenButtonInputsIsPressed();
        screen->ControllerType(0);
        screen->ControllerType(1);
        EXPECT_EQ(screen->s_ControllerType, c.player1Switches ? "Gamepad" : "Keyboard");
        EXPECT_EQ(screen->s_ControllerTypeP2, c.player2Switches ? "Gamepad" : "Keyboard");
        // Pads are numbered from 1 and removed again, so the count in the next case is exact.
        for (int pad = 1; pad <= c.pads; ++pad) scripted().disconnectPad(pad);
    }
}

TEST_F(RemapScreen, APadPressOnTheControllerButtonSwitchesOnceEvenWhenItIsTheSubmit) {
    scripted().connectPad("Pad A");
    events->SetSelectedGameObject(scene().find("Btn_Choose_Controller_J1").get());
    // The first button reaches the control both as the interface's submit and through the screen's
    // own handling. Were both to act, the type would go to the gamepad and straight back, and the
    // comparison with the earlier value would fail.
    for (const char* press : {"Joystick1Button16", "Joystick1Button2"}) {  // the toolkit's submit, and not
        SCOPED_TRACE(press);
        const std::string before = screen->s_ControllerType;
        tap(press);
        EXPECT_NE(screen->s_ControllerType, before);
    }
}

TEST_F(RemapScreen, StoppingACaptureEndsItAsACancelWouldWithoutAMessage) {
    capture("Break", 1);
    // Stopping has to undo what the start of a capture did: the waiting flag, the "press key"
    // label and the disabled navigation. If one were left behind, the second capture below could
    // not run normally.
    screen->StopAllSequences();
    EXPECT_FALSE(screen->capturing());
    EXPECT_FALSE(screen->b_WaitForInputs);
    EXPECT_EQ(label("Break", 1), "DownArrow");
    EXPECT_TRUE(events->sendNavigationEvents);
    EXPECT_EQ(info(1), "");
    // The screen works on: the next capture takes a key.
    capture("Break", 1);
    tap("B");
    EXPECT_EQ(stored(1, "Desktop", "Break"), "B");
}

TEST_F(RemapScreen, LeavingThePageDuringACaptureRestoresTheRowAndNavigation) {
    capture("Left", 2);
    // The page is left while the row still waits for a key. Without the clean-up, navigation would
    // stay off on the settings page and the row would keep "press key".
    pageControl->Back();
    EXPECT_EQ(pages->CurrentPage, 5);
    EXPECT_FALSE(screen->capturing());
    EXPECT_TRUE(events->sendNavigationEvents);
    EXPECT_EQ(label("Left", 2), "S");
}

TEST_F(RemapScreen, RestoringTheDefaultsStoresAndShowsThem) {
    capture("Left", 1);
    tap("Q");
    ASSERT_EQ(stored(1, "Desktop", "Left"), "Q");
    // Resets the store and the display in one call; the row must show the default without the page
    // being opened again.
    screen->DefaultInputsParameters();
    EXPECT_EQ(stored(1, "Desktop", "Left"), "LeftArrow");
    EXPECT_EQ(label("Left", 1), "LeftArrow");
}

TEST_F(RemapScreen, ABindingChangedFromThePausePageIsUsedAtOnce) {
    CarController& car = makeCar(2);
    // The helper's car does not read its bindings when the game starts, so it is told to here; E
    // is player 2's factory key for Acceleration.
    car.UpdateCarInputs();
    ASSERT_EQ(car.key_Up, KeyCode::E);
    // Marks the screen as opened from a race, with page 5 to return to. The car keeps the old key
    // while the screen is open and takes the new one when Back leaves it.
    pageControl->b_InRace = true;
    pageControl->backPage = 5;
    capture("Acceleration", 2);
    tap("W");
    EXPECT_EQ(car.key_Up, KeyCode::E) << "still on the screen";
    pageControl->Back();
    EXPECT_EQ(car.key_Up, KeyCode::W);
}

TEST_F(RemapScreen, ABindingChangedInTheMenuIsUsedByTheCarOfTheNextRace) {
    capture("Respawn", 1);
    tap("R");
    pageControl->Back();
    // The next scene: a car that reads its bindings on its first frame.
    engine.scene().clear();
    CarController& car = makeCar(1);
    // Turned on by hand because the helper creates cars with it off; the first frame then loads
    // both the changed Respawn key and the untouched Left key.
    car.b_InitInputWhenGameStart = true;
    engine.frame();
    EXPECT_EQ(car.key_Respawn, KeyCode::R);
    EXPECT_EQ(car.key_Left, KeyCode::LeftArrow);
}

}  // namespace
}  // namespace tarmac::test
