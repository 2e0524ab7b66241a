// Car selection on the car page: stepping through a slot's list, browsing with keys, pad
// buttons and a pad stick (one step per push), what the page shows when it opens (stored
// choices, random CPU cars), and what happens with a car list or display point missing.
#include "frontend/car_selection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "input/default_bindings.hpp"
#include "race/inventory_car.hpp"
#include "race/settings_keys.hpp"
#include "support/world.hpp"

namespace tarmac::test {
namespace {

// A menu scene with a car page: four slots, each with a display point, and a car list of
// `carsPerSlot` stand-in templates named Car0, Car1, ... per slot.
class CarPage : public World {
public:
    // Every slot's list points at the same templates, so Car2 in slot 0 and Car2 in slot 3 come
    // from one object. The constructor runs no frame: a test first writes the store or removes
    // parts, then calls frames(1) to start the scene.
    explicit CarPage(int carsPerSlot = 5, std::uint64_t seed = 1, int slots = 4)
        : World({.seed = seed, .physics = false, .audio = false}) {
        for (int c = 0; c < carsPerSlot; ++c) {
            // The templates are built outside the scene and owned by `cars`; the lists only refer
            // to them. A car seen under a display was therefore put there by the selection code.
            auto car = std::make_unique<SceneObject>("Car" + std::to_string(c));
            car->addChild("Body");
            cars.push_back(std::move(car));
        }
        inventory = &inventoryObject->add<InventoryCar>();
        for (int s = 0; s < slots; ++s) {
            ItemCar list;
            for (auto& car : cars) list.Cars.emplace_back(car.get());
            inventory->inventoryItem.push_back(list);
        }
        // The factory bindings go in first, so that a test's own setString on a binding key
        // replaces the default instead of being overwritten by it.
        writeFactoryBindings(store());
        makeEventSystem();
        page = &scene().create("Page3");
        SceneObject& holder = scene().create("CheckCarSelection");
        selection = &holder.add<CarSelection>();
        selection->parentMenu = page;
        selection->inventoryItemCar = inventory;
        for (int s = 0; s < slots; ++s) {
            SceneObject& display = scene().create("Display_" + std::to_string(s));
            display.transform().setPosition({static_cast<float>(s) * 2.0f, 0, 0});
            selection->ListOfCars.push_back({0, &display});
        }
    }

    void players(int n) { store().setInt(keys::HowManyPlayers, n); }
    int current(int slot) const { return selection->ListOfCars[static_cast<std::size_t>(slot)].currentCarSelection; }
    int stored(int slot) const { return store().getInt(keys::carLastSelection(slot)); }
    // The car standing on a slot's display point ("" when none).
    std::string shown(int slot) const {
        // Cars already marked for destruction are skipped, and several remaining ones are joined
        // with "+". A display holding two cars reads "Car1+Car2", so a comparison with a single
        // name also proves that no second car was left standing.
        const SceneObject* display = selection->ListOfCars[static_cast<std::size_t>(slot)].pivotToSpawnCar.get();
        if (!display) return "";
        std::string name;
        for (const auto& child : display->children())
            if (!child->destroyPending()) name += (name.empty() ? "" : "+") + child->name();
        return name;
    }
    // The index in memory, the stored index and the car on display must all agree. This needs a
    // slot with a display point and an index inside the list.
    void expectShowsChoice(int slot, int index) const {
        EXPECT_EQ(current(slot), index) << "slot " << slot;
        EXPECT_EQ(stored(slot), index) << "slot " << slot;
        EXPECT_EQ(shown(slot), "Car" + std::to_string(index)) << "slot " << slot;
    }

