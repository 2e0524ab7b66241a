// The front end on the shipped scenes, headless, driven by the scripted keyboard: the start
// page hands over to the menu's hub, Solo and Arcade reach the car page with the choices
// stored, Escape goes back, and after a race the menu opens on the page of the last mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game_components.hpp"
#include "frontend/init_page.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/render/frame_counter_switch.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/toggle.hpp"
#include "race/settings_keys.hpp"
#include "support/game_world.hpp"

namespace tarmac::test {
namespace {

// Plays through the shipped scenes with scripted key presses and reads the result from the page
// number, the selected object and the store. The helpers look the menu's objects up again on every
// call, because each scene load replaces them. Most steps are a key press followed by enough
// simulated time for the menu to react, and the next press relies on the page and selection that
// the last one left. The test without a lobby builds a second world on its own content folder,
// with its own copies of the helpers.
class MenuFlow : public ::testing::Test {
protected:
    // Null when the scene has no menu canvas; the pointer is good only until the next scene load.
    Menu_Manager* pages() const {
        auto canvas = world.scene().find("Canvas_MainMenu");
        return canvas ? canvas->get<Menu_Manager>() : nullptr;
    }
    // -1 stands for "not in the menu", which no page number can match.
    int page() const { return pages() ? pages()->CurrentPage : -1; }
    std::string selected() const {
        auto events = world.scene().find("EventSystem");
        auto* system = events ? events->get<ui::EventSystem>() : nullptr;
        const SceneObject* s = system ? system->currentSelectedGameObject() : nullptr;
        return s ? s->name() : "";
    }
    // A key pressed for one frame, and the time the menus' navigation needs between moves.
    void press(KeyCode key) {
        world.scripted().tap(key);
        // At 60 steps a second this is about nine frames.
        world.seconds(0.15);
    }
    // The menu as a race scene leaves it: the hand-over flag and the last mode.
    void openMenuAfterARace(std::string_view mode) {
        // Both keys are written before the load because the menu reads them as it starts. The page
        // changes in the second frame, so three frames leave one to spare.
        world.store().setInt(keys::WeAreOnTrack, 1);
        world.store().setString(keys::WhichGameMode, mode);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
        world.frames(3);
    }

    GameWorld world{{.seed = 5, .step = 1.0 / 60.0, .components = app::registerGameComponents}};
};

TEST_F(MenuFlow, TheStartPageHandsOverToTheHubThenSoloAndArcadeReachTheCarPage) {
    ASSERT_EQ(world.engine.sceneSource()->sceneName(0), "Start");
    // The start page loads its successor by build index 1, so the position in the scene list
    // matters and not only the name.
    ASSERT_EQ(world.engine.sceneSource()->sceneName(1), "Menu");
    ASSERT_TRUE(world.engine.loadSceneNow("Start")) << world.errors();
    auto initObject = world.scene().find("InitPage");
    ASSERT_TRUE(initObject && initObject->get<InitPage>());
    // Copied out, since the component goes away with its scene. Reading it from the scene lets the
    // test follow whatever wait the scene sets.
    const float wait = initObject->get<InitPage>()->WaitDuration;
    EXPECT_GE(wait, 0.4f) << "long enough to read the title";
    world.seconds(wait - 0.1);
    EXPECT_EQ(world.scene().name(), "Start") << "the start page stays its wait";
    // The time already run ends 0.1 s before the wait does, so the menu has to appear no later
    // than 0.4 s after the wait is over.
    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "Menu"; }, 0.5));
    world.frames(3);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(selected(), "btn_Solo");
    EXPECT_EQ(world.store().getInt(keys::WeAreOnTrack), 0);

    press(KeyCode::Return);
    EXPECT_EQ(world.store().getInt(keys::HowManyPlayers), 1);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(selected(), "btn_Arcade");

    press(KeyCode::Return);
    EXPECT_EQ(world.store().getString(keys::WhichGameMode), "Arcade");
    EXPECT_EQ(page(), 3);

    press(KeyCode::Escape);
    EXPECT_EQ(page(), 2);
    // One step down reaches the time trial only because going back selected btn_Arcade again.
    press(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "btn_TimeTrial");
    press(KeyCode::Return);
    EXPECT_EQ(world.store().getString(keys::WhichGameMode), "TimeTrial");
    EXPECT_EQ(page(), 3);
    // The first Escape leads from page 3 to 2, the second from 2 to the hub.
    press(KeyCode::Escape);
    press(KeyCode::Escape);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(selected(), "btn_Solo");
    EXPECT_EQ(world.errors(), "");
}

