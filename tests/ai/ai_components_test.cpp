// The data loader builds the CPU drivers' components by class name and sets their fields by
// the names the scene files use.
#include <string_view>
#include <vector>

#include "ai/ai_components.hpp"
#include "ai_fixture.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac::ai_test {
namespace {

// Keeps the order in which the type lists its fields, so comparing the result checks order as well
// as names. It holds views, not copies, and is valid only as long as the storage behind the names.
std::vector<std::string_view> fieldNames(const ComponentType& type) {
    std::vector<std::string_view> names;
    for (const Field& f : type.fields()) names.push_back(f.name);
    return names;
}

TEST(AiComponentsTest, EveryComponentIsRegisteredByItsClassName) {
    ComponentRegistry registry;
    registerAiComponents(registry);
    for (std::string_view name :
         {"CarPathFollow", "TriggersAI", "CheckOtherCarCollision", "PathCircuit", "CarAI", "DifficultyManager"}) {
        const ComponentType* type = registry.find(name);
        // This has to be an ASSERT: the next line dereferences type, and a failed ASSERT leaves
        // the test before that happens.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(type->create(), nullptr) << name;
    }
    // The loop proves that the six names are present; the size proves that nothing else was
    // registered.
    EXPECT_EQ(registry.size(), 6u);
}

TEST(AiComponentsTest, DriverFieldsAreDescribedInDeclarationOrder) {
    // The vectors are compared element by element, so a field that is added, removed, renamed or
    // moved in CarAI's description fails the test until this list is changed in the same place.
    const std::vector<std::string_view> expected = {
        "myLayerMask", "b_Pause", "Target", "carController", "CarAIEulerRotation", "Obstacles", "smoothAvoid",
        "b_DisableRotation", "CheckCarVelocity", "CarMoveForward", "b_endBackward", "carWaitBeforeBackwardDuration",
        "carBackwardDuration", "HowManyTimeCarCantMove", "obj_pivotCheckCarCollisionRearRight",
        "obj_pivotCheckCarCollisionFrontRight", "IsTouchingCar_OnHisRight", "WaitBeforeTakingDecision",
        "SecondCarOnRight", "allowRandomValues", "successRate_BestTargetPos", "TargetPosMin", "TargetPosMax",
        "successRate_BestOffsetSpeed", "offsetSpeedMin", "offsetSpeedMax", "successRate_BestOffsetRandomEulerAngle",
        "offsetRandomEulerAngleMin", "offsetRandomEulerAngleMax", "offsetRandomEulerAngle", "angle",
        "b_contactWithOtherCar", "impact", "difficultyManager", "ObstacleDistance", "raycastLength",
        "curveOvaidObstacle", "b_Impact"};
    EXPECT_EQ(fieldNames(CarAI::staticType()), expected);
    EXPECT_EQ(fieldNames(TriggersAI::staticType()),
              (std::vector<std::string_view>{"l_Cars", "l_allowRandomValue", "l_targetsValues", "successRate_BestTargetPos"}));
    EXPECT_EQ(fieldNames(CheckOtherCarCollision::staticType()), (std::vector<std::string_view>{"car", "CarTarget"}));
}

// Checks freshly constructed objects with no data loaded, so these are the values a scene gets for
// fields it does not set.
TEST(AiComponentsTest, ANewDriverHasTheDesignersDefaults) {
    const CarAI d;
    EXPECT_EQ(d.CarAIEulerRotation, 70);
    EXPECT_EQ(d.Obstacles, "Null");
    EXPECT_TRUE(d.CarMoveForward);
    EXPECT_TRUE(d.allowRandomValues);
    EXPECT_EQ(d.carWaitBeforeBackwardDuration, 2);
    EXPECT_EQ(d.carBackwardDuration, 1);
    EXPECT_EQ(d.raycastLength, 6);
    // The three success rates share one default. A failure here prints the value but not which of
    // the three it came from.
    for (int rate : {d.successRate_BestTargetPos, d.successRate_BestOffsetSpeed, d.successRate_BestOffsetRandomEulerAngle})
        EXPECT_EQ(rate, 100);
    // Values such as 0.15 have no exact binary form, so they are compared with a small tolerance;
    // whole numbers such as 0 and -10 are exact and use EXPECT_EQ.
    EXPECT_FLOAT_EQ(d.TargetPosMin, -0.15f);
    EXPECT_FLOAT_EQ(d.TargetPosMax, 0.15f);
    EXPECT_FLOAT_EQ(d.offsetSpeedMin, -0.15f);
    EXPECT_EQ(d.offsetSpeedMax, 0);
    EXPECT_EQ(d.offsetRandomEulerAngleMin, -10);
    EXPECT_EQ(d.offsetRandomEulerAngleMax, 0);
    const CarPathFollow f;
    // The lap counter starts at 1, not 0, while the distance starts at 0 and no path is assumed to
    // exist yet.
    EXPECT_EQ(f.iLapCounter, 1);
    EXPECT_EQ(f.progressDistance, 0);
    EXPECT_FALSE(f.pathExist);
}

}  // namespace
}  // namespace tarmac::ai_test
