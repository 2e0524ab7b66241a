// Every shipped track scene with its race kit: it loads without a data error, builds the race
// of the stored choices, counts down on the race view and starts; two players split the screen.
#include <algorithm>
#include <functional>

#include "championship/menu_transition.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/data/template_library.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/toggle.hpp"
#include "race/countdown.hpp"
#include "race/inventory_car.hpp"
#include "race/race_clock_text.hpp"
#include "race_kit/race_kit_world.hpp"

namespace tarmac::race_kit_test {
namespace {

// Runs the race kit in real scenes and compares what it built with the choices handed to the
// loader: cars, drivers, cameras, pages and read-outs. The parameterised test follows a one-player
// race in strict order, from loading through setup and countdown to a running clock; the
// split-screen test takes two players along the same path. The wiring tests load a scene, run one
// frame and inspect references and stored button calls without starting a race. Each test has a
// world of its own, so none depends on what another left behind.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The car names of the shipped car data at the stored choices, slot by slot.
std::vector<std::string> chosenCars(TemplateLibrary& templates, const std::vector<int>& choices) {
    std::vector<std::string> names;
    const SceneObject* data = templates.find("InventoryCar");
    const InventoryCar* inventory = data ? data->get<InventoryCar>() : nullptr;
    // Missing car data gives an empty list, which the caller's size check turns into a failure.
    if (!inventory) return names;
    for (std::size_t slot = 0; slot < choices.size() && slot < inventory->inventoryItem.size(); ++slot) {
        const auto& cars = inventory->inventoryItem[slot].Cars;
        // A negative choice becomes a huge unsigned number, so the single range check below
        // rejects it too. A bad choice still adds an empty name, which keeps the list index equal
        // to the slot.
        const auto choice = static_cast<std::size_t>(choices[slot]);
        names.push_back(choice < cars.size() && cars[choice] ? cars[choice]->name() : "");
    }
    return names;
}

// Exact comparison works because 0, 0.5 and 1 have exact float values.
bool sameViewport(const render::ViewportRect& r, float x, float y, float w, float h) {
    return r.x == x && r.y == y && r.width == w && r.height == h;
}

class ShippedTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTrack, LoadsCleanAndRacesTheStoredChoicesFromCountdownToStart) {
    RaceKitWorld world;
    // No slot is given its own index (slot 0 takes car 1, slot 3 takes car 0), so a kit that
    // ignored the choices or used the slot number as the car would show the wrong names.
    const Choices choices{.mode = keys::mode::Arcade, .players = 1, .cars = {1, 2, 3, 0}};
    ASSERT_TRUE(world.load(GetParam(), choices)) << joined(world.errorLines());
    EXPECT_TRUE(world.errorLines().empty()) << joined(world.errorLines());
    world.frames(2);

    Game_Manager* gm = world.manager();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->b_initDone);
    // A fatal check, because the loop below indexes four slots.
    ASSERT_EQ(gm->list_Cars.size(), 4u);
    const auto wanted = chosenCars(*world.engine.service<TemplateLibrary>(), choices.cars);
    ASSERT_EQ(wanted.size(), 4u);
    for (std::size_t slot = 0; slot < 4; ++slot) {
        CarController* car = gm->list_Cars[slot].get();
        ASSERT_NE(car, nullptr) << "slot " << slot;
        EXPECT_EQ(car->object().name(), wanted[slot]) << "slot " << slot;
        // Player numbers count from one: slot 0 is player 1.
        EXPECT_EQ(car->playerNumber, static_cast<int>(slot) + 1);
        // With one player, slot 0 is driven by hand and the other three by the computer.
        EXPECT_EQ(car->get<CarAI>()->enabled(), slot != 0) << "slot " << slot << " has the wrong driver";
        EXPECT_TRUE(car->b_CountdownActivate) << "slot " << slot << " may drive before the start";
    }

