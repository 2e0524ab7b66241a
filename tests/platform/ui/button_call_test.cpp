// onClick calls from scene data: a component's operation by name with its argument, the
// event's own value passed on, the scene object's SetActive, problems logged; code callbacks
// and what a copy of a button keeps.
#include "ui_fixture.hpp"

namespace tarmac::testing {
namespace {

// Writes each call down as text with its argument, so one comparison checks which operations ran,
// in what order and with what value.
class PageSwitcher : public Component {
    TARMAC_COMPONENT(PageSwitcher)

    std::vector<std::string> calls;
    void Next() { calls.push_back("Next"); }
    void GoTo(int page) { calls.push_back("GoTo " + std::to_string(page)); }
    // std::to_string prints a float with six decimals, so 0.25 is recorded as "Volume 0.250000".
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    void Mute(bool on) { calls.push_back(on ? "Mute on" : "Mute off"); }
    void Load(std::string scene) { calls.push_back("Load " + scene); }

    // Calls from scene data find an operation by the name registered here, not by the C++ name.
    // The five methods cover no argument, int, float, bool and string.
    static void describeMethods(MethodList<PageSwitcher>& m) {
        m.method<&PageSwitcher::Next>("Next");
        m.method<&PageSwitcher::GoTo>("GoTo");
        m.method<&PageSwitcher::Volume>("Volume");
        m.method<&PageSwitcher::Mute>("Mute");
        m.method<&PageSwitcher::Load>("Load");
    }
};

class ButtonCallTest : public UiFixture {
protected:
    ButtonCallTest() {
        canvas = &makeCanvas();
        makeEventSystem();
        target = &scene().create("Canvas_MainMenu");
        switcher = &target->add<PageSwitcher>();
    }
    // Leaves the argument fields at their defaults; a test then sets the one that matches the
    // parameter type of the method.
    ui::PersistentCall call(const std::string& component, const std::string& method) {
        ui::PersistentCall c;
        c.target = target;
        c.component = component;
        c.method = method;
        return c;
    }

    SceneObject* canvas = nullptr;
    SceneObject* target = nullptr;
    PageSwitcher* switcher = nullptr;
};

TEST_F(ButtonCallTest, AClickCallsTheNamedOperationsWithTheirArguments) {
    ui::Button& b = makeButton(*canvas, "btn_Play", {100, 100});
    auto goTo = call("PageSwitcher", "GoTo");
    goTo.intArgument = 10;
    auto load = call("PageSwitcher", "Load");
    load.stringArgument = "KVR_Lobby";
    auto mute = call("PageSwitcher", "Mute");
    mute.boolArgument = true;
    // The calls run in list order, and each takes its argument from the field of its own type:
    // intArgument for GoTo, stringArgument for Load, boolArgument for Mute.
    b.onClick.calls = {call("PageSwitcher", "Next"), goTo, load, mute};
    clickAt({150, 120});
    EXPECT_EQ(switcher->calls, (std::vector<std::string>{"Next", "GoTo 10", "Load KVR_Lobby", "Mute on"}));
}

TEST_F(ButtonCallTest, ProblemsAreLoggedAndTheOtherCallsStillRun) {
    ui::Button& b = makeButton(*canvas, "btn", {100, 100});
    auto noTarget = call("PageSwitcher", "Next");
    noTarget.target = nullptr;
    // The three broken calls stand before the good one, so the single "Next" recorded proves that
    // a failed call does not end the list.
    b.onClick.calls = {call("Missing_Component", "Next"), call("PageSwitcher", "Nope"), noTarget,
                       call("PageSwitcher", "Next")};
    b.press();
    EXPECT_EQ(switcher->calls, (std::vector<std::string>{"Next"}));
    EXPECT_TRUE(engine.log().contains("Canvas_MainMenu has no Missing_Component"));
    EXPECT_TRUE(engine.log().contains("offers no such operation"));
    EXPECT_TRUE(engine.log().contains("the target object is missing"));
}

TEST_F(ButtonCallTest, SceneObjectsOfferSetActive) {
    ui::Button& b = makeButton(*canvas, "btn", {100, 100});
    // "GameObject" addresses the target object itself; no component of that name was added to it.
    auto hide = call("GameObject", "SetActive");
    hide.boolArgument = false;
    b.onClick.calls = {hide};
    b.press();
    EXPECT_FALSE(target->activeSelf());
}

TEST_F(ButtonCallTest, DynamicCallsPassTheEventValue) {
    SceneObject& sliderObject = makeElement(*canvas, "Slider", {100, 300}, {200, 20});
    auto& slider = sliderObject.add<ui::Slider>();
    auto volume = call("PageSwitcher", "Volume");
    // A dynamic call takes the value the event carries and a fixed one its stored argument, so the
    // same slider change gives Volume 0.25 and GoTo 3.
    volume.dynamicArgument = true;
    auto fixed = call("PageSwitcher", "GoTo");
    fixed.intArgument = 3;
    slider.onValueChanged.calls = {volume, fixed};
    slider.setValue(0.25f);
    SceneObject& toggleObject = makeElement(*canvas, "Toggle", {100, 400}, {20, 20});
    auto& toggle = toggleObject.add<ui::Toggle>();
    auto mute = call("PageSwitcher", "Mute");
    mute.dynamicArgument = true;
    toggle.onValueChanged.calls = {mute};
    // The toggle starts on, so switching it off is a real change and the event fires with false.
    toggle.setIsOn(false);
    EXPECT_EQ(switcher->calls, (std::vector<std::string>{"Volume 0.250000", "GoTo 3", "Mute off"}));
}

TEST_F(ButtonCallTest, CopiesKeepTheDataCallsButNotTheCodeCallbacks) {
    ui::Button& b = makeButton(*canvas, "btn", {100, 100});
    int codeClicks = 0;
    b.onClick.addListener([&] { ++codeClicks; });
    b.onClick.calls = {call("PageSwitcher", "Next")};
    // The call's target lies outside the copied button, so the copy still calls the same
    // PageSwitcher and its press shows up in switcher->calls.
    SceneObject& copy = scene().instantiate(b.object(), canvas);
    auto* copied = copy.get<ui::Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->onClick.listenerCount(), 0u);
    copied->press();
    EXPECT_EQ(switcher->calls.size(), 1u);
    EXPECT_EQ(codeClicks, 0);
    // The listener still belongs to the original: codeClicks stays 0 after the copy's press and
    // becomes 1 here.
    b.press();
    EXPECT_EQ(codeClicks, 1);
}

TEST_F(ButtonCallTest, ListenersCanBeRemovedAlsoWhileTheEventRuns) {
    ui::Button& b = makeButton(*canvas, "btn", {100, 100});
    int first = 0, second = 0;
    // Declared before the first listener, which captures it by reference; the real id is filled in
    // below, before the first press reads it.
    int secondId = 0;
    b.onClick.addListener([&] {
        ++first;
        b.onClick.removeListener(secondId);
    });
    secondId = b.onClick.addListener([&] { ++second; });
    b.press();  // the second listener was present when the click started
    // The first press leaves both counters at 1. This one raises only the first to 2, and its
    // listener removes the same id again, which must do no harm.
    b.press();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    b.onClick.removeAllListeners();
    b.press();
    EXPECT_EQ(first, 2);
}

}  // namespace
}  // namespace tarmac::testing
