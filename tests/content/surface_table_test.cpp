// The tracks' grip table: every surface the track builder tags, asphalt first, and off the
// asphalt a car is slower the looser the ground, yet still drives.
#include <algorithm>

#include "content_world.hpp"
#include "vehicle/surface_manager.hpp"

namespace tarmac::content_test {
namespace {

// Looser grounds later: the top speed must fall along this order.
const std::vector<std::string> kSurfaces{"Asphalt", "Dirt", "Grass", "Sand"};

class SurfaceTableTest : public ContentWorld {
protected:
    const grip_Datas* table() {
        const SceneObject* t = templates().find("SurfaceTable");
        const SurfaceManager* manager = t ? t->get<SurfaceManager>() : nullptr;
        return manager ? &manager->grip : nullptr;
    }
};

TEST_F(SurfaceTableTest, ListsEverySurfaceOfTheTracksOnceWithAsphaltAsTheFallback) {
    const grip_Datas* grip = table();
    ASSERT_NE(grip, nullptr);
    std::vector<std::string> tags;
    for (const _Surface& s : grip->listOfSurface) tags.push_back(s._Tag);
    EXPECT_EQ(tags, kSurfaces);
    float lightest = 1e9f;
    for (const std::string& name : kShippedCars)
        if (const SceneObject* car = templates().find(name))
            lightest = std::min(lightest, car->get<Rigidbody>()->mass());
    for (const _Surface& s : grip->listOfSurface) {
        SCOPED_TRACE(s._Tag);
        EXPECT_GT(s.BrakeForce, 0);
        EXPECT_GT(s.CoeffZWhenCarIsSlow, 0);
        // A stopped car's sideways drag must not overshoot in one 0.02 s step.
        EXPECT_LT(s.CoeffZWhenCarIsSlow * s.BrakeForce * kStep / lightest, 1.0f);
    }
    // After a car-to-car hit a car drags as on asphalt, whatever it drove on.
    EXPECT_FLOAT_EQ(grip->listOfSurface[0].BrakeForce, 35);
}

TEST_F(SurfaceTableTest, LooserGroundsCapTheCarLowerButItStillDrives) {
    // One lane per surface, far apart, with the table on "Surface_Manager" as a track has it.
    const SceneObject* source = templates().find("SurfaceTable");
    ASSERT_NE(source, nullptr);
    scene().instantiate(*source).setName("Surface_Manager");
    std::vector<CarController*> cars;
    for (std::size_t i = 0; i < kSurfaces.size(); ++i) {
        const float x = 120.0f * static_cast<float>(i);
        ground(kSurfaces[i], Vec3(x, 0, 40), 100);
        CarController* car = spawnCar("Falcon", Vec3(x, 0.15f, 0));
        ASSERT_NE(car, nullptr);
        cars.push_back(car);
    }
    seconds(1);
    for (CarController* car : cars) {
        ASSERT_NE(car->gripSurface, nullptr) << "found the table on Surface_Manager";
        car->Btn_AccelerationActivate();
    }
    std::vector<float> top(cars.size(), 0.0f);
    std::vector<int> fewestWheels(cars.size(), 4);
    for (int step = 0; step < 8 * kFramesPerSecond; ++step) {
        for (CarController* car : cars) car->CheckSurface();
        frames(1);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            top[i] = std::max(top[i], glm::length(cars[i]->rb->velocity()));
            fewestWheels[i] = std::min(fewestWheels[i], cars[i]->NumberOfWheelThatTouchGround);
        }
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(kSurfaces[i]);
        EXPECT_EQ(cars[i]->LastSuface, static_cast<int>(i));
        EXPECT_EQ(fewestWheels[i], 4);
        EXPECT_GT(top[i], 2.0f) << "a car can always drive back onto the road";
        if (i > 0) {
            EXPECT_LT(top[i], top[i - 1] - 0.3f) << "slower than on " << kSurfaces[i - 1];
        }
    }
    EXPECT_GT(top[0], 0.98f * cars[0]->MaxSpeed) << "asphalt lets the car reach its top speed";
}

}  // namespace
}  // namespace tarmac::content_test
