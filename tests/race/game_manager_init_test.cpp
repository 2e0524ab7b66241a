// The race set-up: from the stored choices to the numbered, placed cars of the car list.
#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "race_world.hpp"

namespace tarmac::test {
namespace {

using InitGame = RaceWorld;

// Checks how the race set-up turns stored choices into cars on the grid. A test fills the car
// inventory, stores the mode, the number of players and one car index per slot, builds the track,
// and lets the first frame run the set-up before it looks at slots, pages, log or store. Choices
// therefore have to be stored before that frame. A few effects, such as the default bindings and
// the creation page, are already there when buildTrack() returns. Slots count from 0, while player
// numbers and start positions count from 1.
TEST_F(InitGame, ArcadeCreatesOneNumberedCarPerSlotOnItsGridPosition) {
    carData({{"Red", "Blue"}, {"Red", "Blue"}, {"Red", "Blue"}, {"Red", "Blue"}});
    storeChoices(keys::mode::Arcade, 1, {1, 0, 1, 0});
    buildTrack();
    engine.frame();

    ASSERT_TRUE(manager->b_initDone);
    ASSERT_EQ(manager->list_Cars.size(), 4u);
    // Each stored index picks from its own slot's list, so the choices 1, 0, 1, 0 give Blue, Red,
    // Blue, Red.
    const char* expectedNames[] = {"Blue", "Red", "Blue", "Red"};
    for (int i = 0; i < 4; ++i) {
        CarController* car = slot(i);
        ASSERT_NE(car, nullptr) << "slot " << i;
        EXPECT_EQ(car->playerNumber, i + 1);
        EXPECT_EQ(car->object().name(), expectedNames[i]) << "the clone keeps the template's name";
        const auto start = engine.scene().find(startPositionName(i + 1));
        ASSERT_TRUE(start);
        const Vec3 p = car->transform().position();
        const Vec3 s = start->transform().position();
        EXPECT_NEAR(p.x, s.x, 1e-4f);
        // Cars are set 0.15 above their start position, while x, z and the heading are taken over
        // unchanged.
        EXPECT_NEAR(p.y, s.y + 0.15f, 1e-4f);
        EXPECT_NEAR(p.z, s.z, 1e-4f);
        EXPECT_NEAR(car->transform().eulerAngles().y, start->transform().eulerAngles().y, 1e-3f);
    }
    EXPECT_EQ(engine.scene().findAllWithTag("Car").size(), 4u);
    EXPECT_TRUE(engine.log().contains("Game mode : Arcade"));
}

TEST_F(InitGame, AuthoredCarsMakeWayForTheChosenOnes) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    // A car placed in the scene by its author.
    auto& authored = engine.scene().instantiate(carTemplate("Authored"));
    // A Ref turns empty when its object is destroyed, so it can still be tested after the frame,
    // where a plain reference would dangle.
    Ref<SceneObject> authoredRef = &authored;
    buildTrack();
    engine.frame();
    EXPECT_FALSE(authoredRef);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slot(i)->object().name(), "Red");
}

// Absent keys act as Arcade, one player and index 0 for each slot. The four lists start with
// different names, which shows that each slot reads its own list and not the first one.
TEST_F(InitGame, AFreshStoreRacesOnePlayerInArcadeOnEachSlotsFirstCar) {
    carData({{"Red", "Blue"}, {"Green", "Blue"}, {"Gold", "Blue"}, {"Grey", "Blue"}});
    buildTrack();  // nothing stored: the track was loaded before any menu wrote its choices
    engine.frame();

    ASSERT_TRUE(manager->b_initDone);
    const char* expectedNames[] = {"Red", "Green", "Gold", "Grey"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(slot(i), nullptr) << "slot " << i;
        EXPECT_EQ(slot(i)->object().name(), expectedNames[i]);
        EXPECT_EQ(cpu(slot(i)), i > 0) << "slot " << i;
    }
    EXPECT_FALSE(p2Hud->activeSelf());
    EXPECT_TRUE(engine.log().contains("Game mode : Arcade | HowManyPlayers : 1 | DifficultyChoise : 0 | Cars : 0 0 0 0"));
}

