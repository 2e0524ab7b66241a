// The start of an online race as an idle player meets it: the count shows "3", "2", "1",
// "GO!", the cars stand on the grid until "GO!", and while the players stand still after it no
// car is respawned.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ai/car_ai.hpp"
#include "online/kvr_tessel_countdown.hpp"
#include "online_race_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/text.hpp"
#include "race/countdown.hpp"
#include "race/lap_counter.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {
namespace {

using test::OnlineRaceWorld;
using test::TestClient;

TEST(OnlineStart, TheCountShowsEveryStepHoldsTheCarsUntilGoAndRespawnsNoCarWhileThePlayersStandStill) {
    OnlineRaceWorld race;
    race.login("Anna");
    race.createRoom();
    TestClient& ben = race.join("Ben");
    race.loadTrack("Speedway");
    OnlineRaceWorld::publishLoaded(ben);
    ASSERT_TRUE(race.until([&] { return ben.got<net::event::CountdownExpired>(); }));
    race.makeCar(ben, race.client().playerNumber(ben.net.localActor()));
    ASSERT_TRUE(race.until([&] { return race.gameManager()->b_initDone; })) << race.world.errors();

    auto* countdown = race.gameManager()->countdown.get();
    auto* lapCounter = race.world.scene().find("StartLine_lapCounter")->get<LapCounter>();
    CarController* annas = race.manager()->carOf("Anna");
    ASSERT_NE(annas, nullptr);
    const Vec3 grid = annas->transform().position();
    std::vector<std::string> shown;
    bool heldUntilGo = true;
    ASSERT_TRUE(race.until([&] {
        const std::string& text = countdown->txt_Countdown->text;
        if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
        if (!lapCounter->startTimer)
            for (const auto& car : race.gameManager()->list_Cars)
                if (car && !car->b_CountdownActivate) heldUntilGo = false;
        return lapCounter->startTimer;
    })) << race.logSince();
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_TRUE(heldUntilGo) << "a car was let go before GO!";

    // Nobody presses a key for five seconds of play: the CPU cars behind the players' cars
    // hold back to leave them room, which is no reason to respawn them, and nothing moves the
    // players' cars.
    std::set<std::string> respawned;
    for (int i = 0; i < 300; ++i) {
        race.until([] { return true; });
        for (const auto& car : race.gameManager()->list_Cars)
            if (car && car->b_CarIsRespawning) respawned.insert(car->object().name());
    }
    EXPECT_EQ(respawned, std::set<std::string>{}) << race.logSince();
    EXPECT_LT(glm::distance(annas->transform().position(), grid), 1.0f);
}

}  // namespace
}  // namespace tarmac