    // The race view, for one player: player 2's block and camera are off, one full screen.
    EXPECT_EQ(world.currentPage(), 5);
    EXPECT_TRUE(world.shown(kPage5));
    EXPECT_FALSE(world.shown(std::string(kPage5) + "/HUD_P2/Player2PositionPart2"));
    EXPECT_FALSE(world.shown("RaceKit/Cam_P2"));
    EXPECT_FALSE(world.shown("RaceKit/Canvas_SplitScreen/obj_LineSplitScreen_Part_01"));
    ASSERT_NE(world.camera("Cam_P1"), nullptr);
    EXPECT_TRUE(sameViewport(world.camera("Cam_P1")->rect, 0, 0, 1, 1));
    // The race opens behind player 1's car, not with the camera swinging round to it.
    const Transform& eye = world.at("RaceKit/Cam_P1")->transform();
    const Transform& car = gm->list_Cars[0]->object().transform();
    // Height is dropped from both directions so that the camera's tilt does not count. The dot
    // product of the unit vectors is the cosine of the angle between them, and 0.98 allows about
    // 11 degrees.
    const Vec3 look = glm::normalize(Vec3(eye.forward().x, 0, eye.forward().z));
    const Vec3 heading = glm::normalize(Vec3(car.forward().x, 0, car.forward().z));
    EXPECT_GT(glm::dot(look, heading), 0.98f);
    EXPECT_LT(glm::distance(eye.position(), car.position()), 4.0f);
    // Read from the scene and not fixed here, so tracks may differ in length: 3 laps give "Lap
    // 1/3".
    const int laps = world.lapCounter()->lapNumber;
    EXPECT_EQ(world.hudText("HUD_P1/Column/Panel_P1_Lap/Player1LapCounter"), "Lap 1/" + std::to_string(laps));
    world.frames(1);
    EXPECT_EQ(world.hudText("HUD_P1/Column/Player1PositionPart2/Player1Position"), "1/4") << "on pole";

    // Comparing the whole list catches a missing, extra or swapped step.
    const auto steps = world.countdownUntilStart();
    EXPECT_EQ(steps, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    ASSERT_TRUE(world.lapCounter()->startTimer) << "the countdown never started the race";
    // The counterpart of the check before the countdown, where this flag had to be set on each
    // car.
    for (const auto& car : gm->list_Cars) EXPECT_FALSE(car->b_CountdownActivate);

    // The clock runs on the race view once the cars are released.
    world.seconds(1.5);
    // Text and timer must agree, but a clock stuck at zero would satisfy that as well; the next
    // line rules it out.
    EXPECT_EQ(world.hudText("Panel_Timer/Txt_Timer"), raceClockText(world.lapCounter()->Timer));
    EXPECT_NE(world.hudText("Panel_Timer/Txt_Timer"), "00:000");
    // The countdown's zero step goes a second after it came.
    EXPECT_EQ(world.hudText("Txt_Countdown"), "");
    // Asked a second time, as the first look covered loading and not the countdown and the race.
    EXPECT_TRUE(world.errorLines().empty()) << joined(world.errorLines());
}

// The scene name doubles as the test's suffix, so it must be unique and hold just letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(RaceKit, ShippedTrack, ::testing::ValuesIn(kShippedTracks),
                         [](const auto& info) { return info.param; });

// The camera, divider and second read-out block that the one-player test expects hidden must be on
// show here.
TEST(RaceKitSplitScreen, TwoPlayersShareTheScreenSideBySide) {
    RaceKitWorld world;
    ASSERT_TRUE(world.load("Hairpins", {.mode = keys::mode::Arcade, .players = 2, .cars = {0, 1, 2, 3}}));
    world.frames(3);
    Game_Manager* gm = world.manager();
    ASSERT_TRUE(gm && gm->b_initDone);
    CarController* second = gm->list_Cars[1].get();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->get<CarAI>()->enabled()) << "slot 1 is player 2";
    // With two players the computer's cars begin at slot 2.
    EXPECT_TRUE(gm->list_Cars[2]->get<CarAI>()->enabled());

    ASSERT_TRUE(world.shown("RaceKit/Cam_P2"));
    // The halves cover 0 to 0.5 and 0.5 to 1 of the width, so they meet without a gap or an
    // overlap.
    EXPECT_TRUE(sameViewport(world.camera("Cam_P1")->rect, 0, 0, 0.5f, 1));
    EXPECT_TRUE(sameViewport(world.camera("Cam_P2")->rect, 0.5f, 0, 0.5f, 1));
    // Viewports alone would not reveal swapped cameras, so each one's target is matched to the car
    // of its own player.
    EXPECT_EQ(world.component<Cam_Follow>("RaceKit/Cam_P2")->target.get(), second->camTarget.get());
    EXPECT_EQ(world.component<Cam_Follow>("RaceKit/Cam_P1")->target.get(), gm->list_Cars[0]->camTarget.get());
    EXPECT_TRUE(world.shown("RaceKit/Canvas_SplitScreen/obj_LineSplitScreen_Part_01"));
    EXPECT_TRUE(world.shown("RaceKit/Canvas_SplitScreen/obj_LineSplitScreen_Part_02"));
    // Only the first camera hears.
    EXPECT_NE(world.at("RaceKit/Cam_P1")->get<AudioListener>(), nullptr);
    EXPECT_EQ(world.at("RaceKit/Cam_P2")->get<AudioListener>(), nullptr);

    // Player 2's block of the race view is on, with its own texts.
    EXPECT_TRUE(world.shown(std::string(kPage5) + "/HUD_P2/Player2PositionPart2"));
    EXPECT_EQ(world.hudText("HUD_P2/Player2PositionPart2/Panel_P2_Position/Player2Position"), "2/4");
    EXPECT_EQ(world.hudText("HUD_P2/Player2PositionPart2/Panel_P2_Lap/Player2LapCounter"),
              "Lap 1/" + std::to_string(world.lapCounter()->lapNumber));
    // Cars are held until the start, so the key is pressed after the countdown.
    world.countdownUntilStart();
    ASSERT_TRUE(world.lapCounter()->startTimer);
    world.scripted().press(KeyCode::UpArrow);  // player 1 drives off; both read-outs follow their own car
    world.seconds(1.5);
    // The cast drops the fraction: a speed of 42.9 reads "KMH: 42".
    EXPECT_EQ(world.hudText("HUD_P1/Column/Panel_P1_Speed/Txt_P1_Speed"),
              "KMH: " + std::to_string(static_cast<long long>(gm->list_Cars[0]->KVR_KMH())));
    EXPECT_EQ(world.hudText("HUD_P2/Player2PositionPart2/Panel_P2_Speed/Txt_P2_Speed"),
              "KMH: " + std::to_string(static_cast<long long>(second->KVR_KMH())));
    // Were both cars standing still, the two read-outs would agree even if they were swapped.
    // Different speeds make the checks above tell them apart.
    EXPECT_GT(gm->list_Cars[0]->KVR_KMH(), second->KVR_KMH());
}

