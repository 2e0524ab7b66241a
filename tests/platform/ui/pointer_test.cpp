// The pointer path: the topmost hit element takes the events, canvas groups let the pointer
// through or stop it, clicks bubble from labels to their button, and touches take the same
// path as the mouse.
#include "event_recorder.hpp"
#include "ui_fixture.hpp"

namespace tarmac::testing {
namespace {

using ui::Button;

class PointerTest : public UiFixture {
protected:
    PointerTest() {
        canvas = &makeCanvas();
        events = &makeEventSystem();
    }
    // Counts the clicks of a button.
    int& counter(Button& b) {
        clicks.push_back(std::make_unique<int>(0));
        int& n = *clicks.back();
        b.onClick.addListener([&n] { ++n; });
        return n;
    }

    SceneObject* canvas = nullptr;
    ui::EventSystem* events = nullptr;
    std::vector<std::unique_ptr<int>> clicks;
    const Vec2 centre{150, 120};  // inside every button made at (100, 100)
};

TEST_F(PointerTest, TheTopmostOfOverlappingButtonsTakesTheClick) {
    Button& below = makeButton(*canvas, "Below", {100, 100});
    Button& above = makeButton(*canvas, "Above", {100, 100});  // drawn later: on top
    int& belowClicks = counter(below);
    int& aboveClicks = counter(above);
    clickAt(centre);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // The press selected the button that took it.
    EXPECT_EQ(events->currentSelectedGameObject(), &above.object());
}

TEST_F(PointerTest, CanvasGroupsLetThePointerThroughOrStopIt) {
    struct Case {
        const char* name;
        float alpha;
        bool blocksRaycasts;
        bool expectBelowClicked;
    };
    const Case cases[] = {
        {"group that does not block, visible", 1, false, true},
        {"invisible group that blocks", 0, true, false},
        {"invisible group that does not block", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& root = makeCanvas(std::string("Canvas ") + c.name);
        Button& below = makeButton(root, "Below", {100, 100});
        SceneObject& page = makeElement(root, "Page", {0, 0}, {1280, 720});
        auto& group = page.add<ui::CanvasGroup>();
        group.alpha = c.alpha;
        group.blocksRaycasts = c.blocksRaycasts;
        Button& cover = makeButton(page, "Cover", {100, 100});
        int& belowClicks = counter(below);
        int& coverClicks = counter(cover);
        clickAt(centre);
        EXPECT_EQ(belowClicks, c.expectBelowClicked ? 1 : 0);
        // Hidden or not, a blocking group's button takes the hit; its click still counts.
        EXPECT_EQ(coverClicks, c.blocksRaycasts ? 1 : 0);
        root.destroy();
        engine.frame();
    }
}

TEST_F(PointerTest, AGroupThatIsNotInteractableBlocksButDoesNotClick) {
    Button& below = makeButton(*canvas, "Below", {100, 100});
    SceneObject& page = makeElement(*canvas, "Page", {0, 0}, {1280, 720});
    page.add<ui::CanvasGroup>().interactable = false;
    Button& cover = makeButton(page, "Cover", {100, 100});
    int& belowClicks = counter(below);
    int& coverClicks = counter(cover);
    engine.frame();
    EXPECT_FALSE(cover.isInteractable());
    EXPECT_EQ(cover.currentState(), ui::SelectionState::Disabled);
    clickAt(centre);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(coverClicks, 0);
}

TEST_F(PointerTest, AClickOnALabelReachesItsButton) {
    Button& button = makeButton(*canvas, "Button", {100, 100});
    SceneObject& label = makeElement(button.object(), "Label", {0, 0}, {100, 40});
    label.add<ui::Text>().text = "Play";
    int& n = counter(button);
    clickAt(centre);
    EXPECT_EQ(n, 1);
}

TEST_F(PointerTest, RaycastListsHitsTopmostFirstAndSkipsNonTargets) {
    makeButton(*canvas, "Back", {100, 100});
    SceneObject& front = makeElement(*canvas, "Front", {100, 100}, {100, 40});
    front.add<ui::Image>();
    SceneObject& decoration = makeElement(*canvas, "Decoration", {100, 100}, {100, 40});
    decoration.add<ui::Image>().raycastTarget = false;
    uiSystem().layout(engine);
    const auto hits = uiSystem().raycastAll(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->name(), "Front");
    EXPECT_EQ(hits[1]->name(), "Back");
    EXPECT_EQ(uiSystem().raycast({10, 10}), nullptr);
}

TEST_F(PointerTest, CanvasSortingOrderDecidesBetweenCanvases) {
    SceneObject& top = makeCanvas("Top", 3);  // created after the fixture's canvas
    Button& low = makeButton(*canvas, "Low", {100, 100});
    Button& high = makeButton(top, "High", {100, 100});
    top.get<ui::Canvas>()->sortingOrder = -3;
    int& lowClicks = counter(low);
    int& highClicks = counter(high);
    clickAt(centre);
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 0);
}

TEST_F(PointerTest, ReleasingAwayFromThePressedButtonDoesNotClick) {
    Button& b = makeButton(*canvas, "Button", {100, 100});
    int& n = counter(b);
    auto& rec = b.object().add<EventRecorder>();
    scripted().moveMouse(toInput(centre));
    scripted().press(KeyCode::Mouse0);
    engine.frame();
    EXPECT_TRUE(b.isPressed());
    scripted().moveMouse(toInput({600, 600}));
    scripted().release(KeyCode::Mouse0);
    engine.frame();
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(b.isPressed());
    // The press selects (the button runs before the recorder); the release comes before the exit.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"enter", "select", "down", "up", "exit"}));
}

TEST_F(PointerTest, EnterAndExitReachTheHoveredElementAndItsAncestors) {
    SceneObject& panel = makeElement(*canvas, "Panel", {100, 100}, {400, 200});
    panel.add<ui::Image>();
    auto& panelEvents = panel.add<EventRecorder>();
    SceneObject& child = makeElement(panel, "Child", {0, 0}, {100, 40});
    child.add<ui::Image>();
    auto& childEvents = child.add<EventRecorder>();

    scripted().moveMouse(toInput({450, 250}));  // over the panel only
    engine.frame();
    scripted().moveMouse(toInput(centre));  // over the child, still inside the panel
    engine.frame();
    scripted().moveMouse(toInput({900, 600}));  // away from both
    engine.frame();
    EXPECT_EQ(panelEvents.events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(childEvents.events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(PointerTest, TouchesTakeTheSamePathAsTheMouse) {
    Button& b = makeButton(*canvas, "Button", {100, 100});
    int& n = counter(b);
    auto& rec = b.object().add<EventRecorder>();
    scripted().touchTap(0, toInput(centre));
    engine.runFrames(2);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"enter", "select", "down", "up", "click", "exit"}));
}

TEST_F(PointerTest, APressAwayFromTheSelectionClearsIt) {
    Button& b = makeButton(*canvas, "Button", {100, 100});
    b.select();
    ASSERT_EQ(events->currentSelectedGameObject(), &b.object());
    clickAt({900, 600});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

// Without a draw list (nobody draws, as in a headless race) the interface is laid out only
// when a pointer needs it: taps and clicks still land, and frames without a pointer between
// them change nothing.
TEST(PointerWithoutDrawList, TapsAndClicksStillReachTheirButton) {
    Engine engine{EngineOptions{.fixedFrameDuration = 1.0 / 60.0, .seed = 1, .logToStderr = false}};
    Input& input = engine.provide(std::make_unique<Input>());
    ScriptedInput& scripted = input.addDevice(std::make_unique<ScriptedInput>());
    engine.provide(std::make_unique<ui::UiSystem>());
    SceneObject& canvas = engine.scene().create("Canvas");
    canvas.add<ui::Canvas>().uiScaleMode = ui::ScaleMode::ConstantPixelSize;
    canvas.add<ui::RectTransform>();
    SceneObject& button = canvas.addChild("Button");
    auto& rt = button.add<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.anchoredPosition = {100, -100};
    rt.sizeDelta = {100, 40};
    button.add<ui::Image>();
    int clicks = 0;
    button.add<Button>().onClick.addListener([&clicks] { ++clicks; });
    engine.scene().create("EventSystem").add<ui::EventSystem>().object().add<ui::StandaloneInputModule>();
    // The input service counts from the bottom left of the fallback 1280 x 720 screen.
    const auto toInput = [](Vec2 screen) { return Vec2{screen.x, static_cast<float>(kScreenHeight) - screen.y}; };
    const Vec2 inside = toInput({150, 120});

    engine.runFrames(3);  // no pointer yet
    scripted.touchTap(0, inside);
    engine.runFrames(5);
    EXPECT_EQ(clicks, 1);
    scripted.click(inside);
    engine.runFrames(5);
    EXPECT_EQ(clicks, 2);
    scripted.click(toInput({900, 600}));  // away from it
    engine.runFrames(5);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace tarmac::testing