// One row of the player table; PrintTo makes a failing case readable in the test output.
struct PlayersCase {
    int players;
    bool slot1Cpu;
    bool p2HudShown;
    friend void PrintTo(const PlayersCase& c, std::ostream* os) { *os << "HowManyPlayers " << c.players; }
};

class InitGamePlayers : public RaceWorld, public ::testing::WithParamInterface<PlayersCase> {};

// Only slot 1 depends on the number of players: it is a CPU car with one player and player 2's car
// with two. The second player's display follows the same condition.
TEST_P(InitGamePlayers, SlotOneIsPlayerTwoOnlyWithTwoPlayers) {
    carData({{"Red"}, {"Red"}});
    storeChoices(keys::mode::Arcade, GetParam().players);
    buildTrack();
    engine.frame();
    EXPECT_FALSE(cpu(slot(0))) << "slot 0 is always player 1";
    EXPECT_EQ(cpu(slot(1)), GetParam().slot1Cpu);
    EXPECT_TRUE(cpu(slot(2)));
    EXPECT_TRUE(cpu(slot(3)));
    EXPECT_EQ(p2Hud->activeSelf(), GetParam().p2HudShown);
}

INSTANTIATE_TEST_SUITE_P(HowManyPlayers, InitGamePlayers,
                         ::testing::Values(PlayersCase{1, true, false}, PlayersCase{2, false, true}));

// The car list keeps its four entries and leaves 1 to 3 null, so code that walks it must check for
// null in this mode. The single car is numbered 1 although it stands on position 4, so here the
// number doesn't tell the grid place.
TEST_F(InitGame, TimeTrialHasOneCarNumberedOneOnStartPositionFour) {
    carData({{"Red", "Blue"}, {"Red"}});
    storeChoices(keys::mode::TimeTrial, 1, {1, 0, 0, 0});
    buildTrack();
    engine.frame();

    ASSERT_EQ(manager->list_Cars.size(), 4u);
    ASSERT_NE(slot(0), nullptr);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(slot(i), nullptr) << "slot " << i;
    EXPECT_EQ(engine.scene().findAllWithTag("Car").size(), 1u);
    EXPECT_EQ(slot(0)->playerNumber, 1);
    EXPECT_EQ(slot(0)->object().name(), "Blue");
    EXPECT_FALSE(cpu(slot(0)));
    const Vec3 start = engine.scene().find("Start_Position_04")->transform().position();
    EXPECT_NEAR(slot(0)->transform().position().x, start.x, 1e-4f);
    EXPECT_NEAR(slot(0)->transform().position().y, start.y + 0.15f, 1e-4f);
    EXPECT_FALSE(p2Hud->activeSelf());
}

// One row per lookup, giving the indices used and the difficulty expected in the store afterwards.
// With manager false, neither the catalogue nor the championship object is created.
struct ChampionshipCase {
    const char* name;
    std::string_view mode;
    bool manager;
    int championship;
    int track;
    int storedDifficulty;  // 1 before the race
    friend void PrintTo(const ChampionshipCase& c, std::ostream* os) { *os << c.name; }
};

class InitGameChampionship : public RaceWorld, public ::testing::WithParamInterface<ChampionshipCase> {};