// The kit's own wiring, on a loaded scene: what its references and calls must reach.
class RaceKitWiring : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a world without a scene.
    void SetUp() override {
        ASSERT_TRUE(world.load("Speedway"));
        world.frames(1);
    }
    RaceKitWorld world;

    // Depth first, parent before children, with inactive objects included, so buttons on hidden
    // pages are reached too. The visitor must not add or remove children, as the loops are running
    // over those lists.
    void forEachObject(const std::function<void(SceneObject&)>& visit) {
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            visit(o);
            for (const auto& c : o.children()) walk(*c);
        };
        for (const auto& root : world.engine.scene().roots()) walk(*root);
    }
};

// Stored calls name their component and method as text, so a wrong name would show up when a
// button is pressed. This resolves the names without invoking anything.
TEST_F(RaceKitWiring, EveryInterfaceCallReachesAnOperationOfItsTarget) {
    int checked = 0;
    auto check = [&](const SceneObject& owner, const std::vector<ui::PersistentCall>& calls) {
        for (const auto& call : calls) {
            ++checked;
            const std::string where = owner.name() + " -> " + call.component + "." + call.method;
            SceneObject* target = call.target.get();
            // Leaves the lambda and not the test: the remaining objects are still checked after a
            // call without a target.
            ASSERT_NE(target, nullptr) << where << ": no target";
            // Switching an object on or off is addressed to the object itself and not to one of
            // its components, so it is handled before the component search, and SetActive is the
            // one method accepted.
            if (call.component == "GameObject") {
                EXPECT_EQ(call.method, "SetActive") << where;
                continue;
            }
            bool found = false;
            for (const auto& c : target->components())
                if (c->type().name == call.component) found = c->type().findMethod(call.method) != nullptr;
            EXPECT_TRUE(found) << where << ": " << target->name() << " offers no such operation";
        }
    };
    forEachObject([&](SceneObject& o) {
        if (auto* b = o.get<ui::Button>()) check(o, b->onClick.calls);
        if (auto* t = o.get<ui::Toggle>()) check(o, t->onValueChanged.calls);
    });
    // Pause, board, name entry and touch buttons: far more than a handful of calls.
    EXPECT_GE(checked, 20);
}