TEST_F(MenuFlow, MultiStoresTwoPlayersAndTheHubsBackQuits) {
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(3);
    press(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "btn_Multi");
    press(KeyCode::Return);
    EXPECT_EQ(world.store().getInt(keys::HowManyPlayers), 2);
    EXPECT_EQ(page(), 2);
    press(KeyCode::Escape);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(world.engine.quitRequested());
    // The same key that went back a page before now quits, since the hub has no page to go back
    // to.
    press(KeyCode::Escape);
    EXPECT_TRUE(world.engine.quitRequested()) << "Escape on the hub is its Quit";
}

TEST_F(MenuFlow, AfterARaceTheMenuOpensOnThePageOfTheLastMode) {
    struct Case {
        const char* mode;
        int page;
        const char* selected;
    };
    // The start component on its own leaves nothing selected on page 11, so "Btn_Slot" shows that
    // the shipped page brings its own selection.
    for (const Case c : {Case{"Arcade", 2, "btn_Arcade"}, Case{"TimeTrial", 2, "btn_Arcade"},
                         Case{"Championship", 11, "Btn_Slot"}, Case{"OnlineMultiPlayer", 0, "btn_Solo"}}) {
        SCOPED_TRACE(c.mode);
        openMenuAfterARace(c.mode);
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(selected(), c.selected);
        EXPECT_EQ(world.store().getInt(keys::WeAreOnTrack), 0);
    }
    press(KeyCode::Escape);
    EXPECT_EQ(page(), 0) << "back from the championship choice through the mode page";
    EXPECT_EQ(world.errors(), "");
}

// The shipped content with a scene list that leaves the online lobby out: every other file
// is the source tree's own (linked).
class ContentWithoutLobby {
public:
    ContentWithoutLobby() {
        namespace fs = std::filesystem;
        // Only the top level is walked, as a linked folder brings its contents along. build.json
        // must not be linked: writing the shortened list through a link would overwrite the one in
        // the source tree.
        for (const auto& entry : fs::directory_iterator(sourceContentDir()))
            if (entry.path().filename() != "build.json") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        // The last two arguments make a parse error throw and let the file contain comments.
        auto list = nlohmann::json::parse(std::ifstream(sourceContentDir() / "build.json"), nullptr, true, true);
        // A reference into the document, so the removal below changes what is written out.
        auto& scenes = list["scenes"];
        // The other scenes keep their order, and a list without the lobby passes through
        // unchanged.
        scenes.erase(std::remove(scenes.begin(), scenes.end(), nlohmann::json("KVR_Lobby")), scenes.end());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a world reads it.
        std::ofstream(dir / "build.json") << list.dump();
    }
    TempDir dir;
};

TEST_F(MenuFlow, TheOnlineButtonSaysOnlinePlayIsNotAvailableYet) {
    // Declared before the world so that it is destroyed after it, and the folder outlasts
    // everything that reads from it.
    const ContentWithoutLobby content;
    // Hides the fixture's world of the same name. The fixture's helpers would still act on that
    // other world, which is why they are defined again below.
    GameWorld world{{.seed = 5, .step = 1.0 / 60.0, .contentDir = content.dir.path(),
                     .components = app::registerGameComponents}};
    auto pages = [&]() -> Menu_Manager* {
        auto canvas = world.scene().find("Canvas_MainMenu");
        return canvas ? canvas->get<Menu_Manager>() : nullptr;
    };
    auto selected = [&]() -> std::string {
        auto events = world.scene().find("EventSystem");
        auto* system = events ? events->get<ui::EventSystem>() : nullptr;
        const SceneObject* s = system ? system->currentSelectedGameObject() : nullptr;
        return s ? s->name() : "";
    };
    auto press = [&](KeyCode key) {
        world.scripted().tap(key);
        world.seconds(0.15);
    };
    // A negative index means that the scene is not in the list. Were the lobby renamed in the
    // shipped list, the removal would miss it and the rest would test the wrong build.
    ASSERT_LT(world.engine.sceneSource()->sceneIndex("KVR_Lobby"), 0)
        << "this case is a build without the online lobby";
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(3);
    auto note = world.scene().find("Canvas_MainMenu/Page0/btn_Online/Txt_NotAvailable");
    ASSERT_TRUE(note);
    // Asks for the whole chain of parents, so the page and the button that hold the note must be
    // shown too.
    EXPECT_TRUE(note->activeInHierarchy());
    press(KeyCode::DownArrow);
    press(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "btn_Online");
    press(KeyCode::Return);
    // More frames than the two a lobby load takes, so a load under way would have replaced the
    // menu.
    world.frames(5);
    EXPECT_EQ(world.scene().name(), "Menu");
    ASSERT_TRUE(pages());
    EXPECT_EQ(pages()->CurrentPage, 0);
}

