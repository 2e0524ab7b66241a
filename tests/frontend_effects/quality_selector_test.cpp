// The display-settings page on a display that only remembers: the quality checkmarks, the
// resolution read-out, stepping through the resolution list (skipping entries that share a
// width or a height, wrapping at both ends, never looping for ever), and validation.
#include "frontend/quality_selector.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/register_menu_effect_components.hpp"
#include "platform/core/core.hpp"
#include "platform/data/scene_reader.hpp"
#include "platform/render/display.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_components.hpp"

#include <nlohmann/json.hpp>

namespace tarmac::test {
namespace {

using render::Resolution;

// The null display, also remembering how the last quality change was asked for.
class WatchedDisplay final : public render::Display {
public:
    WatchedDisplay(std::vector<Resolution> list, Resolution current) : inner_(std::move(list), current) {}

    std::vector<Resolution> resolutions() const override { return inner_.resolutions(); }
    Resolution currentResolution() const override { return inner_.currentResolution(); }
    // Counts the request before passing it on, so a switch the inner display refuses is counted as
    // well.
    bool setResolution(int width, int height, bool fullScreen) override {
        ++switches;
        return inner_.setResolution(width, height, fullScreen);
    }
    bool fullScreen() const override { return inner_.fullScreen(); }
    void setFullScreen(bool on) override { inner_.setFullScreen(on); }
    std::vector<std::string> qualityLevelNames() const override { return inner_.qualityLevelNames(); }
    int qualityLevel() const override { return inner_.qualityLevel(); }
    void setQualityLevel(int level, bool applyExpensiveChanges) override {
        expensiveChanges = applyExpensiveChanges;
        inner_.setQualityLevel(level, applyExpensiveChanges);
    }

    // Starts false, so a true value proves that a quality change came through with the flag set.
    bool expensiveChanges = false;
    int switches = 0;

private:
    render::NullDisplay inner_;
};

// Entries 3 and 4 share the width 1280, which is the pair the stepping tests have to jump over.
const std::vector<Resolution> kDesktop{{640, 480}, {800, 600}, {1024, 768}, {1280, 720},
                                        {1280, 800}, {1600, 900}, {1920, 1080}};

// Fixture for the settings page. The pointers are not owners: the engine keeps the display and the
// scene keeps the page. They stay null until page() has run.
class DisplaySettings : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 5, .logToStderr = false}};
    WatchedDisplay* display = nullptr;
    QualitySelector* selector = nullptr;
    ui::Text* label = nullptr;
    std::vector<SceneObject*> checkmarks;

    // The page: a resolution label and one checkmark per quality level, all shown at first.
    QualitySelector& page(std::vector<Resolution> list, Resolution current, bool withLabel = true) {
        // The display goes in before the page is adopted, because the selector reads the current
        // size and quality as it is created. The cast holds because the service just provided is
        // the WatchedDisplay made here.
        display = &static_cast<WatchedDisplay&>(
            engine.provide<render::Display>(std::make_unique<WatchedDisplay>(std::move(list), current)));
        // Assembled outside the scene so that the label and the checkmark list are filled in
        // before the selector's creation step uses them.
        auto root = std::make_unique<SceneObject>("Page_DisplaySettings");
        auto& q = root->add<QualitySelector>();
        if (withLabel) q.txt_Resolution = &root->addChild("Txt_Resolution").add<ui::Text>();
        // The order matters: a checkmark's place in the list is the quality level it stands for.
        for (const char* name : {"Check_Low", "Check_Medium", "Check_High"}) {
            SceneObject& mark = root->addChild(name);
            q.l_QualityCheckmarks.emplace_back(&mark);
            q.l_QualityButtons.emplace_back(&root->addChild(std::string("Btn_") + name).add<ui::Button>());
        }
        SceneObject& live = engine.scene().adopt(std::move(root));
        // Looked up again on the adopted page, and the label and marks are then read back through
        // the selector's own references.
        selector = live.get<QualitySelector>();
        label = selector->txt_Resolution.get();
        checkmarks.clear();
        for (const auto& mark : selector->l_QualityCheckmarks) checkmarks.push_back(mark.get());
        return *selector;
    }
    std::vector<bool> shownMarks() const {
        std::vector<bool> out;
        // Reads the object's own flag, which is the one the selector switches, whatever the state
        // of its parents.
        for (const SceneObject* m : checkmarks) out.push_back(m->activeSelf());
        return out;
    }
    std::string offered() const {
        const auto list = display->resolutions();
        // at() throws on an index outside the list, so this helper cannot be used with an empty
        // list; that test checks the index itself.
        const auto& r = list.at(static_cast<std::size_t>(selector->currentResolution));
        return std::to_string(r.width) + "x" + std::to_string(r.height);
    }
};

