// From the menu's car and track pages to the grid, headless on the shipped content: the car
// browsed on the car page, the track and difficulty of the track page, Play with the loading
// label rising through the load's steps, and a race whose every slot is the car the menu
// stored (the CPU cars drawn at random, not four copies of one car).
#include <gtest/gtest.h>

#include <set>

#include "ai/car_ai.hpp"
#include "app/game_components.hpp"
#include "frontend/car_selection.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/ui_buttons.hpp"
#include "race/game_manager.hpp"
#include "race/settings_keys.hpp"
#include "support/game_world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::test {
namespace {

// What the loading page's label reads when each frame is drawn.
class LabelWatch : public Component {
    TARMAC_COMPONENT(LabelWatch)
    Ref<ui::Text> label;
    std::vector<std::string>* shown = nullptr;
    void LateUpdate() override {
        if (label && (shown->empty() || shown->back() != label->text)) shown->push_back(label->text);
    }
};

TEST(MenuToGrid, TheChosenCarTrackAndDifficultyReachTheRace) {
    GameWorld world({.seed = 5, .components = app::registerGameComponents});
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(2);
    world.store().setInt(keys::HowManyPlayers, 1);
    world.store().setString(keys::WhichGameMode, keys::mode::Arcade);

    auto& cars = *world.scene().find("CheckCarSelection")->get<CarSelection>();
    cars.initCarSelection(1);
    world.frames(1);
    cars.NextCar(0);
    EXPECT_EQ(world.store().getInt(keys::carLastSelection(0)), 1);
    std::vector<std::string> chosen;
    for (int slot = 0; slot < 4; ++slot) chosen.push_back(world.store().getString(keys::carName(slot)));
    EXPECT_EQ(chosen[0], "Comet");

    auto& buttons = *world.scene().find("TrackSelection")->get<UIButtons>();
    buttons.NextScene();
    buttons.chooseDifficulty();
    buttons.chooseDifficulty();
    EXPECT_EQ(world.store().getInt(keys::DifficultyChoise), 1);
    EXPECT_EQ(world.store().getInt(keys::LastTableLoaded), 1);

    std::vector<std::string> shown;
    auto& watch = world.scene().create("Watch").add<LabelWatch>();
    watch.label = buttons.LoadingText;
    watch.shown = &shown;
    buttons.LoadASceneWhenPlayIsPressed_MainMenu();
    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "Hairpins"; }, 2)) << world.errors();
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading 0%", "Loading 50%", "Loading 100%"}));

    ASSERT_TRUE(world.runUntil([] { return Game_Manager::instance && Game_Manager::instance->b_initDone; }, 2));
    const auto& grid = Game_Manager::instance->list_Cars;
    ASSERT_EQ(grid.size(), 4u);
    std::set<std::string> cpuCars;
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_TRUE(grid[static_cast<std::size_t>(slot)]) << "slot " << slot;
        const CarController& car = *grid[static_cast<std::size_t>(slot)];
        EXPECT_EQ(car.object().name(), chosen[static_cast<std::size_t>(slot)]) << "slot " << slot;
        EXPECT_EQ(car.get<CarAI>()->enabled(), slot > 0) << "slot " << slot;
        if (slot > 0) cpuCars.insert(car.object().name());
    }
    EXPECT_GT(cpuCars.size(), 1u) << "the CPU cars are not all one car";
    EXPECT_EQ(world.errors(), "");
}

}  // namespace
}  // namespace tarmac::test