TEST_F(MenuFlow, TheSettingsPagesFpsSwitchShowsTheCounterAtOnceAndIsKept) {
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(3);
    // The page is opened directly, so this test does not depend on the way there by keys.
    pages()->GoToOtherPageWithHisNumber(5);
    world.frames(2);
    auto toggleObject = world.scene().find("Canvas_MainMenu/Page5/Toggle_ShowFps");
    ASSERT_TRUE(toggleObject);
    auto* toggle = toggleObject->get<ui::Toggle>();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn) << "a fresh store shows no counter";
    EXPECT_FALSE(world.game.renderer->frameCounter().shown);

    // No frame is run before the checks, so the counter and the store must follow within this
    // call.
    toggle->setIsOn(true);
    EXPECT_TRUE(world.game.renderer->frameCounter().shown) << "shown at once";
    EXPECT_EQ(world.store().getInt(render::kShowFpsKey), 1);

    // The reload builds a new toggle, whose state can come only from what was kept; the old
    // pointer must not be used after it.
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(3);
    pages()->GoToOtherPageWithHisNumber(5);
    world.frames(2);
    auto again = world.scene().find("Canvas_MainMenu/Page5/Toggle_ShowFps");
    ASSERT_TRUE(again && again->get<ui::Toggle>());
    EXPECT_TRUE(again->get<ui::Toggle>()->isOn) << "the page shows the kept choice";
    again->get<ui::Toggle>()->setIsOn(false);
    EXPECT_FALSE(world.game.renderer->frameCounter().shown);
    EXPECT_EQ(world.store().getInt(render::kShowFpsKey), 0);
}

TEST_F(MenuFlow, TheCarPagesNextLeadsToTheTracksOrForAChampionshipToItsChoicePage) {
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(3);
    press(KeyCode::Return);  // Solo
    struct Case {
        // The mode page lists Arcade, TimeTrial and Championship from top to bottom, so the
        // championship is two steps down.
        int downs;  // from Arcade on the mode page
        const char* mode;
        const char* next;
        int nextPage;
    };
    // The championship comes first, so the Arcade row also shows that its special button gives way
    // to the ordinary one again.
    const Case cases[] = {
        {2, "Championship", "btn_NextChampionship", 11},
        {0, "Arcade", "btn_Next", 4},
        {1, "TimeTrial", "btn_Next", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(page(), 2);
        for (int i = 0; i < c.downs; ++i) press(KeyCode::DownArrow);
        press(KeyCode::Return);
        EXPECT_EQ(world.store().getString(keys::WhichGameMode), c.mode);
        ASSERT_EQ(page(), 3);
        // The car page is the same for all modes; only the button that leads on differs, and
        // Return presses whichever is selected.
        EXPECT_EQ(selected(), c.next);
        press(KeyCode::Return);
        EXPECT_EQ(page(), c.nextPage);
        // Back to the mode page, its first button selected again.
        pages()->GoToOtherPageWithHisNumber(2);
        // The next row counts its steps from Arcade, so the selection must have settled there
        // before the loop goes round.
        world.frames(2);
    }
    EXPECT_EQ(world.errors(), "");
}

}  // namespace
}  // namespace tarmac::test
