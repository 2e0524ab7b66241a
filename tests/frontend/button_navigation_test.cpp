// Changing one navigation neighbour of a button.
#include <gtest/gtest.h>

#include "frontend/kvr_change_button_navigation.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"

namespace tarmac::testing {
namespace {

using ui::Button;

// Gives each test a button, one neighbour per direction and a replacement, then calls
// KVR_NewButtonNavigation and reads the four links and the mode back from the button. Neighbours
// are told apart by object name, so the names passed to make() must stay distinct and match the
// expected texts.
class ButtonNavigationTest : public ::testing::Test {
protected:
    Button& make(const std::string& name) { return engine.scene().create(name).add<Button>(); }

    // Must stay above the buttons: members are initialised in declaration order, and make()
    // creates each object in this engine's scene.
    Engine engine{EngineOptions{.fixedFrameDuration = 1.0 / 60.0, .seed = 1, .logToStderr = false}};
    Button& btn = make("btn_BackSelectMode");
    Button& up = make("Up");
    Button& down = make("Down");
    Button& left = make("Left");
    Button& right = make("Right");
    Button& replacement = make("btn_ValidateChampionship");
    KVR_ChangeButtonNavigation change;
};

TEST_F(ButtonNavigationTest, OnlyTheNamedNeighbourChanges) {
    struct Case {
        const char* direction;
        const char* expectUp;
        const char* expectDown;
        const char* expectLeft;
        const char* expectRight;
    };
    const char* r = "btn_ValidateChampionship";
    const Case cases[] = {
        {"Down", "Up", r, "Left", "Right"},      {"Up", r, "Down", "Left", "Right"},
        {"Left", "Up", "Down", r, "Right"},      {"Right", "Up", "Down", "Left", r},
        {"down", "Up", "Down", "Left", "Right"},  // other texts change nothing
        {"", "Up", "Down", "Left", "Right"},
    };
    // An empty link reads as an empty text, so a wrongly cleared neighbour shows up as a mismatch
    // instead of a null dereference.
    const auto name = [](const Ref<ui::Selectable>& s) { return s ? s->object().name() : std::string(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // All cases share btn, so every link is set again; otherwise the replacement put in Down
        // by the first case would still be there in the second.
        btn.navigation.mode = ui::NavigationMode::Explicit;
        btn.navigation.selectOnUp = &up;
        btn.navigation.selectOnDown = &down;
        btn.navigation.selectOnLeft = &left;
        btn.navigation.selectOnRight = &right;
        change.KVR_NewButtonNavigation(&btn, &replacement, c.direction);
        EXPECT_EQ(btn.navigation.mode, ui::NavigationMode::Explicit);
        EXPECT_EQ(name(btn.navigation.selectOnUp), c.expectUp);
        EXPECT_EQ(name(btn.navigation.selectOnDown), c.expectDown);
        EXPECT_EQ(name(btn.navigation.selectOnLeft), c.expectLeft);
        EXPECT_EQ(name(btn.navigation.selectOnRight), c.expectRight);
    }
}

TEST_F(ButtonNavigationTest, TheModeIsKeptAndMissingButtonsAreHandled) {
    btn.navigation.mode = ui::NavigationMode::Automatic;
    change.KVR_NewButtonNavigation(&btn, &replacement, "Down");
    // The link is written although the mode is not Explicit.
    EXPECT_EQ(btn.navigation.mode, ui::NavigationMode::Automatic);
    EXPECT_EQ(btn.navigation.selectOnDown.get(), &replacement);
    change.KVR_NewButtonNavigation(&btn, nullptr, "Down");  // clears the neighbour
    EXPECT_FALSE(btn.navigation.selectOnDown);
    // Has no expectation after it: the call passes by returning.
    change.KVR_NewButtonNavigation(nullptr, &replacement, "Down");  // nothing to change
}

}  // namespace
}  // namespace tarmac::testing
