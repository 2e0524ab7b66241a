// Keyboard and pad navigation: explicit neighbours, the automatic search over a grid, the
// one-axis modes, the repeat of a held direction, submit and its run-time input name.
#include <map>

#include "event_recorder.hpp"
#include "ui_fixture.hpp"

namespace tarmac::testing {
namespace {

using ui::Button;
using ui::NavigationMode;

// The constructor lays out a grid of nine buttons and an event system; the tests then either ask a
// button for its neighbour directly or press keys and see where the selection lands. Tests change
// the navigation mode, interactability or activity of single buttons to steer the search. Key
// tests need a selection first, since moves start from it and submit goes to it. Timing counts in
// frames of 1/60 s, because a held or quickly repeated direction is limited by the input module.
class NavigationTest : public UiFixture {
protected:
    NavigationTest() {
        canvas = &makeCanvas();
        events = &makeEventSystem();
        // A 3 x 3 grid of 100 x 40 buttons, 200 apart across and 100 down; "B" row column.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const std::string name = "B" + std::to_string(row) + std::to_string(col);
                // Row and column become a top left corner: "B12" sits at (500, 200). The map only
                // points at the buttons, which live in the scene.
                grid[name] = &makeButton(*canvas, name, {100.0f + col * 200.0f, 100.0f + row * 100.0f});
            }
        // Lays out the grid, so the neighbour search has real positions to compare from the first
        // line of a test.
        engine.frame();
    }

    // A name that isn't in the grid throws, so a typo fails the test instead of adding an empty
    // entry.
    Button& at(const std::string& name) { return *grid.at(name); }
    std::string selectedName() const {
        SceneObject* s = events->currentSelectedGameObject();
        return s ? s->name() : "";
    }
    // A tap, then enough frames for the repeat rate to allow the next one.
    void press(KeyCode key) {
        tapKey(key);
        engine.runFrames(10);
    }

