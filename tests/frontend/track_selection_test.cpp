// Leaving the track page: which car-page panels come back for each mode and player count,
// the second slot's label and arrows, and the extra-cars area.
#include "frontend/track_selection.hpp"

#include <gtest/gtest.h>

#include "frontend/car_selection.hpp"
#include "frontend/obj_ref_main_menu.hpp"
#include "race/inventory_car.hpp"
#include "race/settings_keys.hpp"
#include "support/world.hpp"

namespace tarmac::test {
namespace {

// A snapshot of the whole page, so that one comparison covers every panel. It is filled by
// position in shown() and in the case table; the seven flags share a type, so a change of their
// order here compiles without a word and must be made in both places.
struct Shown {
    bool j2, j3, j4, extraCars, secondRow, trialButton, arrows;
    std::string player2Label;
    bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print the panels by name. It has to stay in the namespace of Shown,
// where the test library's lookup finds it.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "J2 " << s.j2 << " J3 " << s.j3 << " J4 " << s.j4 << " extra " << s.extraCars << " row "
               << s.secondRow << " trial " << s.trialButton << " arrows " << s.arrows << " label " << s.player2Label;
}

class TrackPageBack : public World {
public:
    TrackPageBack() : World({.physics = false, .audio = false}) {
        references = &scene().create("ObjectsReference").add<objRef_MainMenu>();
        references->carSelection_J4Plus = &scene().create("carSelection_J4Plus");
        references->J4Plus_J2_Camera3D = &scene().create("J4Plus_J2_Camera3D");
        // The one panel that starts hidden: a case that expects it shown proves the call turned it
        // on, while the others start shown and prove they were turned off.
        references->carSelection_J4Plus->setActive(false);
        selection = &scene().create("TrackSelection").add<TrackSelection>();
        selection->J2 = &scene().create("J2");
        selection->J3 = &scene().create("J3");
        selection->J4 = &scene().create("J4");
        selection->button_Trial = &scene().create("btn_TimeTrial");
        selection->TextPlayer2 = &scene().create("TextPlayer2").add<ui::Text>();
        selection->TextPlayer2->text = "?";
        selection->Buttons_Choose_Car = &scene().create("Buttons_Choose_Car");
    }
    Shown shown() const {
        return {selection->J2->activeSelf(),
                selection->J3->activeSelf(),
                selection->J4->activeSelf(),
                references->carSelection_J4Plus->activeSelf(),
                references->J4Plus_J2_Camera3D->activeSelf(),
                selection->button_Trial->activeSelf(),
                selection->Buttons_Choose_Car->activeSelf(),
                selection->TextPlayer2->text};
    }
    // A Ref and not a plain pointer, because one test destroys the holder and then checks that
    // this reads as empty.
    Ref<objRef_MainMenu> references;
    TrackSelection* selection = nullptr;
};

struct BackCase {
    const char* mode;
    int players;
    bool moreThan4Cars;
    bool onlyP1andP2;
    Shown expected;
};

// The player count alone settles the last three panels: 1 gives the trial button, no arrows and
// "CPU"; 2 gives the arrows, no trial button and "P2"; 0 leaves them as they were. The mode and
// the two flags settle the rest: Arcade with more than 4 cars trades J2 to J4 for the extra area
// with 1 player but keeps J2 with 2, and an empty mode leaves J2 to J4 and the second row alone.
TEST(TrackSelectionBack, RestoresThePanelsOfTheModeAndPlayerCount) {
    // Before: every panel shown but the extra-cars area, and the label "?".
    const BackCase cases[] = {
        {"Arcade", 1, true, false, {false, false, false, true, true, true, false, "CPU"}},
        {"Arcade", 2, true, false, {true, false, false, true, false, false, true, "P2"}},
        {"Arcade", 1, false, false, {true, true, true, false, true, true, false, "CPU"}},
        {"Championship", 2, true, true, {true, false, false, false, false, false, true, "P2"}},
        {"TimeTrial", 1, true, false, {false, false, false, false, true, true, false, "CPU"}},
        {"TimeTrial", 2, true, false, {false, false, false, true, true, false, true, "P2"}},
        {"", 2, true, false, {true, true, true, true, true, false, true, "P2"}},
        {"Arcade", 0, true, false, {true, true, true, true, true, true, true, "?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.mode << "\" with " << c.players << " players, more than 4 cars "
                                        << c.moreThan4Cars << ", only P1 and P2 " << c.onlyP1andP2);
        // A new world for each case, since the call changes panels that the next case expects in
        // their starting state.
        TrackPageBack world;
        world.store().setString(keys::WhichGameMode, c.mode);
        world.store().setInt(keys::HowManyPlayers, c.players);
        world.references->showMoreThan4Cars = c.moreThan4Cars;
        world.references->showOnlyP1andP2 = c.onlyP1andP2;
        world.selection->BackFromTrackSelection();
        EXPECT_EQ(world.shown(), c.expected);
    }
}

TEST(TrackSelectionBack, RefillsTheCarDisplaysThatAreEmpty) {
    TrackPageBack world;
    // The template car and the inventory stay outside the scene and belong to this test. The
    // inventory item gets only a plain pointer to the car, so both must live until the call below
    // is over.
    auto templateCar = std::make_unique<SceneObject>("Car0");
    auto inventoryObject = std::make_unique<SceneObject>("InventoryCar");
    auto& inventory = inventoryObject->add<InventoryCar>();
    inventory.inventoryItem.push_back({{templateCar.get()}});
    auto& cars = world.scene().create("CheckCarSelection").add<CarSelection>();
    cars.inventoryItemCar = &inventory;
    cars.ListOfCars.push_back({0, &world.scene().create("Display_0")});
    world.selection->carSelection = &cars;
    world.store().setString(keys::WhichGameMode, keys::mode::Arcade);
    world.store().setInt(keys::HowManyPlayers, 1);
    world.selection->BackFromTrackSelection();
    // Exactly one child means the empty display was filled once; the check also guards front() on
    // the next line.
    ASSERT_EQ(cars.ListOfCars[0].pivotToSpawnCar->children().size(), 1u);
    EXPECT_EQ(cars.ListOfCars[0].pivotToSpawnCar->children().front()->name(), "Car0");
}

TEST(TrackSelectionMoreThan4Cars, ShowsTheExtraCarsAreaOnlyWhenMeantTo) {
    // The area shows when more is true and only is false; the other three combinations hide it.
    const std::tuple<bool, bool, bool> cases[] = {
        {true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& [more, only, shown] : cases) {
        TrackPageBack world;
        // Starts from the opposite of the expected state, so a call that does nothing fails in all
        // four cases.
        world.references->carSelection_J4Plus->setActive(!shown);
        world.references->showMoreThan4Cars = more;
        world.references->showOnlyP1andP2 = only;
        world.selection->KVR_ActivateMoreThan4Cars();
        EXPECT_EQ(world.references->carSelection_J4Plus->activeSelf(), shown) << more << " " << only;
    }
    TrackPageBack world;
    world.scene().find("ObjectsReference")->destroy();
    // Lets the removal finish, so that the call below meets a holder that is really gone.
    world.frames(1);
    world.selection->KVR_ActivateMoreThan4Cars();  // no reference holder: nothing happens
    EXPECT_FALSE(world.references);
}

}  // namespace
}  // namespace tarmac::test