// In championship mode the set-up overwrites the stored difficulty with the catalogue's entry for
// the current championship and track. If either index lies past its list, if there is no manager,
// or in Arcade, the stored value stays.
TEST_P(InitGameChampionship, TheCpuDifficultyIsTheOneTheChampionshipGivesItsTrack) {
    const ChampionshipCase& c = GetParam();
    carData({{"Red"}});
    storeChoices(c.mode, 1);
    // The cases that find an entry expect 2 or 0, so a 1 left in the store shows that nothing was
    // written.
    store().setInt(keys::DifficultyChoise, 1);
    if (c.manager) {
        auto& catalogue = engine.scene().create("ChampionshipCatalogue").add<championshipInventory>();
        catalogue.listOfChampionship.resize(2);
        // Championship 0 with track 1 reads 2, and championship 1 with track 1 reads 0. Index 2 is
        // past the end in both directions.
        catalogue.listOfChampionship[0].AI_Difficulty = {0, 2};
        catalogue.listOfChampionship[1].AI_Difficulty = {1, 0};
        auto& championship = engine.scene().create("championshipManager").add<championshipM>();
        championship.champInventory = &catalogue;
        championship.currentSelectedChampionship = c.championship;
        championship.currentTrackInTheList = c.track;
    }
    buildTrack();
    engine.frame();
    ASSERT_TRUE(manager->b_initDone);
    EXPECT_EQ(store().getInt(keys::DifficultyChoise), c.storedDifficulty);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, InitGameChampionship,
    ::testing::Values(ChampionshipCase{"second track", keys::mode::Championship, true, 0, 1, 2},
                      ChampionshipCase{"second championship", keys::mode::Championship, true, 1, 1, 0},
                      ChampionshipCase{"track past the list", keys::mode::Championship, true, 0, 2, 1},
                      ChampionshipCase{"championship past the list", keys::mode::Championship, true, 2, 0, 1},
                      ChampionshipCase{"no manager", keys::mode::Championship, false, 0, 0, 1},
                      ChampionshipCase{"arcade", keys::mode::Arcade, true, 0, 1, 1}));

// Slots 0 and 1 have lists and take index 1 from them. Slots 2 and 3 have none and get "First",
// not "Second", so their stored index is ignored. Tests that supply a single list rely on this to
// fill all four slots.
TEST_F(InitGame, ASlotBeyondTheCarListsGetsTheFirstCarOfListZero) {
    carData({{"First", "Second"}, {"Other", "Another"}});
    storeChoices(keys::mode::Arcade, 1, {1, 1, 1, 1});
    buildTrack();
    engine.frame();
    EXPECT_EQ(slot(0)->object().name(), "Second");
    EXPECT_EQ(slot(1)->object().name(), "Another");
    EXPECT_EQ(slot(2)->object().name(), "First");
    EXPECT_EQ(slot(3)->object().name(), "First");
}

// Covers an index past the end and a negative one. Slot 1 falls back to B0, the first car of its
// own list, unlike a slot without a list, which takes its car from list zero.
TEST_F(InitGame, AStoredChoiceOutsideItsListFallsBackToTheSlotsFirstCarAndIsLogged) {
    carData({{"A0", "A1"}, {"B0", "B1"}});
    storeChoices(keys::mode::Arcade, 1, {5, -1, 0, 0});
    buildTrack();
    engine.frame();
    EXPECT_EQ(slot(0)->object().name(), "A0");
    EXPECT_EQ(slot(1)->object().name(), "B0");
    EXPECT_TRUE(engine.log().contains("Player_0_CarLastSelection = 5"));
    EXPECT_TRUE(engine.log().contains("Player_1_CarLastSelection = -1"));
}

// The zero belongs to the fixed prefix and isn't padding to two digits: position 10 is called
// "Start_Position_010", while position 4 is "Start_Position_04".
TEST_F(InitGame, TenSlotsKeepTheZeroOfThePrefix) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1, std::vector<int>(10, 0));
    TrackSetup setup;
    setup.startPositions = 10;
    setup.howManyCarsInRace = 10;
    buildTrack(setup);
    engine.frame();
    ASSERT_EQ(manager->list_Cars.size(), 10u);
    ASSERT_NE(slot(9), nullptr);
    EXPECT_EQ(slot(9)->playerNumber, 10);
    const Vec3 start = engine.scene().find("Start_Position_010")->transform().position();
    EXPECT_NEAR(slot(9)->transform().position().x, start.x, 1e-4f);
    EXPECT_NEAR(slot(9)->transform().position().z, start.z, 1e-4f);
}

