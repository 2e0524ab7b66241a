// The vehicle's components as the data loader sees them: class names, field names in the
// declaration order, and the operations that interface buttons call.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/data/component_registry.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/vehicle_components.hpp"

namespace tarmac::vehicle_test {
namespace {

// Pins down the names through which data files and interface buttons reach the vehicle code, so
// that a rename or a reordering fails here. Component types are looked up in a registry filled by
// registerVehicleComponents, while fields and methods are read from the static type of
// CarController. The last test checks the values a car holds before any data is loaded into it.
std::vector<std::string_view> fieldNames(const ComponentType& type) {
    std::vector<std::string_view> names;
    for (const Field& f : type.fields()) names.push_back(f.name);
    return names;
}

TEST(VehicleRegistry, OffersEveryVehicleComponentByClassName) {
    ComponentRegistry registry;
    registerVehicleComponents(registry);
    for (std::string_view name : {"CarController", "SurfaceManager", "SlowDownCar", "SurfaceProbe", "KVR_Skid", "impact"})
        EXPECT_TRUE(registry.find(name)) << name;
    // The exact count makes a newly registered component fail until it is added to the list above.
    EXPECT_EQ(registry.size(), 6u);
}

// Fixes the first seven fields in order and the last one; the fields in between are checked for
// presence alone, so a new one may go there but not after the last.
TEST(VehicleRegistry, CarFieldsKeepTheirNamesAndOrder) {
    const auto names = fieldNames(CarController::staticType());
    const std::vector<std::string_view> firstFields{"myLayerMask", "b_Pause", "curveRotation", "curveAcceleration",
                                                    "playerNumber", "Input_Left", "Input_Right"};
    // Has to stop the test on failure: std::equal below reads as many names as firstFields has and
    // would run past the end of a shorter list.
    ASSERT_GE(names.size(), firstFields.size());
    EXPECT_TRUE(std::equal(firstFields.begin(), firstFields.end(), names.begin()));
    EXPECT_EQ(names.back(), "offsetRotationWall");
    // Every designer field of the car template can be set by name.
    for (std::string_view field : {"RayCastWheels", "Wheel_X_Rotate", "Wheel_Z_Rotate", "t_ApplyForce", "com",
                                   "eulerAngleVelocity", "springConstant", "damperConstant", "restLength", "key_Respawn",
                                   "ColliderCarOnBack", "RespawnCloud", "curve_01", "camTarget", "carPathFollow"})
        EXPECT_NE(std::find(names.begin(), names.end(), field), names.end()) << field;
}

TEST(VehicleRegistry, TouchButtonsReachTheCarsHooksByName) {
    const ComponentType& type = CarController::staticType();
    for (std::string_view hook : {"Btn_AccelerationActivate", "Btn_AccelerationDeactivate", "Btn_BreakActivate",
                                  "Btn_BreakDeactivate", "Btn_LeftActivate", "Btn_LeftDeactivate", "Btn_RightActivate",
                                  "Btn_RightDeactivate", "Btn_Respawn", "Pause"})
        EXPECT_TRUE(type.findMethod(hook)) << hook;
    CarController car;
    // Calls the hook as the loader would, through its name and an untyped pointer to the car, with
    // an empty argument because the hook takes none.
    type.findMethod("Btn_LeftActivate")->invoke(&car, MethodArg{});
    EXPECT_TRUE(car.b_btn_Left);
}

TEST(VehicleRegistry, ANewCarHasTheDesignersDefaults) {
    const CarController car;
    EXPECT_EQ(car.Input_Accelerator, "Vertical");
    EXPECT_EQ(car.Input_Break, "");
    EXPECT_EQ(car.key_Respawn, KeyCode::H);
    EXPECT_FLOAT_EQ(car.MaxSpeed, 3);
    EXPECT_FLOAT_EQ(car.Force, 120);
    EXPECT_FLOAT_EQ(car.BrakeForce, 35);
    EXPECT_FLOAT_EQ(car.CoeffZWhenCarIsSlow, 10);
    EXPECT_FLOAT_EQ(car.SlideEulerAngleY, 20);
    EXPECT_TRUE(car.b_allowRandomCarValue);
    EXPECT_TRUE(car.b_MaxAccelerationAfterCountdown);
    EXPECT_TRUE(car.b_InitInputWhenGameStart);
    EXPECT_EQ(car.springforce2.size(), 4u);
    EXPECT_EQ(car.Wheel_X_Rotate.size(), 4u);
    // Empty until the car is created in a scene, which fills in one rest height per wheel; the two
    // arrays above have their four entries from the start.
    EXPECT_TRUE(car.Wheel_X_RefLocalPosition.empty());
}

}  // namespace
}  // namespace tarmac::vehicle_test
