// The car with its partners of the race: the CPU driver, the path follower, the session
// manager and the respawn queue.
#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "race/game_manager.hpp"
#include "race/respawn_order.hpp"
#include "test_car.hpp"

namespace tarmac::vehicle_test {
namespace {

// Checks what a car picks up from the other race objects in its scene and how it behaves with
// them. The tests place the partners a case needs, spawn cars among them, and then read the links,
// flags and sound blends the car has set. Partners such as the session manager, the path target
// and the respawn queue are created before the car, so they are there to be found when it starts.
// The last test follows two cars through a shared respawn spot over several seconds.
class PartnersTest : public CarTest {
protected:
    void SetUp() override { meshGround(); }

    SceneObject& checkpoint(const std::string& number, Vec3 position) {
        SceneObject& o = scene().create(number);
        o.setTag("Checkpoint");
        o.transform().setPosition(position);
        return o;
    }
    // A car template with its driver and path follower, like the game's cars.
    TestCar raceCar(Vec3 position, int playerNumber, bool cpu) {
        TestCar t = spawnCar({.position = position, .playerNumber = playerNumber});
        auto& driver = t.root->add<CarAI>();
        // The driver is switched before the first frame, because the car reads its state at
        // start-up to decide between a player car and a CPU car. The cpu option of spawnCar is
        // left alone, so the driver is what decides.
        driver.setEnabled(cpu);
        t.root->add<CarPathFollow>();
        return t;
    }
};

TEST_F(PartnersTest, AnEnabledDriverMakesACpuCarWithPositionalSounds) {
    TestCar player = raceCar(Vec3(0, 0.16f, 0), 1, false);
    TestCar cpu = raceCar(Vec3(4, 0.16f, 0), 2, true);
    frames(1);
    EXPECT_FALSE(player.car->b_AutoAcceleration);
    EXPECT_TRUE(cpu.car->b_AutoAcceleration);
    EXPECT_EQ(cpu.car->carAI.get(), cpu.root->get<CarAI>());
    EXPECT_EQ(cpu.car->carPathFollow.get(), cpu.root->get<CarPathFollow>());
    EXPECT_FLOAT_EQ(player.engineSound->spatialBlend, 0.25f);
    EXPECT_FLOAT_EQ(player.skidSound->spatialBlend, 0);
    EXPECT_FLOAT_EQ(cpu.engineSound->spatialBlend, 1);
    EXPECT_FLOAT_EQ(cpu.skidSound->spatialBlend, 1);
    EXPECT_FLOAT_EQ(cpu.impactSound->spatialBlend, 1);
}

// The manager exists before the car, and the test runs no frame between spawning and checking, so
// the countdown flag is already up when spawnCar returns. Starting it later would let the car move
// before the countdown.
TEST_F(PartnersTest, TheCarWaitsForTheStartWhenTheSessionUsesACountdown) {
    auto& manager = scene().create("Game_Manager").add<Game_Manager>();
    EXPECT_TRUE(manager.b_UseCountdown);
    TestCar t = spawnCar();
    EXPECT_EQ(t.car->gameManager.get(), &manager);
    EXPECT_TRUE(t.car->b_CountdownActivate);
}

TEST_F(PartnersTest, TheRespawnCheckpointIsTheOneClosestToThePathTarget) {
    checkpoint("1", Vec3(0, 0, 1));
    checkpoint("2", Vec3(0, 0, 12));
    // The target carries the player number in its name, matching player 1 below. From z = 11,
    // checkpoint "2" is 1 away and "1" is 10 away; measured from the car at z = 0 it would be the
    // other way round, 12 against 1.
    scene().create("P1_Target").transform().setPosition(Vec3(0, 0, 11));
    TestCar t = raceCar(Vec3(0, 0.16f, 0), 1, false);
    frames(1);
    ASSERT_TRUE(t.car->carPathFollow);
    EXPECT_EQ(t.car->FindClosestCheckpoint()->name(), "2") << "measured from the target ahead, not from the car";
}

TEST_F(PartnersTest, CarsQueuedOnOneCheckpointTakeTurnsAndWaitForTheSpotToClear) {
    scene().create("RespawnOrderList").add<respawnOrder>();
    checkpoint("5", Vec3(0, 0, 10));
    TestCar first = spawnCar({.position = Vec3(-3, 0.16f, 0)});
    TestCar second = spawnCar({.position = Vec3(3, 0.16f, 0)});
    frames(1);
    ASSERT_TRUE(first.car->respawnManager);
    first.car->RespawnTheCar();
    second.car->RespawnTheCar();
    // One second of waiting and one of gliding bring the first car to the spot, with 0.2 s to
    // spare. The second car has not left x = 3 by then.
    seconds(2.2f);
    EXPECT_FALSE(first.body->isKinematic()) << "the first car went straight onto the checkpoint";
    EXPECT_NEAR(first.position().z, 10, 0.05f);
    EXPECT_NEAR(second.position().x, 3, 1e-3f) << "the second waits for its turn";

    // By now the second car has been brought to the checkpoint too, but it is held kinematic
    // there, since releasing it would put two solid bodies in one place.
    seconds(3);
    EXPECT_TRUE(second.body->isKinematic()) << "the first car still stands on the spot";
    EXPECT_NEAR(second.position().z, 10, 1e-3f);
    first.car->Btn_AccelerationActivate();  // it drives off
    int waited = 0;
    // The bound of five seconds keeps a car that is not released from hanging the test; the check
    // after the loop then fails instead.
    while (second.body->isKinematic() && waited < 5 * kFramesPerSecond) {
        frames(1);
        ++waited;
    }
    EXPECT_FALSE(second.body->isKinematic());
    EXPECT_GT(first.position().z, 10.6f) << "released only once the first car had left its box";
}

}  // namespace
}  // namespace tarmac::vehicle_test
