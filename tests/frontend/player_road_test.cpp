// The road of a new player through the shipped scenes, headless, with the scripted keyboard
// and mouse: the start page, the hub, Solo, Arcade, a car browsed on the car page, the next
// track and a difficulty on the track page, Play and the loading page, the race with the
// chosen car, an autopiloted one-lap finish, the result board's Menu, and the menu back on
// the mode page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "ai/car_ai.hpp"
#include "app/game_components.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "race/lap_counter.hpp"
#include "race/settings_keys.hpp"
#include "support/game_world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::test {
namespace {

// The helpers look objects up by name on every call and keep no pointers, because a test passes
// through several scenes and each load replaces the objects of the one before.
class PlayerRoad : public ::testing::Test {
protected:
    // Gives -1 when the scene has no canvas or page manager, so a wait can poll it in any scene,
    // also while one replaces another. The race scenes are asked too: their result boards are
    // pages 6 and 9 of a canvas with the same name.
    int page() const {
        auto canvas = world.scene().find("Canvas_MainMenu");
        auto* pages = canvas ? canvas->get<Menu_Manager>() : nullptr;
        return pages ? pages->CurrentPage : -1;
    }
    std::string selected() const {
        auto events = world.scene().find("EventSystem");
        auto* system = events ? events->get<ui::EventSystem>() : nullptr;
        const SceneObject* s = system ? system->currentSelectedGameObject() : nullptr;
        return s ? s->name() : "";
    }
    // A missing object or text gives a marker holding the path, so a failed comparison names what
    // was not found.
    std::string text(const std::string& path) const {
        auto o = world.scene().find(path);
        auto* t = o ? o->get<ui::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // False both for a missing object and for one hidden by itself or by a parent.
    bool shown(const std::string& path) const {
        auto o = world.scene().find(path);
        return o && o->activeInHierarchy();
    }
    // A key for one frame, then the time the menus' navigation needs between moves.
    void press(KeyCode key) {
        world.scripted().tap(key);
        world.seconds(0.15);
    }
    // A left click in the middle of a shown element, at the next frame.
    void clickNow(const std::string& path) {
        // The ASSERT leaves only this helper, not the test: without a shown element no click is
        // sent and the test goes on to its next check.
        auto o = world.scene().find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        const ui::UiRect r = o->get<ui::RectTransform>()->screenRect();
        world.scripted().click(world.toInput({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}));
    }
    // Lets the click take effect before returning. Play uses clickNow instead, so that the frames
    // right after the click can still be watched.
    void click(const std::string& path) {
        clickNow(path);
        world.seconds(0.15);
    }

    // A step of 0.02 s makes 50 frames per game second, so the 150 s limit on a race is at most
    // about 7500 frames.
    GameWorld world{{.seed = 11, .step = 0.02, .components = app::registerGameComponents}};
};

TEST_F(PlayerRoad, FromTheStartPageThroughAnArcadeRaceBackToTheModePage) {
    // Scene 0 is the start page, which must move on to the menu by itself within 3 s, with no key
    // pressed.
    ASSERT_TRUE(world.engine.loadSceneNow(world.engine.sceneSource()->sceneName(0))) << world.errors();
    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "Menu"; }, 3));
    world.seconds(0.1);
    ASSERT_EQ(page(), 0);
    ASSERT_EQ(selected(), "btn_Solo");

    // Return acts on the focused button, so this chain of presses holds only if each page shown
    // puts the focus on its first button.
    press(KeyCode::Return);  // Solo
    ASSERT_EQ(page(), 2);
    press(KeyCode::Return);  // Arcade
    ASSERT_EQ(page(), 3);
    EXPECT_EQ(world.store().getInt(keys::HowManyPlayers), 1);
    EXPECT_EQ(world.store().getString(keys::WhichGameMode), "Arcade");

    // Car page: player 1's browse key shows and stores the next car.
    const std::string carName = "Canvas_MainMenu/Page3/Panel_P1/Txt_CarName";
    const std::string firstCar = text(carName);
    // Player 1 is index 0 in the stored keys. The number is read before browsing, so the check is
    // for one step forward from wherever the selection began.
    const int firstChoice = world.store().getInt(keys::carLastSelection(0));
    press(KeyCode::RightArrow);
    EXPECT_NE(text(carName), firstCar);
    EXPECT_EQ(world.store().getInt(keys::carLastSelection(0)), firstChoice + 1);
    // Read after browsing and compared with the name of the car in slot 0 once the race has
    // started, which ties the menu's choice to the car spawned.
    const std::string chosenTemplate = world.store().getString(keys::carName(0));
    click("Canvas_MainMenu/Page3/btn_Next");
    ASSERT_EQ(page(), 4);

    // Track page: the next track, the difficulty pressed twice (the first press stores Easy).
    const std::string firstTrack = text("Canvas_MainMenu/Page4/TextTableName");
    click("Canvas_MainMenu/Page4/btn_Next");
    EXPECT_NE(text("Canvas_MainMenu/Page4/TextTableName"), firstTrack);
    // Tracks count from 0, so one Next from the first track stores 1, the track whose scene is
    // expected below as "Hairpins".
    EXPECT_EQ(world.store().getInt(keys::LastTableLoaded), 1);
    click("Canvas_MainMenu/Page4/btn_Difficulty");
    click("Canvas_MainMenu/Page4/btn_Difficulty");
    EXPECT_EQ(world.store().getInt(keys::DifficultyChoise), 1);
    EXPECT_EQ(text("Canvas_MainMenu/Page4/btn_Difficulty/TextDifficulty"), "Medium");

    // Play: the loading page until the track replaces the menu.
    clickNow("Canvas_MainMenu/Page4/btn_Play");
    std::vector<std::string> loading;
    // The condition doubles as a recorder: each poll on page 10 keeps the label. The scene name is
    // tested first, so no label is read once the track has replaced the menu.
    ASSERT_TRUE(world.runUntil(
        [&] {
            if (world.scene().name() != "Menu") return true;
            if (page() == 10) loading.push_back(text("Canvas_MainMenu/Page10/LoadingText"));
            return false;
        },
        2));
    // Stops the test here when nothing was recorded, since front() and back() below need at least
    // one label.
    ASSERT_FALSE(loading.empty()) << "the loading page was shown";
    EXPECT_EQ(loading.front(), "Loading 0%");
    std::vector<int> percents;
    // "Loading 35%" loses its first 8 characters and stoi stops at the percent sign, giving 35.
    for (const std::string& label : loading)
        percents.push_back(std::stoi(label.substr(std::string("Loading ").size())));
    // Equal neighbours pass as well, so the number may stand still for several frames but may not
    // drop.
    EXPECT_TRUE(std::ranges::is_sorted(percents)) << "the number only rises";
    std::printf("the loading page read %s .. %s over %zu frames\n", loading.front().c_str(), loading.back().c_str(),
                loading.size());
    EXPECT_EQ(world.scene().name(), "Hairpins");

    // The race: player 1's chosen car, CPU cars not all the same.
    ASSERT_TRUE(world.runUntil([] { return Game_Manager::instance && Game_Manager::instance->b_initDone; }, 5));
    Game_Manager& race = *Game_Manager::instance;
    ASSERT_GE(race.list_Cars.size(), 4u);
    EXPECT_EQ(race.list_Cars[0]->object().name(), chosenTemplate);
    std::set<std::string> rivals;
    // Slot 0 is the player, so at least three rivals are compared; two different names among them
    // are enough.
    for (std::size_t slot = 1; slot < race.list_Cars.size(); ++slot)
        rivals.insert(race.list_Cars[slot]->object().name());
    EXPECT_GT(rivals.size(), 1u) << "CPU cars drawn at random";
    EXPECT_TRUE(world.engine.log().contains("DifficultyChoise : 1"));

    // One lap, player 1 on autopilot, up to the result board; its Menu leads back.
    ASSERT_TRUE(race.lapcounter);
    race.lapcounter->lapNumber = 1;
    // The player's own car gets its AI switched on, so the lap needs no scripted steering.
    race.list_Cars[0]->get<CarAI>()->setEnabled(true);
    const double raceStart = world.engine.time().time;
    // Waits for the focus as well as the page, because the arrow press that follows must start
    // from btn_Restart to land on btn_Menu.
    ASSERT_TRUE(world.runUntil([&] { return page() == 6 && selected() == "btn_Restart"; }, 150)) << world.errors();
    EXPECT_GT(world.engine.time().time - raceStart, 20) << "a lap of a real race, countdown included";
    std::printf("countdown, lap and result board took %.1f s of game time\n", world.engine.time().time - raceStart);
    press(KeyCode::RightArrow);
    ASSERT_EQ(selected(), "btn_Menu");
    press(KeyCode::Return);
    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "Menu"; }, 3));
    world.seconds(0.1);
    // The way back from a race ends on the mode page, not on the hub (page 0) where the menu first
    // opened.
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(selected(), "btn_Arcade");
    EXPECT_EQ(world.errors(), "");
}