TEST_F(DisplaySettings, OnCreationShowsTheCurrentSizeFindsItAndMarksTheCurrentQuality) {
    page(kDesktop, {1280, 800});
    EXPECT_EQ(label->text, "1280x800");
    // Entry 3 has the same width, so finding 4 shows that both width and height are matched.
    EXPECT_EQ(selector->currentResolution, 4);
    // All three marks were active when the page was built and no frame has run, so the creation
    // step itself has hidden two of them.
    EXPECT_EQ(shownMarks(), (std::vector<bool>{false, false, true})) << "the null display starts on High";
}

TEST_F(DisplaySettings, ASizeMissingFromTheListStillShowsAndOffersTheFirstEntry) {
    page(kDesktop, {1000, 700});
    EXPECT_EQ(label->text, "1000x700");
    // The label tells the size really in use while the index falls back to 0, so the two disagree
    // until the first step.
    EXPECT_EQ(selector->currentResolution, 0);
}

struct QualityCase {
    // The level passed to the selector, which may lie out of range; the next field is the one the
    // display ends up with.
    int asked;
    int level;
    std::vector<bool> marks;
};

class DisplaySettingsQuality : public DisplaySettings, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(DisplaySettingsQuality, ChoosingAppliesTheLevelWithItsCostlyChangesAndMovesTheCheckmark) {
    page(kDesktop, {1280, 720});
    selector->ChooseQualitySettings(GetParam().asked);
    EXPECT_EQ(display->qualityLevel(), GetParam().level);
    EXPECT_TRUE(display->expensiveChanges);
    // The marks follow the level the display reports, not the one asked for: asking for 9 leaves
    // the display on 2 and lights the third mark.
    EXPECT_EQ(shownMarks(), GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(Levels, DisplaySettingsQuality,
                         ::testing::Values(QualityCase{0, 0, {true, false, false}}, QualityCase{1, 1, {false, true, false}},
                                           QualityCase{2, 2, {false, false, true}},
                                           QualityCase{9, 2, {false, false, true}},  // clamped by the display
                                           QualityCase{-4, 0, {true, false, false}}),
                         [](const auto& info) {
                             // A minus sign is not allowed in a test name, so -4 becomes
                             // AskedMinus4.
                             const int asked = info.param.asked;
                             return std::string(asked < 0 ? "AskedMinus" : "Asked") + std::to_string(asked < 0 ? -asked : asked);
                         });

TEST_F(DisplaySettings, AMissingCheckmarkIsSkipped) {
    page(kDesktop, {1280, 720});
    checkmarks[1]->destroy();
    // The frame lets the destruction take effect, so the selector's reference is empty. The raw
    // pointer checkmarks[1] must not be used after this.
    engine.frame();
    selector->ChooseQualitySettings(0);
    EXPECT_TRUE(checkmarks[0]->activeSelf());
    // The mark behind the gap was the one showing, so its being hidden proves that the loop
    // carries on past the missing one.
    EXPECT_FALSE(checkmarks[2]->activeSelf());
}

struct StepCase {
    const char* name;
    std::vector<Resolution> list;
    Resolution current;
    // Steps in the order they are pressed: 1 for forward, -1 for back.
    std::vector<int> presses;
    std::string expected;
};

class DisplaySettingsStep : public DisplaySettings, public ::testing::WithParamInterface<StepCase> {};

TEST_P(DisplaySettingsStep, OffersTheNextEntryDifferingInBothSizes) {
    const StepCase& c = GetParam();
    page(c.list, c.current);
    for (int press : c.presses) selector->ChooseResolution(press);
    EXPECT_EQ(offered(), c.expected);
    EXPECT_EQ(label->text, c.expected) << "the label shows the entry on offer";
    EXPECT_EQ(display->currentResolution().width, c.current.width) << "nothing changes before validation";
    // Stepping moves the offer and the label; the display gets no request until
    // ValidateResolution.
    EXPECT_EQ(display->switches, 0);
}

const std::vector<Resolution> kThree{{1280, 720}, {1280, 800}, {1920, 1080}};

// Each skip is judged against the entry the step started from. From 1280x800, entry 4, a step back
// passes entry 3 for its equal width and stops at entry 2. AroundTheWholeList visits entries 6, 5,
// 6, 0 and 1, crossing the end of the list in both directions.
INSTANTIATE_TEST_SUITE_P(
    Lists, DisplaySettingsStep,
    ::testing::Values(
        StepCase{"SkipsTheSameWidth", kThree, {1280, 720}, {1}, "1920x1080"},
        StepCase{"BackFromEntryZeroWrapsToTheLast", kThree, {1280, 720}, {-1}, "1920x1080"},
        StepCase{"PastTheEndWrapsToTheFirst", kThree, {1920, 1080}, {1}, "1280x720"},
        StepCase{"BackSkipsTheSameWidth", kDesktop, {1280, 800}, {-1}, "1024x768"},
        StepCase{"ForwardFromSevenTwenty", kDesktop, {1280, 720}, {1}, "1600x900"},
        StepCase{"ThereAndBackAgain", kDesktop, {800, 600}, {1, -1}, "800x600"},
        StepCase{"AroundTheWholeList", kDesktop, {640, 480}, {-1, -1, 1, 1, 1}, "800x600"},
        StepCase{"SameHeightIsSkippedToo", {{1024, 768}, {1366, 768}, {1600, 900}}, {1024, 768}, {1}, "1600x900"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoWayOutCase {
    const char* name;
    std::vector<Resolution> list;
    Resolution current;
};

class DisplaySettingsNoWayOut : public DisplaySettings, public ::testing::WithParamInterface<NoWayOutCase> {};

TEST_P(DisplaySettingsNoWayOut, AListWithNothingDifferentEndsAfterOnePassOnTheStartingEntry) {
    const NoWayOutCase& c = GetParam();
    page(c.list, c.current);
    // Not 0 in every case: with AllOneWidth the page starts on entry 1, so falling back to the
    // first entry would be noticed.
    const int start = selector->currentResolution;
    for (int press : {1, -1}) {
        selector->ChooseResolution(press);
        EXPECT_EQ(selector->currentResolution, start);
        EXPECT_EQ(label->text, std::to_string(c.current.width) + "x" + std::to_string(c.current.height));
    }
}

// In the last list neither other entry will do: 1280x1024 shares the width of 1280x720 and
// 1600x720 shares its height. One match is enough to skip an entry, so the search comes back to
// its start.
INSTANTIATE_TEST_SUITE_P(Lists, DisplaySettingsNoWayOut,
                         ::testing::Values(NoWayOutCase{"SingleSize", {{1920, 1080}}, {1920, 1080}},
                                           NoWayOutCase{"AllOneWidth", {{1280, 720}, {1280, 800}, {1280, 1024}}, {1280, 800}},
                                           NoWayOutCase{"SharingOneOrTheOther",
                                                        {{1280, 720}, {1280, 1024}, {1600, 720}}, {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplaySettings, StepRemembersTheSizeItStartedFrom) {
    page(kDesktop, {1280, 720});
    selector->ChooseResolution(1);
    // The offer is now 1600x900, while these two fields keep the size that was on offer before the
    // press.
    EXPECT_EQ(selector->LastWidthResolution, 1280);
    EXPECT_EQ(selector->LastHeightResolution, 720);
}

TEST_F(DisplaySettings, AZeroStepChangesNothing) {
    page(kDesktop, {1280, 720});
    selector->ChooseResolution(0);
    EXPECT_EQ(offered(), "1280x720");
    // Still the initial 0: a step of zero returns before the starting size is recorded.
    EXPECT_EQ(selector->LastWidthResolution, 0);
}

TEST_F(DisplaySettings, AnEmptyListOffersNothingToSwitchTo) {
    page({}, {800, 600});
    selector->ChooseResolution(1);
    selector->ValidateResolution();
    EXPECT_EQ(selector->currentResolution, 0);
    // The text comes from the display's current size and not from the list, so it is there even
    // when the list is empty.
    EXPECT_EQ(label->text, "800x600");
    EXPECT_EQ(display->switches, 0);
}

TEST_F(DisplaySettings, ValidationSwitchesToTheEntryOnOfferFullScreen) {
    page(kDesktop, {1280, 720});
    // The first press goes from 1280x720 past 1280x800 to 1600x900, the second to 1920x1080.
    selector->ChooseResolution(1);
    selector->ChooseResolution(1);
    selector->ValidateResolution();
    EXPECT_EQ(display->currentResolution(), (Resolution{1920, 1080}));
    EXPECT_TRUE(display->fullScreen());
    // Two presses and one validation make a single switch, so the size passed on the way was never
    // applied.
    EXPECT_EQ(display->switches, 1);
}

TEST_F(DisplaySettings, WithoutALabelStepsStillMove) {
    // Leaves txt_Resolution empty, so the selector has to move its index without anything to write
    // to.
    page(kThree, {1280, 720}, false);
    selector->ChooseResolution(1);
    EXPECT_EQ(offered(), "1920x1080");
}

TEST_F(DisplaySettings, WithoutADisplayTheOperationsDoNothingAndSayWhy) {
    // Does not use page(), so no display is provided, and the selector must cope with that on
    // creation as well as in the three calls.
    auto& q = engine.scene().create("Page").add<QualitySelector>();
    q.ChooseQualitySettings(1);
    q.ChooseResolution(1);
    q.ValidateResolution();
    EXPECT_EQ(q.currentResolution, 0);
    EXPECT_TRUE(engine.log().contains("QualitySelector"));
}

// The page as a scene file builds it, its buttons calling the operations by name.
TEST_F(DisplaySettings, APageFromSceneDataWorksThroughItsNamedOperations) {
    engine.provide<render::Display>(std::make_unique<WatchedDisplay>(kThree, Resolution{1280, 720}));
    // The reader creates components by their type name, so it needs both sets: Text from the
    // interface and the rest from the menu effects.
    ComponentRegistry registry;
    ui::registerUiComponents(registry);
    registerMenuEffectComponents(registry);
    for (const char* name : {"objGrow", "objTranslate", "SimpleRotation", "SimpleScale", "SelectASprite", "QualitySelector"})
        EXPECT_NE(registry.find(name), nullptr) << name;

    // References are paths from the root object, and they name children that appear later in the
    // same document. The logo's curve is flat at 1, so its pulse leaves the size alone while the
    // spin can be measured.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"name": "Page", "components": [{"type": "QualitySelector", "fields": {
            "txt_Resolution": {"ref": "Page/Txt_Resolution"},
            "l_QualityCheckmarks": [{"ref": "Page/Low"}, {"ref": "Page/Medium"}, {"ref": "Page/High"}]}}],
         "children": [
            {"name": "Txt_Resolution", "components": [{"type": "Text"}]},
            {"name": "Low"}, {"name": "Medium"}, {"name": "High"}]},
        {"name": "Logo", "components": [{"type": "objGrow", "fields": {"speed": 1,
            "curve": {"keys": [[0, 1], [1, 1]]}}}, {"type": "SimpleRotation", "fields": {"speed": 90}}]}]})");
    std::vector<std::unique_ptr<SceneObject>> roots;
    const auto result = SceneReader(engine.log(), registry, nullptr, nullptr).readScene(document, "page.json", roots);
    // Stops the test here on failure, since the code below takes the two roots by index.
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.errors, 0);
    ASSERT_EQ(roots.size(), 2u);
    // Adoption moves the object into the scene and runs its creation step, for which the display
    // provided above must already be there.
    SceneObject& pageObject = engine.scene().adopt(std::move(roots[0]));
    engine.scene().adopt(std::move(roots[1]));

