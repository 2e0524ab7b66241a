// The car state replication on the shipped cars in a track scene of an online race: another
// player's car, made here from its template when his client creates it, is left to his
// stream (its networked child "Tessel" reads it, the car does not drive itself) and settles on
// the pose he sends.
#include <gtest/gtest.h>

#include <cmath>

#include "online/local_player_instance_kvr.hpp"
#include "online/online_race_world.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/net/state_stream.hpp"
#include "platform/physics/rigidbody.hpp"

namespace tarmac::test {
namespace {

// The car made here for the view `id`, once the session has made it.
CarController* carOfView(OnlineRaceWorld& race, std::uint32_t id) {
    net::NetworkView* view = race.session().findView(id);
    return view ? view->object().getInParent<CarController>() : nullptr;
}

TEST(ReplicatedCar, AnotherPlayersShippedCarFollowsHisStreamAndDoesNotDriveItself) {
    OnlineRaceWorld race;
    race.login("Anna");
    race.createRoom();
    TestClient& ben = race.join("Ben");
    ASSERT_NO_FATAL_FAILURE(race.loadTrack("Speedway"));
    // Views made before the level load reaches Ben would end with the previous level.
    ASSERT_TRUE(race.until([&] { return ben.got<net::event::LevelLoad>(); }));

    // Ben's own game makes his car on the second grid slot.
    auto start = race.startPosition(1);
    ASSERT_TRUE(start);
    const Vec3 grid = start->transform().position();
    const Quat facing = start->transform().rotation();
    const std::uint32_t id = ben.net.instantiate("Falcon", grid, facing).id;
    ASSERT_TRUE(race.until([&] { return carOfView(race, id) != nullptr; })) << race.world.errors();
    CarController& car = *carOfView(race, id);
    race.world.frames(1);
    ASSERT_TRUE(car.objTesselManager) << "the car's networked child carries the replication";
    EXPECT_FALSE(car.objTesselManager->returnIsMine());
    EXPECT_EQ(car.objTesselManager->returnOwnerNickName(), "Ben");
    EXPECT_FALSE(car.b_IsMine) << "Ben's client simulates Ben's car";

    // Ben's car has rolled 2 units ahead (short of a jump) and stands turned 30 degrees.
    const Vec3 ahead = grid + facing * Vec3(0, 0, 2);
    const Quat turned = facing * quatFromEuler({0, 30, 0});
    ben.net.setViewWriter(id, [&](net::StreamWriter& out) { net::write(out, {.position = ahead, .rotation = turned}); });
    const auto flatGap = [&] {
        const Vec3 d = car.rb->position() - ahead;
        return std::hypot(d.x, d.z);
    };
    ASSERT_TRUE(race.until([&] { return flatGap() < 0.05f; })) << "gap " << flatGap();
    EXPECT_NEAR(glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(car.rb->rotation(), turned))))), 0, 3);

    // Throttle held on the copy here moves nothing: the car stays on Ben's pose.
    car.Btn_AccelerationActivate();
    race.world.seconds(1);
    EXPECT_LT(flatGap(), 0.05f);
    EXPECT_EQ(race.world.errors(), "");
}

}  // namespace
}  // namespace tarmac::test
