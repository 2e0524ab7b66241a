// The remapping screen on the shipped scenes: opened from the race's pause page (page 8) and
// from the menu's settings page (page 6), a key rebound there is the key the player's car
// uses: at once when the screen is left during a race, and in the next race from the menu.
#include "input/setup_inputs.hpp"
#include "platform/ui/button.hpp"
#include "race_kit/race_kit_world.hpp"

namespace tarmac::race_kit_test {
namespace {

// In a race the pages hang below `RaceKit`, while in the menu the canvas is at the root. The
// remapping screen also has a different page number in each.
constexpr std::string_view kPausePanel = "RaceKit/Canvas_MainMenu/Page0/Panel_Pause";
constexpr std::string_view kRaceRemap = "RaceKit/Canvas_MainMenu/Page8";
constexpr std::string_view kMenuRemap = "Canvas_MainMenu/Page6";

// The helpers use ASSERT, which on failure leaves only the helper; the test that called it carries
// on.
class RemapInRace : public ::testing::Test {
protected:
    RaceKitWorld world;

    // The frames after the tap let the game react to the key before the caller looks at the
    // result.
    void press(KeyCode key) {
        world.scripted().tap(key);
        world.frames(8);
    }
    void click(std::string_view button) {
        auto* b = world.component<ui::Button>(button);
        ASSERT_NE(b, nullptr) << button;
        b->press();
        world.frames(2);
    }
    // Selects a row of the screen at `page`, starts its capture and presses `key`.
    void rebind(std::string_view page, const std::string& row, KeyCode key) {
        // Cuts the action out of the button's name: "Btn_Acceleration_J1" has 19 characters, so 12
        // are taken from index 4, giving "Row_Acceleration_J1" as the parent. The name must
        // therefore have the form Btn_..._J1.
        SceneObject* target = world.at(std::string(page) + "/Row_" + row.substr(4, row.size() - 7) + "_J1/" + row);
        ASSERT_NE(target, nullptr) << row;
        ASSERT_TRUE(target->activeInHierarchy());
        // Return acts on the selected object, so the row has to be selected first.
        world.events()->SetSelectedGameObject(target);
        press(KeyCode::Return);
        // Proves that the capture is waiting before the new key is sent.
        ASSERT_EQ(target->findChild("txt")->get<ui::Text>()->text, "press key");
        press(key);
    }
    // Looked up afresh on each call, so it gives the current manager's first car even after
    // another scene was loaded.
    CarController& playerCar() const { return *world.manager()->list_Cars.at(0).get(); }
};

TEST_F(RemapInRace, AKeyReboundFromThePausePageDrivesTheCarAsSoonAsTheScreenIsLeft) {
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(2);
    world.countdownUntilStart();
    // Fixes the starting key, so the later change to W can only come from the rebinding.
    ASSERT_EQ(playerCar().key_Up, KeyCode::UpArrow);

    press(KeyCode::P);
    ASSERT_EQ(world.currentPage(), 0);
    click(std::string(kPausePanel) + "/btn_Controls");
    EXPECT_EQ(world.currentPage(), 8);
    EXPECT_EQ(world.selectedName(), "Btn_Choose_Controller_J1");

    rebind(kRaceRemap, "Btn_Acceleration_J1", KeyCode::W);
    // The choice is stored at once, while the car keeps its old key until the screen is left.
    EXPECT_EQ(world.store().getString("PP_1_Desktop_Acceleration"), "W");
    EXPECT_EQ(playerCar().key_Up, KeyCode::UpArrow) << "read again only when the screen is left";

    click(std::string(kRaceRemap) + "/btn_Back");
    EXPECT_EQ(world.currentPage(), 0);
    EXPECT_EQ(world.selectedName(), "btn_Resume");
    EXPECT_EQ(playerCar().key_Up, KeyCode::W);
    EXPECT_TRUE(world.manager()->b_Pause) << "back on the pause page, still paused";
    EXPECT_EQ(world.errors(), "");
}

TEST_F(RemapInRace, AKeyReboundInTheMenuIsTheKeyOfTheNextRacesCar) {
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(2);
    auto* pages = world.component<Menu_Manager>("Canvas_MainMenu");
    ASSERT_NE(pages, nullptr);
    pages->GoToOtherPageWithHisNumber(5);
    world.frames(2);
    click("Canvas_MainMenu/Page5/btn_Controls");
    ASSERT_EQ(pages->CurrentPage, 6);
    // Selection goes through the menu scene's own EventSystem here, where `rebind` uses
    // `world.events()`, so the capture steps are written out.
    auto* events = world.component<ui::EventSystem>("EventSystem");
    ASSERT_NE(events, nullptr) << "the menu has its selection service";

    SceneObject* row = world.at(std::string(kMenuRemap) + "/Row_Left_J1/Btn_Left_J1");
    ASSERT_NE(row, nullptr);
    events->SetSelectedGameObject(row);
    press(KeyCode::Return);
    press(KeyCode::A);
    EXPECT_EQ(world.store().getString("PP_1_Desktop_Left"), "A");
    click(std::string(kMenuRemap) + "/btn_Back");
    EXPECT_EQ(pages->CurrentPage, 5);

    // The race is loaded in the same world, so the store written in the menu is still there.
    // `pages`, `events` and `row` belong to the menu scene and are not used from here on.
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(2);
    EXPECT_EQ(playerCar().key_Left, KeyCode::A);
    // The untouched action keeps its key, so rebinding one does not disturb the other.
    EXPECT_EQ(playerCar().key_Right, KeyCode::RightArrow);
}

}  // namespace
}  // namespace tarmac::race_kit_test
