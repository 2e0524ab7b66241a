// Sliders, toggles, input fields and the colour tint of controls.
#include "ui_fixture.hpp"

namespace tarmac::testing {
namespace {

// Each test builds one control on a fresh canvas, feeds it scripted mouse, key or text input, and
// runs frames so that the event system passes the input on. The checks read the control's own
// value, the graphic it drives and what its listener heard. Layout and input take effect as frames
// run, so a frame comes between building a control and using it. The fixture keeps the canvas and
// the event system that the constructor makes for the tests.
class ControlsTest : public UiFixture {
protected:
    ControlsTest() {
        canvas = &makeCanvas();
        events = &makeEventSystem();
    }
    SceneObject* canvas = nullptr;
    ui::EventSystem* events = nullptr;
};

TEST_F(ControlsTest, SliderFollowsThePointerAndStepsWithTheArrowKeys) {
    // A 200-wide slider at x 100..300; the fill and handle areas are its children.
    SceneObject& s = makeElement(*canvas, "Slider", {100, 300}, {200, 20});
    s.add<ui::Image>();
    auto& slider = s.add<ui::Slider>();
    SceneObject& area = s.addChild("Fill Area");
    auto& areaRt = area.add<ui::RectTransform>();
    areaRt.anchorMin = {0, 0};
    areaRt.anchorMax = {1, 1};
    // Anchored to all four corners with no extra size, the area covers exactly the slider's own
    // rect, so the fill is measured against x 100..300.
    areaRt.sizeDelta = {0, 0};
    SceneObject& fill = area.addChild("Fill");
    auto& fillRt = fill.add<ui::RectTransform>();
    fillRt.sizeDelta = {0, 0};
    fill.add<ui::Image>();
    slider.fillRect = &fillRt;
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    engine.frame();

    clickAt({150, 310});  // a quarter of the way
    EXPECT_NEAR(slider.value, 0.25f, 1e-3f);
    engine.frame();
    // The fill has no size of its own, so its right edge shows the value: 100 + 0.25 * 200 = 150.
    EXPECT_NEAR(fillRt.screenRect().x1, 150, 0.5f);

    // Dragging to the far right end clamps at the maximum.
    scripted().moveMouse(toInput({150, 310}));
    scripted().press(KeyCode::Mouse0);
    engine.frame();
    // 400 lies 100 past the right end: (400 - 100) / 200 = 1.5 before clamping. The button is
    // still down, so the slider follows even with the pointer outside its rect.
    scripted().moveMouse(toInput({400, 310}));
    engine.frame();
    scripted().release(KeyCode::Mouse0);
    engine.frame();
    EXPECT_FLOAT_EQ(slider.value, 1.0f);

    // Left and right step by a tenth of the range instead of navigating.
    slider.select();
    tapKey(KeyCode::LeftArrow);
    // The range is still 0..1, so one step left is 1.0 - 0.1.
    EXPECT_NEAR(slider.value, 0.9f, 1e-5f);
    slider.wholeNumbers = true;
    slider.maxValue = 10;
    // With whole numbers on, 4.4 is rounded to 4.
    slider.setValue(4.4f);
    EXPECT_FLOAT_EQ(slider.value, 4.0f);
    engine.runFrames(10);
    tapKey(KeyCode::RightArrow);
    // A tenth of the range 0..10 is 1, so the step goes from 4 to 5.
    EXPECT_FLOAT_EQ(slider.value, 5.0f);
    EXPECT_EQ(heard.back(), 5.0f);
    const std::size_t heardBefore = heard.size();
    // The value moves from 5 to 2 silently, which makes the next call a set to the same value;
    // neither may add to `heard`.
    slider.setValueWithoutNotify(2);
    slider.setValue(2);  // no change: nobody hears
    EXPECT_EQ(heard.size(), heardBefore);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckMarkWhileOn) {
    SceneObject& t = makeElement(*canvas, "Mute", {100, 100}, {40, 40});
    t.add<ui::Image>();
    auto& toggle = t.add<ui::Toggle>();
    SceneObject& check = makeElement(t, "Checkmark", {0, 0}, {40, 40});
    toggle.graphic = &check.add<ui::Image>();
    std::vector<bool> heard;
    toggle.onValueChanged.addListener([&](bool on) { heard.push_back(on); });
    engine.frame();
    // A new toggle starts on, so the mark shows before anything is clicked.
    EXPECT_TRUE(toggle.graphic->enabled());
    clickAt({120, 120});
    EXPECT_FALSE(toggle.isOn);
    // The toggle hides the mark by disabling its image component.
    EXPECT_FALSE(toggle.graphic->enabled());
    engine.runFrames(10);
    tapKey(KeyCode::Return);  // the click selected it: submit flips it back
    EXPECT_TRUE(toggle.isOn);
    toggle.setIsOnWithoutNotify(false);
    // Only the click (off) and the submit (on) are heard; the silent change just above leaves no
    // third entry.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(ControlsTest, InputFieldTakesTypedTextUpToItsLimit) {
    SceneObject& f = makeElement(*canvas, "Name", {100, 100}, {200, 40});
    f.add<ui::Image>();
    auto& field = f.add<ui::InputField>();
    field.characterLimit = 5;
    SceneObject& label = makeElement(f, "Text", {0, 0}, {200, 40});
    field.textComponent = &label.add<ui::Text>();
    SceneObject& hint = makeElement(f, "Placeholder", {0, 0}, {200, 40});
    field.placeholder = &hint.add<ui::Text>();
    std::vector<std::string> ended;
    field.onEndEdit.addListener([&](std::string s) { ended.push_back(s); });
    engine.frame();

    // Text typed without focus is dropped, not kept for later: none of it turns up after the click
    // below.
    scripted().type("ignored");  // not editing yet
    engine.frame();
    EXPECT_EQ(field.text, "");
    clickAt({150, 120});
    EXPECT_TRUE(field.isFocused());
    scripted().type("Zoé");
    engine.frame();
    scripted().type("Racer");
    engine.frame();
    // The limit counts characters, not bytes: "Zoé" is 3 characters (4 bytes in UTF-8), which
    // leaves room for two more, "Ra". The rest of "Racer" is cut.
    EXPECT_EQ(field.text, "ZoéRa");
    EXPECT_EQ(field.textComponent->text, "ZoéRa");
    EXPECT_FALSE(field.placeholder->enabled());
    tapKey(KeyCode::Backspace);
    EXPECT_EQ(field.text, "ZoéR");
    tapKey(KeyCode::Return);
    EXPECT_FALSE(field.isFocused());
    // Return ends the edit and reports the final text once; the typing before it reported nothing
    // here.
    EXPECT_EQ(ended, (std::vector<std::string>{"ZoéR"}));
    // Submit on the selected field starts editing again.
    engine.runFrames(10);
    tapKey(KeyCode::Return);
    EXPECT_TRUE(field.isFocused());
    field.setText("TooLongName");
    // Text set by code obeys the limit of 5 just as typed text does.
    EXPECT_EQ(field.text, "TooLo");
    // Losing the selection ends the edit too.
    events->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.back(), "TooLo");
    field.onEndEdit.removeAllListeners();  // `ended` goes before the scene does
}

TEST_F(ControlsTest, ColourTintFadesToTheStateColourOfTheTarget) {
    ui::Button& b = makeButton(*canvas, "Button", {100, 100});
    b.colors.selectedColor = {1, 0, 0, 1};
    b.colors.fadeDuration = 0.1f;
    auto* image = b.object().get<ui::Image>();
    engine.frame();
    EXPECT_EQ(image->tint(), Color(1, 1, 1, 1));
    b.select();
    // Ten frames at 60 per second last about 0.17 s, longer than the 0.1 s fade, so the tint has
    // reached its final colour.
    engine.runFrames(10);
    EXPECT_EQ(image->tint(), Color(1, 0, 0, 1));
    // The tint must also reach the quad that is drawn, not just the image's own state.
    EXPECT_EQ(drawList().quads.at(0).color, Color(1, 0, 0, 1));
    b.interactable = false;
    engine.runFrames(10);
    // The button was selected a moment ago, but not being interactable takes precedence over the
    // selected colour.
    EXPECT_EQ(b.currentState(), ui::SelectionState::Disabled);
    EXPECT_EQ(image->tint(), b.colors.disabledColor);
}

}  // namespace
}  // namespace tarmac::testing