TEST_F(PlayerRoad, MultiLetsPlayerTwoBrowseHisOwnCarAndRacesInSplitScreen) {
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.seconds(0.1);
    press(KeyCode::DownArrow);
    press(KeyCode::Return);  // Multi
    ASSERT_EQ(page(), 2);
    press(KeyCode::Return);  // Arcade
    ASSERT_EQ(page(), 3);
    EXPECT_EQ(world.store().getInt(keys::HowManyPlayers), 2);

    // Player 2's browse key (F by default) moves his car only.
    const int player1 = world.store().getInt(keys::carLastSelection(0));
    // Both selections are read before the key press, so the test sees player 2's change and player
    // 1's stay as it was.
    const int player2 = world.store().getInt(keys::carLastSelection(1));
    press(KeyCode::F);
    EXPECT_EQ(world.store().getInt(keys::carLastSelection(0)), player1);
    EXPECT_NE(world.store().getInt(keys::carLastSelection(1)), player2);
    const std::string secondCar = world.store().getString(keys::carName(1));
    click("Canvas_MainMenu/Page3/btn_Next");
    ASSERT_EQ(page(), 4);
    clickNow("Canvas_MainMenu/Page4/btn_Play");
    ASSERT_TRUE(world.runUntil([] { return Game_Manager::instance && Game_Manager::instance->b_initDone; }, 5));

    Game_Manager& race = *Game_Manager::instance;
    ASSERT_GE(race.list_Cars.size(), 2u);
    EXPECT_EQ(race.list_Cars[1]->object().name(), secondCar);
    // In a solo race this slot holds a CPU car; with two players its AI must be off.
    EXPECT_FALSE(race.list_Cars[1]->get<CarAI>()->enabled()) << "slot 1 is player 2's";
    int halves = 0;
    // Half width or half height both count, so the split may be side by side or stacked. Comparing
    // with 0.5f is exact, as a float holds 0.5 without rounding.
    for (const render::Camera* camera : world.scene().findComponents<render::Camera>())
        if (camera->isActiveAndEnabled() && (camera->rect.width == 0.5f || camera->rect.height == 0.5f)) ++halves;
    EXPECT_EQ(halves, 2) << "one half of the screen each";
    EXPECT_EQ(world.errors(), "");
}