// Slot 1 stays null and the cars behind it keep their numbers 3 and 4, so index and player number
// still match. Only three tagged cars exist, so no unplaced clone is left in the scene.
TEST_F(InitGame, ACarWithoutItsStartPositionTakesNoSlotAndDoesNotDisplaceAnother) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    TrackSetup setup;
    setup.missingPositions = {2};
    buildTrack(setup);
    engine.frame();
    ASSERT_EQ(manager->list_Cars.size(), 4u);
    EXPECT_EQ(slot(1), nullptr);
    for (int i : {0, 2, 3}) {
        ASSERT_NE(slot(i), nullptr) << "slot " << i;
        EXPECT_EQ(slot(i)->playerNumber, i + 1);
    }
    EXPECT_EQ(engine.scene().findAllWithTag("Car").size(), 3u);
    EXPECT_TRUE(engine.log().contains("Start_Position_02 is missing"));
}

// Puts the scene together by hand, because the order matters here: the manager enters it before
// the start positions and the lap counter exist, and must find the counter later, during the first
// frame.
TEST_F(InitGame, AStartLineBuiltAfterTheManagerIsStillFound) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    Scene& scene = engine.scene();
    auto& lapText = scene.create("Txt_Lap").add<ui::Text>();
    // Built outside the scene, so that the inventory and the lap text are set before the manager
    // is adopted. The reference gm stays valid after the move, which hands over the pointer and
    // not the object.
    auto gmObject = std::make_unique<SceneObject>("Game_Manager");
    auto& gm = gmObject->add<Game_Manager>();
    gm.inventoryItemCar = inventory;
    gm.Player1LapCounter = &lapText.object();
    scene.adopt(std::move(gmObject));
    for (int n = 1; n <= 4; ++n) scene.create(startPositionName(n));
    auto& counter = scene.create("StartLine_lapCounter").add<LapCounter>();
    counter.lapNumber = 5;
    engine.frame();
    EXPECT_EQ(gm.lapcounter.get(), &counter);
    EXPECT_EQ(lapText.text, "Lap 1/5");
    // Starting the race through the manager shows that it really uses the counter it found.
    gm.RaceStart();
    EXPECT_TRUE(counter.startTimer);
}

// An unknown mode differs from an absent one, which means Arcade: here the set-up completes and
// sizes the list to four, but every car is left out.
TEST_F(InitGame, AStoredTextThatNamesNoModeCreatesNoCar) {
    carData({{"Red"}});
    storeChoices("Drift", 1);
    buildTrack();
    engine.frame();
    EXPECT_TRUE(manager->b_initDone);
    EXPECT_EQ(manager->list_Cars.size(), 4u);
    EXPECT_TRUE(engine.scene().findAllWithTag("Car").empty());
}

TEST_F(InitGame, ANormalRaceShowsTheFirstPageThenTheRaceView) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    TrackSetup setup;
    // Page 0 is neither of the two pages expected below, so both page changes must come from the
    // manager.
    setup.firstPage = 0;
    buildTrack(setup);
    EXPECT_EQ(page(), 7) << "the creation step shows page 7";
    engine.frame();
    EXPECT_EQ(page(), 5) << "the race view once the cars are set up";
    EXPECT_EQ(store().getInt(keys::WeAreOnTrack), 1);
}

// Selects one of the two special scenes; the table sets exactly one of the flags in each case.
struct SpecialSceneCase {
    bool testMode;
    bool tuningZone;
    friend void PrintTo(const SpecialSceneCase& c, std::ostream* os) { *os << (c.testMode ? "test mode" : "tuning zone"); }
};

class InitGameSpecialScenes : public RaceWorld, public ::testing::WithParamInterface<SpecialSceneCase> {};