    auto* q = pageObject.get<QualitySelector>();
    ASSERT_NE(q, nullptr);
    const ComponentType& type = q->type();
    // Calls an operation as a button's event would: found by name in the type's table and given
    // its number through MethodArg. A failed assertion leaves just this lambda.
    auto call = [&](std::string_view name, int arg) {
        const Method* m = type.findMethod(name);
        ASSERT_NE(m, nullptr) << name;
        MethodArg a;
        a.i = arg;
        m->invoke(type.self(*q), a);
    };
    call("ChooseQualitySettings", 1);
    EXPECT_TRUE(pageObject.findChild("Medium")->activeSelf());
    EXPECT_FALSE(pageObject.findChild("High")->activeSelf());
    // Steps from 1280x720 over 1280x800, which shares its width, to 1920x1080.
    call("ChooseResolution", 1);
    EXPECT_EQ(pageObject.findChild("Txt_Resolution")->get<ui::Text>()->text, "1920x1080");
    // The operation takes no argument; the 0 is there because the helper needs a number to pass.
    call("ValidateResolution", 0);
    EXPECT_EQ(engine.service<render::Display>()->currentResolution(), (Resolution{1920, 1080}));

    engine.runFrames(50);  // 1 s
    const auto logo = engine.scene().find("Logo");
    ASSERT_TRUE(logo);
    // 50 frames of 0.02 s at the 90 degrees per second given in the scene data, which shows that
    // the field from the file replaced the default of 10.
    EXPECT_NEAR(logo->transform().eulerAngles().y, 90, 1e-2f);
}

}  // namespace
}  // namespace tarmac::test