    // Declared before inventoryObject, so it is destroyed after it: the templates outlive the
    // lists that point to them.
    std::vector<std::unique_ptr<SceneObject>> cars;
    std::unique_ptr<SceneObject> inventoryObject = std::make_unique<SceneObject>("InventoryCar");
    InventoryCar* inventory = nullptr;
    SceneObject* page = nullptr;
    CarSelection* selection = nullptr;
};

struct StepCase {
    int cars;
    int from;
    bool forward;
    int expected;
};

TEST(CarSelectionStep, WrapsRoundTheSlotsList) {
    // With five cars, next from 4 gives 0 and last from 0 gives 4. A list of one car stays at 0 in
    // both directions.
    const StepCase cases[] = {
        {5, 4, true, 0}, {5, 0, false, 4}, {5, 2, true, 3}, {5, 2, false, 1}, {1, 0, true, 0}, {1, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cars << " cars, from " << c.from << (c.forward ? " next" : " last"));
        CarPage world(c.cars);
        world.frames(1);
        // Only the index is set here; the store and the display still hold what the first frame
        // left. The step has to bring all three into line.
        world.selection->ListOfCars[1].currentCarSelection = c.from;
        if (c.forward)
            world.selection->NextCar(1);
        else
            world.selection->lastCar(1);
        // Checked before another frame runs, so the step must update the index, the store and the
        // display at once. The frame after it lets pending destruction finish, and the display
        // must still hold just the new car.
        world.expectShowsChoice(1, c.expected);
        world.frames(1);
        EXPECT_EQ(world.shown(1), "Car" + std::to_string(c.expected)) << "the old car is gone";
    }
}

struct BrowseCase {
    const char* what;
    int players;
    std::vector<std::string> keys;  // pressed in the same frame
    int slot0;                      // expected choices after, from 2 and 2
    int slot1;
    std::vector<std::pair<int, std::string>> rebinds{};  // player 1 Desktop Left / Right
};

TEST(CarSelectionBrowse, KeysAndPadButtonsOfEachPlayer) {
    // Both slots start at 2, so 1 means a step left, 3 a step right and 2 no step. The row with
    // "B" and "RightArrow" pins down that a single key counts per frame: both slots stay at 2
    // although a browse key was pressed too.
    const BrowseCase cases[] = {
        {"player 1's left key", 1, {"LeftArrow"}, 1, 2},
        {"player 1's right key", 1, {"RightArrow"}, 3, 2},
        {"player 2's keys in a two-player game", 2, {"S"}, 2, 1},
        {"player 2's right key", 2, {"F"}, 2, 3},
        {"player 2's keys in a one-player game", 1, {"S"}, 2, 2},
        {"player 1's rebound key", 1, {"A"}, 1, 2, {{0, "A"}}},
        {"the arrows still browse for player 1 after a rebind", 1, {"LeftArrow"}, 1, 2, {{0, "A"}}},
        {"player 1's pad button", 1, {"Joystick1Button4"}, 1, 2, {{2, "Joystick1Button4"}}},
        {"player 2's pad button", 2, {"Joystick2Button5"}, 2, 3, {{3, "Joystick2Button5"}}},
        {"an unrelated key first in key order hides the browse key", 1, {"B", "RightArrow"}, 2, 2},
        {"an unrelated key", 1, {"Q"}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CarPage world;
        world.players(c.players);
        for (const auto& [which, key] : c.rebinds) {
            // `which` packs player, device and action into one number: 0 is player 1's Desktop
            // Left, 2 his pad Left, 3 player 2's pad Right, and other values fall through to
            // player 1's Desktop Right. So {3, "Joystick2Button5"} rebinds player 2's pad Right.
            const int player = which == 3 ? 2 : 1;
            const auto device = which >= 2 ? keys::device::Pad : keys::device::Desktop;
            const auto action = which == 0 || which == 2 ? keys::action::Left : keys::action::Right;
            world.store().setString(keys::binding(player, device, action), key);
        }
        world.frames(1);
        // Index 2 lies in the middle of the five cars, so one step either way cannot wrap and the
        // direction shows in the result.
        world.selection->ListOfCars[0].currentCarSelection = 2;
        world.selection->ListOfCars[1].currentCarSelection = 2;
        // All keys are tapped before the single frame that follows, so they arrive together; a
        // frame between them would let each one browse by itself.
        for (const auto& key : c.keys) world.scripted().tap(key);
        world.frames(1);
        EXPECT_EQ(world.current(0), c.slot0);
        EXPECT_EQ(world.current(1), c.slot1);
    }
}

TEST(CarSelectionBrowse, NothingWhileThePageIsHidden) {
    CarPage world;
    world.players(1);
    world.frames(1);
    // The page is hidden only after the first frame, so the selection has started normally and the
    // hidden page alone accounts for the ignored key. The missing store key at the end shows that
    // neither the start nor the key wrote a choice.
    world.page->setActive(false);
    world.scripted().tap("RightArrow");
    world.frames(1);
    EXPECT_EQ(world.current(0), 0);
    EXPECT_FALSE(world.store().hasKey(keys::carLastSelection(0)));
}

// Stick positions frame by frame on one pad, and the choice of its slot after each frame.
struct StickCase {
    const char* what;
    int pad;      // 1 or 2
    int players;  // "HowManyPlayers"
    std::vector<float> stick;
    std::vector<int> choices;
};

TEST(CarSelectionBrowse, APadStickStepsOncePerPush) {
    // A step needs a deflection beyond 0.5, and the stick must come back within that before it can
    // step again. In {1, 0.3, 0.8, 0} the 1 steps to car 1, 0.3 releases, 0.8 steps to car 2 and 0
    // releases, giving 1, 1, 2, 2. Exactly 0.5 does not step.
    const StickCase cases[] = {
        {"held right: one step", 1, 1, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"back within half-way, then pushed again", 1, 1, {1, 0.3f, 0.8f, 0}, {1, 1, 2, 2}},
        {"pushed left wraps to the last car", 1, 1, {-1, -1}, {4, 4}},
        {"not past half-way", 1, 1, {0.5f, 0.45f}, {0, 0}},
        {"player 2's stick browses his slot", 2, 2, {1, 0, 1}, {1, 1, 2}},
        {"player 2's stick does nothing in a one-player game", 2, 1, {1, 0, 1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CarPage world;
        world.players(c.players);
        // Player 2's stick is pad 2, which exists only once two pads are connected.
        for (int p = 1; p <= c.pad; ++p) world.scripted().connectPad();
        world.frames(1);
        for (std::size_t f = 0; f < c.stick.size(); ++f) {
            world.scripted().setAxis(c.pad, 1, c.stick[f]);
            world.frames(1);
            // Pad 1 drives slot 0 and pad 2 slot 1, hence the pad number less one. The check runs
            // after each frame, so a second step from a held stick shows in the frame where it
            // happens.
            EXPECT_EQ(world.current(c.pad - 1), c.choices[f]) << "frame " << f;
        }
    }
}

TEST(CarSelectionBrowse, APadConnectedAfterTheFirstFrameGetsItsOwnLatch) {
    CarPage world;
    world.players(1);
    world.frames(2);
    // Without pads there is no latch yet. The pad connected next has to get one while the scene is
    // running, and its stick is already pushed in the first frame that sees it.
    ASSERT_TRUE(world.selection->l_gamepadActivateJoystick.empty());
    world.scripted().connectPad();
    world.scripted().setAxis(1, 1, 1);
    world.frames(4);
    EXPECT_EQ(world.current(0), 1) << "a held stick steps once";
    EXPECT_EQ(world.selection->l_gamepadActivateJoystick.size(), 1u);
    // One centred frame releases the latch; without it the second push would count as the first
    // one still held.
    world.scripted().setAxis(1, 1, 0);
    world.frames(1);
    world.scripted().setAxis(1, 1, 1);
    world.frames(1);
    EXPECT_EQ(world.current(0), 2);
}

struct OpenCase {
    const char* what;
    int players;
    std::optional<int> storedPlayer1;
    std::optional<int> storedPlayer2;
    int slot0;
    int slot1;  // -1: a random CPU car
};

TEST(CarSelectionOpen, PlayersTakeTheirStoredChoices) {
    // The lists hold five cars, so 0 to 4 are valid: a stored 4 is kept, while 5, 7 and -1 become
    // 0. In a one-player game slot 1 is a CPU slot, so player 2's stored 2 is not expected to
    // appear there.
    const OpenCase cases[] = {
        {"a fresh store", 1, std::nullopt, std::nullopt, 0, -1},
        {"player 1's choice", 1, 3, 2, 3, -1},
        {"a choice beyond the list is reset", 1, 7, std::nullopt, 0, -1},
        {"a negative choice is reset", 1, -1, std::nullopt, 0, -1},
        {"player 2's choice in a two-player game", 2, 1, 4, 1, 4},
        {"player 2's choice beyond the list is reset", 2, 1, 5, 1, 0},
        {"player 2 without a stored choice keeps his", 2, 1, std::nullopt, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CarPage world;
        world.players(c.players);
        if (c.storedPlayer1) world.store().setInt(keys::carLastSelection(0), *c.storedPlayer1);
        if (c.storedPlayer2) world.store().setInt(keys::carLastSelection(1), *c.storedPlayer2);
        world.frames(1);
        world.selection->initCarSelection(c.players);
        world.expectShowsChoice(0, c.slot0);
        if (c.slot1 >= 0) world.expectShowsChoice(1, c.slot1);
        // CPU slots begin after the human players: at 2 when slot 1 has a fixed expectation,
        // otherwise at 1. Their car is random, so the index is read back, checked against the
        // range 0 to 4, and then compared with the store and the display.
        for (int slot = c.slot1 >= 0 ? 2 : 1; slot < 4; ++slot) {
            const int cpu = world.current(slot);
            EXPECT_GE(cpu, 0);
            EXPECT_LT(cpu, 5);
            world.expectShowsChoice(slot, cpu);
        }
    }
}

TEST(CarSelectionOpen, CpuCarsAreDrawnAtRandomFromTheirLists) {
    std::set<int> seen;
    int gridsWithDifferentCpuCars = 0;
    // Seeds 1 to 12 with three CPU slots give 36 draws from four cars. If the draws are uniform, a
    // grid repeats one car with chance 4/64, or 1 in 16, so less than one such grid is expected in
    // twelve; the limit of 10 allows two.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        CarPage world(4, seed);
        world.players(1);
        world.frames(1);
        world.selection->initCarSelection(1);
        std::set<int> grid;
        for (int slot = 1; slot < 4; ++slot) {
            grid.insert(world.current(slot));
            seen.insert(world.current(slot));
            world.expectShowsChoice(slot, world.current(slot));
        }
        if (grid.size() > 1) ++gridsWithDifferentCpuCars;
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "every car of the list is drawn";
    EXPECT_GE(gridsWithDifferentCpuCars, 10) << "a grid of one car repeated is the exception";
}

TEST(CarSelectionOpen, TheBackdropShowsAGridFromTheFirstFrameAndStoresNothing) {
    // initCarSelection is not called here, so this is what the first frame alone shows. Slot n
    // shows car n, except that slot 0 takes a valid stored choice: 3 puts Car3 in slots 0 and 3,
    // while 9 is beyond the five cars and gives Car0.
    const std::pair<std::optional<int>, std::vector<std::string>> cases[] = {
        {std::nullopt, {"Car0", "Car1", "Car2", "Car3"}},
        {3, {"Car3", "Car1", "Car2", "Car3"}},
        {9, {"Car0", "Car1", "Car2", "Car3"}},
    };
    for (const auto& [storedPlayer1, grid] : cases) {
        SCOPED_TRACE(storedPlayer1 ? std::to_string(*storedPlayer1) : "fresh store");
        CarPage world;
        if (storedPlayer1) world.store().setInt(keys::carLastSelection(0), *storedPlayer1);
        world.frames(1);
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(world.shown(slot), grid[static_cast<std::size_t>(slot)]) << "slot " << slot;
            EXPECT_FALSE(world.store().hasKey(keys::carName(slot)));
        }
        // The key may exist only where the test wrote it itself; filling the backdrop must not
        // create it on a fresh store.
        EXPECT_EQ(world.store().hasKey(keys::carLastSelection(0)), storedPlayer1.has_value());
        EXPECT_FALSE(world.store().hasKey(keys::carLastSelection(1)));
    }
}

TEST(CarSelectionOpen, BackFromTheTrackPageRefillsOnlyEmptyDisplays) {
    CarPage world;
    world.players(1);
    world.frames(1);
    world.selection->initCarSelection(1);
    world.frames(1);
    const std::string cpuCar = world.shown(2);
    // Slot 2 keeps its car, so its changed store value must have no effect, while slot 1 is
    // emptied below and must pick up the stored 3.
    world.store().setInt(keys::carLastSelection(2), 4);  // changed behind the page's back
    world.store().setInt(keys::carLastSelection(1), 3);
    SceneObject& emptied = *world.selection->ListOfCars[1].pivotToSpawnCar;
    for (const auto& child : emptied.children()) child->destroy();
    // The destroyed car leaves the display during this frame, so the refill finds slot 1 really
    // empty.
    world.frames(1);
    world.selection->initCarSelectionFromTrackSelection();
    world.expectShowsChoice(1, 3);
    EXPECT_EQ(world.shown(2), cpuCar) << "a display that holds a car keeps it";
}

TEST(CarSelectionFaults, AMissingDisplayPointStoresTheChoiceAndShowsNothing) {
    CarPage world;
    world.players(1);
    // Removed before the first frame, so the scene start, stepping, opening the page and coming
    // back from the track page all have to cope with the null display.
    world.selection->ListOfCars[0].pivotToSpawnCar = nullptr;
    world.frames(1);
    world.selection->NextCar(0);
    EXPECT_EQ(world.stored(0), 1);
    EXPECT_EQ(world.shown(0), "");
    world.selection->initCarSelection(1);
    world.selection->initCarSelectionFromTrackSelection();
    world.frames(2);
    EXPECT_EQ(world.errors(), "");
}

TEST(CarSelectionFaults, AMissingCarLogsTheSlotAndLeavesTheDisplayEmpty) {
    CarPage world(5, 1, 4);
    world.inventory->inventoryItem.resize(2);  // slots 2 and 3 have no car list
    world.players(1);
    world.frames(1);
    world.selection->initCarSelection(1);
    EXPECT_EQ(world.shown(2), "");
    EXPECT_EQ(world.shown(3), "");
    // The message counts players from 1, so "player 3" is slot 2, the first slot without a list.
    // The text is matched literally, so a change to its wording must be made here too.
    EXPECT_TRUE(world.engine.log().contains(
        "KVR Creator : You need to add a car on slot 0 for player 3. GameObject ''CheckCarSelection'' on the "
        "Hierarchy (Hierarchy: Canvas_MainMenu -> CheckCarSelection)"));
    EXPECT_EQ(world.shown(0), "Car0");
}

TEST(CarSelectionFaults, AMissingEventSystemIsReportedAndBrowsingStillWorks) {
    CarPage world;
    // Removed before the second selection is created, so that one starts in a scene that has no
    // event system.
    world.scene().find("EventSystem")->destroy();
    world.frames(1);
    SceneObject& holder = world.scene().create("SecondSelection");
    auto& second = holder.add<CarSelection>();
    second.parentMenu = world.page;
    second.inventoryItemCar = world.inventory;
    // One slot with no display point is enough, since only the index is checked: the key must move
    // it from 0 to 1.
    second.ListOfCars.push_back({0, nullptr});
    world.players(1);
    world.frames(1);
    EXPECT_TRUE(world.engine.log().contains("KVR Creator : You need an EventSystem gameObject on your scene"));
    world.scripted().tap("RightArrow");
    world.frames(1);
    EXPECT_EQ(second.ListOfCars[0].currentCarSelection, 1);
}

}  // namespace
}  // namespace tarmac::test
