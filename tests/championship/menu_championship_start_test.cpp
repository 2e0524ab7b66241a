// A championship started from the menu's choice page: a locked one is refused, the open one
// asks to confirm, and the transition screen loads its first track on a key held past its
// half-second lock, where the race takes the catalogue's difficulty for that track.
#include <gtest/gtest.h>

#include "app/game_components.hpp"
#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/button.hpp"
#include "race/game_manager.hpp"
#include "race/settings_keys.hpp"
#include "frontend/main_menu.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

namespace tarmac::test {
namespace {

TEST(MenuChampionshipStart, TheChoicePageStartsTheFirstTrackOfTheChosenChampionship) {
    GameWorld world({.seed = 2, .components = app::registerGameComponents});
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(2);
    world.store().setString(keys::WhichGameMode, keys::mode::Championship);
    world.store().setInt(keys::HowManyPlayers, 1);
    world.scene().find("Canvas_MainMenu")->get<Menu_Manager>()->GoToOtherPageWithHisNumber(11);
    world.frames(3);
    const auto slot = [&](int s) {
        return world.scene().find("Canvas_MainMenu/Page11/Slot_" + std::to_string(s) + "/Btn_Slot")->get<ui::Button>();
    };
    const auto confirmation = [&] { return world.scene().find("Canvas_MainMenu/Page11/Grp_YesNo_Start"); };

    slot(1)->press();  // locked on a fresh store
    world.frames(1);
    EXPECT_FALSE(confirmation());
    slot(0)->press();
    world.frames(1);
    ASSERT_TRUE(confirmation());
    confirmation()->findChild("btn_Yes")->get<ui::Button>()->press();
    world.scripted().press(KeyCode::Space);
    world.seconds(0.4);
    EXPECT_EQ(world.scene().name(), "Menu") << "keys wait half a second";
    const _Championship* first = championshipM::instance->currentChampionship();
    ASSERT_TRUE(first);
    // The loading page follows the load (its last, full step is drawn in the frame that
    // switches, so the menu is gone when it could be read back).
    std::string lastShown;
    ASSERT_TRUE(world.runUntil(
        [&] {
            if (auto label = world.scene().find("Canvas_MainMenu/Page10/LoadingText"))
                lastShown = label->get<ui::Text>()->text;
            return world.scene().name() == first->scenesName[0];
        },
        5))
        << world.errors();
    EXPECT_TRUE(lastShown.starts_with("Loading ") && lastShown != "Loading 0%") << lastShown;
    world.scripted().release(KeyCode::Space);
    ASSERT_TRUE(world.runUntil([&] { return Game_Manager::instance && Game_Manager::instance->b_initDone; }, 5));
    EXPECT_EQ(world.store().getInt(keys::DifficultyChoise), first->AI_Difficulty[0]);
    EXPECT_TRUE(championshipM::instance) << "the manager lives on in the track scene";
    EXPECT_EQ(world.errors(), "");
}

TEST(MenuTrackLocks, TracksOfALockedChampionshipAreLockedInTheMenuUntilItOpens) {
    GameWorld world({.seed = 2, .components = app::registerGameComponents});
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(2);
    auto table = world.scene().find("ScrollMenu_Manager");
    ASSERT_TRUE(table && table->get<MainMenu>());
    const MainMenu& menu = *table->get<MainMenu>();
    ASSERT_TRUE(championshipM::instance && championshipM::instance->champInventory);
    const auto& catalogue = championshipM::instance->champInventory->listOfChampionship;
    ASSERT_GE(catalogue.size(), 2u);

    // A track that only a locked championship holds starts locked; one of an open one is open.
    const auto trackIndex = [&](const std::string& scene) {
        for (std::size_t i = 0; i < menu.SceneName.size(); ++i)
            if (menu.SceneName[i] == scene) return static_cast<int>(i);
        return -1;
    };
    for (const std::string& scene : catalogue[0].scenesName) EXPECT_TRUE(menu.isUnlocked(trackIndex(scene))) << scene;
    const std::string onlyLocked = "Crossway";
    ASSERT_GE(trackIndex(onlyLocked), 0);
    EXPECT_FALSE(menu.isUnlocked(trackIndex(onlyLocked)));

    // Winning the first championship opens the second one's tracks for Arcade and Time Trial.
    championshipM::instance->KVR_UnlockTrackInArcadeAndTimeTrialMode(1);
    for (const std::string& scene : catalogue[1].scenesName) EXPECT_TRUE(menu.isUnlocked(trackIndex(scene))) << scene;
}

}  // namespace
}  // namespace tarmac::test