TEST_F(PlayerRoad, TimeTrialShowsTheTracksLeaderboardAndStoresTheTypedName) {
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.seconds(0.1);
    press(KeyCode::Return);  // Solo
    press(KeyCode::DownArrow);
    press(KeyCode::Return);  // Time Trial
    ASSERT_EQ(page(), 3);
    click("Canvas_MainMenu/Page3/btn_Next");
    ASSERT_EQ(page(), 4);
    EXPECT_TRUE(shown("Canvas_MainMenu/Page4/leaderboard"));
    EXPECT_FALSE(shown("Canvas_MainMenu/Page4/btn_Difficulty"));
    // Next is not pressed on the track page here, so the race must run on the first track, and its
    // leaderboard is the one checked at the end.
    const std::string shownTrack = "Speedway";
    clickNow("Canvas_MainMenu/Page4/btn_Play");
    ASSERT_TRUE(world.runUntil([] { return Game_Manager::instance && Game_Manager::instance->b_initDone; }, 5));
    Game_Manager& race = *Game_Manager::instance;
    EXPECT_EQ(world.scene().name(), shownTrack);
    ASSERT_TRUE(!race.list_Cars.empty() && race.list_Cars[0]);
    // Slots can be empty, so the filled ones are counted instead of taking the list's size.
    EXPECT_EQ(std::ranges::count_if(race.list_Cars, [](const auto& car) { return static_cast<bool>(car); }), 1)
        << "a single car against the clock";
    race.lapcounter->lapNumber = 1;
    race.list_Cars[0]->get<CarAI>()->setEnabled(true);

    ASSERT_TRUE(world.runUntil([&] { return page() == 9 && selected() == "btn_AddLetter"; }, 150)) << world.errors();
    // Typed in lower case but expected in the store as "ACE": the name entry turns letters into
    // capitals.
    world.scripted().type("ace");
    world.frames(2);
    press(KeyCode::DownArrow);
    press(KeyCode::DownArrow);
    ASSERT_EQ(selected(), "btn_Validate");
    press(KeyCode::Return);
    EXPECT_EQ(world.store().getString(keys::LastTimeTrialPlayer), "ACE");
    // The track's leaderboard is stored as one string, in which a comma follows the player's name.
    EXPECT_NE(world.store().getString(keys::trackLeaderboard(shownTrack)).find("ACE,"), std::string::npos);
    press(KeyCode::RightArrow);
    press(KeyCode::RightArrow);
    ASSERT_EQ(selected(), "btn_Menu");
    press(KeyCode::Return);
    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "Menu"; }, 3));
    world.seconds(0.1);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(selected(), "btn_Arcade");
    EXPECT_EQ(world.errors(), "");
}

}  // namespace
}  // namespace tarmac::test