    SceneObject* canvas = nullptr;
    ui::EventSystem* events = nullptr;
    std::map<std::string, Button*> grid;
};

struct AutoCase {
    const char* from;
    ui::MoveDirection direction;
    const char* expected;  // "" for nowhere
};

TEST_F(NavigationTest, AutomaticNavigationPicksTheNearestControlInThePressedDirection) {
    // The centre button has a neighbour on every side; the edge cases expect nothing, as the
    // search doesn't wrap around to the other side.
    const AutoCase cases[] = {
        {"B00", ui::MoveDirection::Right, "B01"}, {"B00", ui::MoveDirection::Down, "B10"},
        {"B11", ui::MoveDirection::Left, "B10"},  {"B11", ui::MoveDirection::Up, "B01"},
        {"B11", ui::MoveDirection::Right, "B12"}, {"B11", ui::MoveDirection::Down, "B21"},
        {"B22", ui::MoveDirection::Right, ""},    {"B02", ui::MoveDirection::Up, ""},
        {"B20", ui::MoveDirection::Left, ""},     {"B10", ui::MoveDirection::Right, "B11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.expected);
        Button& from = at(c.from);
        ui::Selectable* next = c.direction == ui::MoveDirection::Right  ? from.findSelectableOnRight()
                               : c.direction == ui::MoveDirection::Left ? from.findSelectableOnLeft()
                               : c.direction == ui::MoveDirection::Up   ? from.findSelectableOnUp()
                                                                        : from.findSelectableOnDown();
        // No neighbour is turned into "", to match the table.
        EXPECT_EQ(next ? next->object().name() : "", c.expected);
    }
}

TEST_F(NavigationTest, ArrowKeysMoveTheSelectionThroughTheGrid) {
    events->SetSelectedGameObject(&at("B00").object());
    press(KeyCode::RightArrow);
    EXPECT_EQ(selectedName(), "B01");
    press(KeyCode::DownArrow);
    EXPECT_EQ(selectedName(), "B11");
    press(KeyCode::DownArrow);
    EXPECT_EQ(selectedName(), "B21");
    press(KeyCode::DownArrow);  // nothing below: stays
    EXPECT_EQ(selectedName(), "B21");
    press(KeyCode::LeftArrow);
    EXPECT_EQ(selectedName(), "B20");
}

TEST_F(NavigationTest, PadStickMovesOnlyPastTheDeadZone) {
    events->SetSelectedGameObject(&at("B00").object());
    scripted().setAxis("Joystick1Axis1", 0.5f);  // below the module's 0.6
    engine.runFrames(5);
    EXPECT_EQ(selectedName(), "B00");
    scripted().setAxis("Joystick1Axis1", 1.0f);
    // One frame is enough: the first move of a direction doesn't wait for the repeat delay.
    engine.frame();
    EXPECT_EQ(selectedName(), "B01");
}

TEST_F(NavigationTest, ExplicitNavigationUsesTheFourNeighboursOnly) {
    Button& b = at("B00");
    b.navigation.mode = NavigationMode::Explicit;
    // Neither neighbour is one the automatic search would pick: B22 is diagonal and B12 is below
    // B00, though it is reached with up.
    b.navigation.selectOnRight = &at("B22");
    b.navigation.selectOnUp = &at("B12");
    events->SetSelectedGameObject(&b.object());
    press(KeyCode::DownArrow);  // no neighbour below
    // B10 is right below, but explicit mode doesn't fall back to the search when a neighbour is
    // unset.
    EXPECT_EQ(selectedName(), "B00");
    press(KeyCode::RightArrow);
    EXPECT_EQ(selectedName(), "B22");
    // The selection has moved to B22, which has its own navigation; go back to B00 to test its
    // other neighbour.
    events->SetSelectedGameObject(&b.object());
    press(KeyCode::UpArrow);
    EXPECT_EQ(selectedName(), "B12");
}

TEST_F(NavigationTest, OneAxisModesAndUnselectableControls) {
    Button& b = at("B00");
    b.navigation.mode = NavigationMode::Horizontal;
    // B10 lies below, so it is the mode that gives null here, not a lack of candidates.
    EXPECT_EQ(b.findSelectableOnDown(), nullptr);
    ASSERT_NE(b.findSelectableOnRight(), nullptr);
    b.navigation.mode = NavigationMode::Vertical;
    EXPECT_EQ(b.findSelectableOnRight(), nullptr);
    b.navigation.mode = NavigationMode::Automatic;

    // A control without navigation, or not interactable, is never chosen by the search.
    // Without B01, the diagonal B11 is nearer than B02 straight ahead.
    at("B01").navigation.mode = NavigationMode::None;
    // B02 is 400 to the right, B11 is 200 across and 100 down, about 224 away.
    EXPECT_EQ(&b.findSelectableOnRight()->object(), &at("B11").object());
    at("B10").interactable = false;
    // With B10 out, B20 is 200 straight down and beats the diagonal B11.
    EXPECT_EQ(&b.findSelectableOnDown()->object(), &at("B20").object());
    at("B20").object().setActive(false);
    engine.frame();
    // Distance alone doesn't decide: B11 is nearer (about 224 against 283 for B21), but it lies
    // more to the side than below. B21, 200 across and 200 down, is closer to the pressed
    // direction and wins.
    EXPECT_EQ(b.findSelectableOnDown()->object().name(), "B21");
}

TEST_F(NavigationTest, HeldDirectionRepeatsAfterTheDelayThenAtTheRate) {
    // One row of the grid: B00 B01 B02; hold right from B00.
    events->SetSelectedGameObject(&at("B00").object());
    scripted().press(KeyCode::RightArrow);
    // The first move comes at once; the delay counts only for the repeats.
    engine.frame();
    EXPECT_EQ(selectedName(), "B01");
    engine.runFrames(27);  // 0.45 s later: still waiting for the 0.5 s delay
    EXPECT_EQ(selectedName(), "B01");
    // 31 frames after the first move is about 0.52 s, just past the delay, so the first repeat has
    // happened.
    engine.runFrames(4);
    EXPECT_EQ(selectedName(), "B02");
    scripted().release(KeyCode::RightArrow);
}

TEST_F(NavigationTest, NavigationEventsSwitchedOffStopMovesAndSubmit) {
    int clicks = 0;
    at("B00").onClick.addListener([&] { ++clicks; });
    events->SetSelectedGameObject(&at("B00").object());
    events->sendNavigationEvents = false;
    press(KeyCode::RightArrow);
    press(KeyCode::Return);
    // The selection itself survives the switch; only the moves and submits are held back.
    EXPECT_EQ(selectedName(), "B00");
    EXPECT_EQ(clicks, 0);
    events->sendNavigationEvents = true;
    press(KeyCode::Return);
    // Exactly one click: the Return pressed while events were off wasn't stored up for later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(NavigationTest, SubmitClicksTheSelectedButtonThroughTheNamedInput) {
    int clicks = 0;
    at("B11").onClick.addListener([&] { ++clicks; });
    at("B11").select();
    press(KeyCode::Return);
    EXPECT_EQ(clicks, 1);

    // The submit input name is changed at run time.
    auto* module = events->object().get<ui::StandaloneInputModule>();
    // The name is looked up again for each press, so Return stops submitting as soon as the module
    // listens to another input.
    module->submitButton = "Nothing";
    press(KeyCode::Return);
    EXPECT_EQ(clicks, 1);
    module->submitButton = "Submit";
    press(KeyCode::JoystickButton16);  // the pad's south face button is also "Submit"
    EXPECT_EQ(clicks, 2);

    // The button stays the one that was selected, yet submit must not click it while it isn't
    // interactable.
    at("B11").interactable = false;
    press(KeyCode::Return);
    EXPECT_EQ(clicks, 2);
}

TEST_F(NavigationTest, SelectionChangesSendDeselectThenSelectAndCancelGoesToTheSelection) {
    // The recorders sit beside the buttons on the same objects, so each logs just the events sent
    // to its own object.
    auto& first = at("B00").object().add<EventRecorder>();
    auto& second = at("B01").object().add<EventRecorder>();
    events->SetSelectedGameObject(&first.object());
    press(KeyCode::RightArrow);
    press(KeyCode::Escape);
    EXPECT_EQ(first.events, (std::vector<std::string>{"select", "deselect"}));
    // Escape comes after the move, so the cancel goes to B01; B00's list must not contain one.
    EXPECT_EQ(second.events, (std::vector<std::string>{"select", "cancel"}));
    EXPECT_TRUE(at("B01").hasSelection());
    EXPECT_FALSE(at("B00").hasSelection());
}

TEST_F(NavigationTest, FirstSelectedObjectIsSelectedWhenAnEventSystemStarts) {
    SceneObject& o = scene().create("EventSystem2");
    // The first selection is set before the frame in which the new event system starts, which is
    // when it is applied.
    o.add<ui::EventSystem>().firstSelectedGameObject = &at("B12").object();
    engine.frame();
    // Asks the new event system, not the fixture's `events`, which has its own selection.
    EXPECT_EQ(o.get<ui::EventSystem>()->currentSelectedGameObject(), &at("B12").object());
    EXPECT_TRUE(at("B12").hasSelection());
}

}  // namespace
}  // namespace tarmac::testing
