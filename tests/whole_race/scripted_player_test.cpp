// Player 1 at the keyboard on every shipped track: the scripted driver holds the bound
// throttle key and steers towards the car's path target with the bound arrow keys; the car
// finishes three laps and the one-player race ends with its score stored.
#include "ai/car_ai.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"
#include "whole_race/scripted_driver.hpp"
#include "whole_race/whole_race_world.hpp"

namespace tarmac::whole_race_test {
namespace {

// A keyboard driver who never lifts still keeps to the same limits as the CPU cars.
constexpr double kTopSpeedMargin = 1.25;

class ScriptedPlayer : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptedPlayer, HoldingThrottleAndSteeringTowardsTheTargetFinishes) {
    WholeRace world;
    Ref<ScriptedDriver> driver;
    const auto addDriver = [&](Engine& engine) {
        auto& d = engine.scene().create("ScriptedDriver").add<ScriptedDriver>();
        d.keys = world.game.scripted;
        driver = &d;
    };
    ASSERT_TRUE(world.race(raceOptions(GetParam(), 1, false), addDriver)) << world.errors();
    const app::RaceResult& r = world.result;
    ASSERT_TRUE(driver && driver->driving()) << "the driver found no car or no P1_Target";
    EXPECT_GT(driver->steeringFrames, 0);

    ASSERT_FALSE(r.cars.empty()) << board(r);
    const app::CarResult& player = r.cars[0];
    const float top = fastestTopSpeed(world.engine, {kMixedGrid[0]});
    expectCarFinished(player, world.lapLength / (top * kTopSpeedMargin));

    // The car was the player's all race long, and its time is the stored score.
    auto* gm = Game_Manager::instance.get();
    ASSERT_TRUE(gm && gm->list_Cars[0]);
    EXPECT_FALSE(gm->list_Cars[0]->get<CarAI>()->enabled());
    EXPECT_EQ(world.engine.service<SettingsStore>()->getInt(keys::CurrentScore), keys::scoreMilliseconds(player.time))
        << board(r);
    EXPECT_EQ(world.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, ScriptedPlayer, ::testing::ValuesIn(kShippedTracks),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tarmac::whole_race_test
