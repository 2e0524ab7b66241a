// The car's sensors as the templates place them: the CPU driver's side-contact and obstacle
// rays, the slow-down sensor at the nose, and the skid marks under the wheels.
#include "ai/car_ai.hpp"
#include "content_world.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/trail_renderer.hpp"

namespace tarmac::content_test {
namespace {

class CarSensorTest : public ContentWorld {
protected:
    void SetUp() override { ground(); }

    // A static wall slab on the wall layer, centred on `centre`.
    SceneObject& wall(Vec3 centre, Vec3 size) {
        SceneObject& o = scene().create("Wall");
        o.setTag("Wall");
        o.setLayer(kWallLayer);
        o.transform().setPosition(centre);
        o.add<BoxCollider>().setSize(size);
        return o;
    }

    // A CPU car held on the grid (its driver looks but does not drive).
    CarAI* restingDriver(Vec3 at) {
        CarController* car = spawnCar("Falcon", at);
        if (!car) return nullptr;
        car->b_CountdownActivate = true;
        car->get<CarAI>()->setEnabled(true);
        return car->get<CarAI>();
    }
};

struct SideCase {
    const char* name;
    float otherX;  // where the second car stands, sideways; 0: no second car
    bool touching;
};

class SideContactTest : public CarSensorTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideContactTest, OnlyACarAlongTheRightFlankCountsAsTouching) {
    CarAI* driver = restingDriver(Vec3(0, 0.15f, 0));
    ASSERT_NE(driver, nullptr);
    if (GetParam().otherX != 0) {
        ASSERT_NE(spawnCar("Comet", Vec3(GetParam().otherX, 0.15f, 0)), nullptr);
    }
    seconds(1);
    driver->CheckObstacles();
    EXPECT_EQ(driver->IsTouchingCar_OnHisRight, GetParam().touching);
    EXPECT_EQ(driver->Obstacles, "Null") << "the obstacle rays see neither its own parts nor cars";
}

INSTANTIATE_TEST_SUITE_P(Sides, SideContactTest,
                         ::testing::Values(SideCase{"Alone", 0, false}, SideCase{"Right", 0.52f, true},
                                           SideCase{"Left", -0.52f, false}, SideCase{"FarRight", 1.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarSensorTest, AWallAheadIsSeenByTheObstacleRays) {
    CarAI* driver = restingDriver(Vec3(0, 0.15f, 0));
    ASSERT_NE(driver, nullptr);
    // The rays reach 2 m, a couple of car lengths: a wall 1.65 m ahead is in reach.
    wall(Vec3(0, 0.3f, 1.8f), Vec3(6, 0.6f, 0.3f));
    seconds(1);
    driver->CheckObstacles();
    EXPECT_NE(driver->Obstacles, "Null");
    // The last ray that hits sets the distance: the slanted one from the front left wheel.
    EXPECT_GT(driver->ObstacleDistance, 1.1f);
    EXPECT_LT(driver->ObstacleDistance, 1.6f);
}

TEST_F(CarSensorTest, TheNoseSensorDampsACarPushingIntoAWall) {
    wall(Vec3(0, 0.25f, 3), Vec3(4, 0.5f, 0.3f));
    CarController* car = spawnCar("Spark");
    ASSERT_NE(car, nullptr);
    seconds(0.5f);
    car->Btn_AccelerationActivate();
    seconds(3);
    const Vec3 nose = car->frontCapsuleCollider->transform().position();
    EXPECT_LT(nose.z, 2.85f + 0.05f) << "stopped at the wall";
    EXPECT_LT(glm::length(car->rb->velocity()), 0.3f) << "held still while pushing";
    EXPECT_EQ(car->NumberOfWheelThatTouchGround, 4);
}

TEST_F(CarSensorTest, ADriftLeavesAMarkUnderEveryWheelOnTheGround) {
    CarController* car = spawnCar("Falcon");
    ASSERT_NE(car, nullptr);
    seconds(0.5f);
    car->Btn_AccelerationActivate();
    seconds(2);
    car->Btn_RightActivate();
    seconds(1.5f);
    EXPECT_FALSE(car->objSkid_Sound->mute) << "the drift sounds";
    const auto trails = scene().findComponents<render::TrailRenderer>();
    ASSERT_GE(trails.size(), 4u) << "one mark per wheel";
    for (const render::TrailRenderer* trail : trails) {
        const float y = trail->transform().position().y;
        EXPECT_GT(y, -0.02f);
        EXPECT_LT(y, 0.03f) << "the mark lies on the ground";
        EXPECT_GT(trail->points().size(), 3u) << "and follows the wheel";
    }
}

}  // namespace
}  // namespace tarmac::content_test