TEST_F(RaceKitWiring, PagesAskedForByTheRaceExistAndStartHidden) {
    Menu_Manager* pages = world.pages();
    ASSERT_NE(pages, nullptr);
    for (int page : {0, 5, 6, 7, 9, 10, 12}) {
        // The range is asserted first because the next line indexes the list.
        ASSERT_LT(page, static_cast<int>(pages->List_GroupCanvas.size()));
        EXPECT_TRUE(pages->List_GroupCanvas[static_cast<std::size_t>(page)]) << "page " << page;
    }
    // Once the race is set up, the race view is the only page on show.
    int shownPages = 0;
    // Entries may be empty, so each is tested before its object is asked.
    for (const auto& group : pages->List_GroupCanvas)
        if (group && group->object().activeInHierarchy()) ++shownPages;
    // The count tells that a single page shows; the next check tells which.
    EXPECT_EQ(shownPages, 1);
    EXPECT_EQ(world.currentPage(), 5);
}

TEST_F(RaceKitWiring, TheChampionshipBoardsNextTrackAndRestartGoThroughTheTransitionScreen) {
    const std::string board = "RaceKit/Canvas_MainMenu/Page12/";
    SceneObject* screen = world.at(board + "Grp_Transition");
    ASSERT_NE(screen, nullptr);
    auto* transition = screen->get<MenuTransition>();
    ASSERT_NE(transition, nullptr);
    EXPECT_FALSE(transition->b_isMainMenu);
    EXPECT_FALSE(screen->activeSelf());
    ASSERT_TRUE(transition->canvasGroup);
    // Compares addresses, so another object of the same name would not do. The field holds a
    // component, hence the step to its owner.
    EXPECT_EQ(&transition->canvasGroup->object(), world.at("RaceKit/Canvas_MainMenu/Page7")) << "the loading page";
    EXPECT_EQ(transition->canvasMainMenu.get(), world.pages());

    struct Case {
        const char* button;
        int which;
    };
    for (const Case c : {Case{"Result_Championship/Grp_NextTrack/btn_NextTrack", 0},
                         Case{"Result_Championship/Grp_Restart/btn_RestartChampionship", 1}}) {
        // Both values are reset for each case, or the second button would pass on what the first
        // one left. -1 matches neither expected number.
        screen->setActive(false);
        transition->whichButtonIsPressed = -1;
        SceneObject* button = world.at(board + c.button);
        ASSERT_NE(button, nullptr) << c.button;
        // Runs the button's stored calls directly, so the board need not be open or receive a
        // click.
        button->get<ui::Button>()->onClick.invoke(world.engine.log());
        // Asks for the object's own switch, since the board's page above it is still hidden.
        EXPECT_TRUE(screen->activeSelf()) << c.button;
        EXPECT_EQ(transition->whichButtonIsPressed, c.which) << c.button;
    }
}

TEST_F(RaceKitWiring, LapCounterWritesTheTextsTheSessionManagerShowsAndHides) {
    LapCounter* lap = world.lapCounter();
    Game_Manager* gm = world.manager();
    ASSERT_TRUE(lap && gm);
    struct Case {
        const char* field;
        ui::Text* lapText;
        // A reference into the session manager, so the table copies no handle and must not outlive
        // that manager.
        const Ref<SceneObject>& shownBy;
    };
    const Case cases[] = {
        {"Txt_P1", lap->Txt_P1.get(), gm->Player1Position},
        {"Txt_P2", lap->Txt_P2.get(), gm->Player2Position},
        {"Txt_P1_Lap", lap->Txt_P1_Lap.get(), gm->Player1LapCounter},
        {"Txt_P2_Lap", lap->Txt_P2_Lap.get(), gm->Player2LapCounter},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.lapText, nullptr) << c.field;
        ASSERT_TRUE(c.shownBy) << c.field;
        // One side refers to a text component and the other to a scene object, so the text's owner
        // is compared. If they differed, the lap counter would write to a text that the session
        // manager does not show or hide.
        EXPECT_EQ(&c.lapText->object(), c.shownBy.get()) << c.field;
    }
    ASSERT_NE(lap->Txt_Timer.get(), nullptr);
    EXPECT_EQ(lap->gameManager.get(), gm);
    EXPECT_NE(lap->inventoryItemCar.get(), nullptr);
    // The lap counter must use the very circuit found in the scene at this path.
    EXPECT_EQ(lap->Track.get(), world.component<WaypointCircuit>("Track_Path"));
    // The countdown writes where the race view shows it, and both halves of the divider exist.
    EXPECT_EQ(gm->countdown->txt_Countdown.get(), world.component<ui::Text>(std::string(kPage5) + "/Txt_Countdown"));
    EXPECT_TRUE(gm->obj_LineSplitScreen_Part_01 && gm->obj_LineSplitScreen_Part_02);
    EXPECT_FALSE(gm->testMode());
}

}  // namespace
}  // namespace tarmac::race_kit_test