// The authored car is kept and sorted into the list by its player number, 1 going to slot 0. The
// two scenes differ afterwards: the tuning zone releases the car at once, while test mode still
// arms the countdown.
TEST_P(InitGameSpecialScenes, RaceTheAuthoredCarsAndShowNoPage) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    auto& authored = engine.scene().instantiate(carTemplate("Authored"));
    authored.get<CarController>()->playerNumber = 1;
    TrackSetup setup;
    setup.testMode = GetParam().testMode;
    setup.tuningZone = GetParam().tuningZone;
    // Page 3 is neither 7 nor 5, the pages of a normal race, so an unwanted page change would be
    // noticed.
    setup.firstPage = 3;
    buildTrack(setup);
    engine.frame();
    EXPECT_EQ(page(), 3) << "the page on show stays";
    ASSERT_EQ(engine.scene().findAllWithTag("Car").size(), 1u) << "no car is created";
    ASSERT_EQ(slot(0), authored.get<CarController>());
    EXPECT_TRUE(manager->b_initDone);
    if (GetParam().tuningZone) {
        EXPECT_FALSE(slot(0)->b_InitInputWhenGameStart);
        EXPECT_FALSE(slot(0)->b_CountdownActivate);
    } else {
        EXPECT_TRUE(countdown->b_ActivateCountdown);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, InitGameSpecialScenes,
                         ::testing::Values(SpecialSceneCase{true, false}, SpecialSceneCase{false, true}));

// Switching the countdown off must also lift the hold on the cars, since no count will run to
// release them.
TEST_F(InitGame, WithoutTheCountdownCarsAreFreeFromTheFirstFrame) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    TrackSetup setup;
    setup.useCountdown = false;
    buildTrack(setup);
    engine.frame();
    EXPECT_FALSE(manager->b_UseCountdown);
    EXPECT_FALSE(countdown->b_ActivateCountdown);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(slot(i)->b_CountdownActivate) << "slot " << i;
    // Sixty further frames would reveal a count that was armed late.
    engine.runFrames(60);
    EXPECT_EQ(countdownText->text, "") << "the countdown stays idle";
}

TEST_F(InitGame, WithTheCountdownTheCountIsArmed) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    buildTrack();
    engine.frame();
    EXPECT_TRUE(manager->b_UseCountdown);
    EXPECT_TRUE(countdown->b_ActivateCountdown);
    EXPECT_FALSE(lapCounter->startTimer) << "the clock waits for the count";
}

// The first manager keeps the static instance, and the later one removes its whole object, not
// just its component. Had both run the set-up, more than four cars would be expected.
TEST_F(InitGame, ASecondManagerDestroysItsOwnObject) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    Game_Manager& first = buildTrack();
    auto& duplicate = engine.scene().create("Game_Manager_Copy");
    Ref<SceneObject> duplicateRef = &duplicate;
    duplicate.add<Game_Manager>();
    engine.frame();
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(Game_Manager::instance.get(), &first);
    EXPECT_EQ(engine.scene().findAllWithTag("Car").size(), 4u) << "the race is set up once";
}

TEST_F(InitGame, MissingDefaultBindingsAreWrittenAtCreationAndKeptOtherwise) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    // Makes sure the bindings found below were written by buildTrack(). No frame is run, because
    // they belong to the creation step.
    ASSERT_FALSE(store().hasKey(keys::BindingsSentinel));
    buildTrack();
    EXPECT_TRUE(store().hasKey(keys::BindingsSentinel));
    EXPECT_EQ(store().getString(keys::BindingsSentinel), "LeftArrow");
    EXPECT_EQ(store().getString(keys::binding(2, keys::device::Pad, keys::action::Right)), "Joystick2Axis1");
}

// The sentinel key stands for the whole set: once it has a value, none of the defaults is written,
// not even for a binding that is absent, as the last check shows.
TEST_F(InitGame, StoredBindingsAreNeverOverwritten) {
    carData({{"Red"}});
    storeChoices(keys::mode::Arcade, 1);
    store().setString(keys::BindingsSentinel, "Q");
    buildTrack();
    EXPECT_EQ(store().getString(keys::BindingsSentinel), "Q");
    EXPECT_FALSE(store().hasKey(keys::binding(1, keys::device::Desktop, keys::action::Right)));
}

}  // namespace
}  // namespace tarmac::test
