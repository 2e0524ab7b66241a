// The CPU difficulty data: a list entry for every CPU slot of a 20-car grid, Easy slower and
// sloppier than Medium than Expert for every slot, and cars of one level that spread out on
// a loop instead of running as one train.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "ai/difficulty_manager.hpp"
#include "content_world.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"

namespace tarmac::content_test {
namespace {

constexpr int kCpuSlots = 19;  // playerNumber 2 .. 20
// The values double as indices into DifficultyManager::difficulties and as the stored
// DifficultyChoise setting, so their order has to match the order of the levels in the data.
constexpr int kEasy = 0, kMedium = 1, kExpert = 2;

// A flat stadium loop: two straights of kStraight joined by half circles of kRadius, driven
// anticlockwise seen from above, starting at the foot of the right-hand straight.
class LoopWorld : public ContentGame {
public:
    static constexpr float kRadius = 6, kStraight = 24;

    // Stores the level and instantiates the difficulty data before any car is spawned. If the car
    // template is missing it records a failure and returns with field short, so callers check
    // field before they index it.
    void buildLoop(int level, int cars) {
        engine.service<SettingsStore>()->setInt(keys::DifficultyChoise, level);
        ground("Asphalt", Vec3(0), 120);
        if (const SceneObject* data = templates().find("DifficultyData")) scene().instantiate(*data).setName("Game_Manager");

        auto path = std::make_unique<SceneObject>("Track_Path");
        int n = 0;
        auto waypoint = [&](Vec3 p) { path->addChild("WP_" + std::to_string(n++)).transform().setPosition(p); };
        // Each piece of the loop leaves its end point to the next one, so no waypoint is doubled.
        // This straight runs from z = -12 to 9 in steps of 3, which is 8 points, and the arc then
        // begins at (6, 0, 12).
        for (float z = -kStraight / 2; z < kStraight / 2; z += 3) waypoint(Vec3(kRadius, 0, z));
        for (int a = 0; a < 12; ++a) {
            const float t = std::numbers::pi_v<float> * static_cast<float>(a) / 12;
            waypoint(Vec3(kRadius * std::cos(t), 0, kStraight / 2 + kRadius * std::sin(t)));
        }
        for (float z = kStraight / 2; z > -kStraight / 2; z -= 3) waypoint(Vec3(-kRadius, 0, z));
        // The angles run from 180 to 345 degrees in steps of 15. The point at 360 degrees is left
        // out because it would be the first waypoint, (6, 0, -12), again.
        for (int a = 0; a < 12; ++a) {
            const float t = std::numbers::pi_v<float> * (1 + static_cast<float>(a) / 12);
            waypoint(Vec3(kRadius * std::cos(t), 0, -kStraight / 2 + kRadius * std::sin(t)));
        }
        path->add<WaypointCircuit>().smoothRoute = true;
        // adopt takes over the unique_ptr but not a new copy of the object, so this raw pointer
        // stays good for as long as the scene keeps the path.
        circuit = &path->get<WaypointCircuit>()->object();
        scene().adopt(std::move(path));

        // Two columns behind the start, one car length and a half apart.
        for (int i = 0; i < cars; ++i) {
            // Number 1 is the player's, so the first car here gets number 2 and the field holds
            // CPU cars only.
            const int number = i + 2;
            SceneObject& target = scene().create("P" + std::to_string(number) + "_Target");
            target.addChild("P" + std::to_string(number) + "_Target_Part2");
            const float side = i % 2 == 0 ? -0.4f : 0.4f;
            // The integer division puts two cars in a row: cars 0 and 1 stand at z = -13 with x =
            // 5.6 and 6.4, car 2 at z = -14.5 with x = 5.6.
            const Vec3 at(kRadius + side, 0.15f, -kStraight / 2 - 1.0f - 1.5f * static_cast<float>(i / 2));
            CarController* car = spawnCar("Falcon", at);
            if (!car) {
                ADD_FAILURE() << "no Falcon";
                return;
            }
            // The number goes in before CarAI is switched on, so the AI is not enabled here under
            // another car's number.
            car->playerNumber = number;
            car->get<CarAI>()->setEnabled(true);
            field.push_back(car);
        }
    }

    // Route distance covered by a car since the start line.
    float progress(const CarController& car) const {
        const auto* follow = car.get<CarPathFollow>();
        const float length = circuit->get<WaypointCircuit>()->Length();
        // A lap counter of 1 means the first lap and adds nothing. On a route of 86 m, a counter
        // of 2 with progressDistance 10 gives 96 m.
        return follow->progressDistance + static_cast<float>(follow->iLapCounter - 1) * length;
    }

    SceneObject* circuit = nullptr;
    std::vector<CarController*> field;
};

// LoopWorld itself is no gtest fixture, which lets loneCpuSpeed build a new one for each level
// inside a single test. This class adds the fixture for tests that need just one loop.
class LoopTest : public ::testing::Test, public LoopWorld {};

class DifficultyDataTest : public ContentWorld {
protected:
    // Points into the template itself, without a copy, and is null when the template or its
    // DifficultyManager is missing.
    const std::vector<_difficulties>* levels() {
        const SceneObject* data = templates().find("DifficultyData");
        const DifficultyManager* manager = data ? data->get<DifficultyManager>() : nullptr;
        return manager ? &manager->difficulties : nullptr;
    }
};

TEST_F(DifficultyDataTest, EveryLevelListsEveryCpuSlotAndEasierLevelsAreSlowerAndSloppier) {
    const auto* all = levels();
    ASSERT_NE(all, nullptr);
    // Fatal, because the level constants index this list below.
    ASSERT_EQ(all->size(), 3u);
    for (const _difficulties& level : *all)
        for (std::size_t size : {level.addGlobalSpeedOffset.size(), level.waypointSuccesRate.size(),
                                 level.waypointMinTarget.size(), level.waypointMaxTarget.size(),
                                 level.speedSuccesRate.size(), level.speedOffset.size(),
                                 level.rotationSuccesRate.size(), level.rotationOffset.size()})
            EXPECT_GE(size, static_cast<std::size_t>(kCpuSlots));
    const auto& easy = (*all)[kEasy];
    const auto& medium = (*all)[kMedium];
    const auto& expert = (*all)[kExpert];
    for (std::size_t i = 0; i < kCpuSlots; ++i) {
        SCOPED_TRACE("CPU slot " + std::to_string(i));
        // Speed offsets must differ strictly from level to level, while the success rates below
        // may tie, as two levels at the cap of 100 would.
        EXPECT_LT(easy.addGlobalSpeedOffset[i], medium.addGlobalSpeedOffset[i]);
        EXPECT_LT(medium.addGlobalSpeedOffset[i], expert.addGlobalSpeedOffset[i]);
        EXPECT_LE(easy.speedSuccesRate[i], medium.speedSuccesRate[i]);
        EXPECT_LE(medium.speedSuccesRate[i], expert.speedSuccesRate[i]);
        EXPECT_LE(easy.rotationSuccesRate[i], medium.rotationSuccesRate[i]);
        EXPECT_LE(medium.rotationSuccesRate[i], expert.rotationSuccesRate[i]);
        // Only the outer levels are compared, so the data is free to place Medium's waypoint rate
        // anywhere from 0 to 100.
        EXPECT_LE(easy.waypointSuccesRate[i], expert.waypointSuccesRate[i]);
        // These bounds hold for each level on its own. In the last one, offsets of -0.5 and -0.6
        // leave 3.2 and pass, while -0.8 and -0.6 leave 2.9 and fail.
        for (const _difficulties* level : {&easy, &medium, &expert}) {
            EXPECT_LE(level->waypointMinTarget[i], 0);
            EXPECT_GE(level->waypointMaxTarget[i], 0);
            EXPECT_LT(level->waypointMaxTarget[i], 0.25f) << "the aim stays on a track a few cars wide";
            EXPECT_LE(level->speedOffset[i], 0) << "the upper end is the car's own 0";
            EXPECT_LE(level->rotationOffset[i], 0);
            EXPECT_GT(level->rotationOffset[i], -35) << "a CPU car must still turn";
            for (int rate : {level->waypointSuccesRate[i], level->speedSuccesRate[i], level->rotationSuccesRate[i]}) {
                EXPECT_GE(rate, 0);
                EXPECT_LE(rate, 100);
            }
            // The slowest car with the worst draw keeps a top speed a race can be run at.
            EXPECT_GT(4.3f + level->addGlobalSpeedOffset[i] + level->speedOffset[i], 3.0f);
        }
    }
    // The cars of a four-car race do not share a speed offset at any level.
    for (const _difficulties* level : {&easy, &medium, &expert})
        for (std::size_t a = 0; a < 3; ++a)
            for (std::size_t b = a + 1; b < 3; ++b) EXPECT_NE(level->addGlobalSpeedOffset[a], level->addGlobalSpeedOffset[b]);
}

// Mean speed along the route of one CPU car alone on the loop for 40 s.
float loneCpuSpeed(int level) {
    // Each call has its own world, destroyed on return, so no car or route position carries over
    // from one level to the next.
    LoopWorld world;
    world.buildLoop(level, 1);
    if (world.field.empty()) return 0;
    world.seconds(40);
    // The standing start counts in the mean, so the result lies below the speed the car cruises
    // at.
    return world.progress(*world.field[0]) / 40.0f;
}

TEST(DifficultyOnALoopTest, ALoneCpuCarLapsFasterTheHarderTheLevel) {
    const float easy = loneCpuSpeed(kEasy);
    const float medium = loneCpuSpeed(kMedium);
    const float expert = loneCpuSpeed(kExpert);
    std::printf("mean route speed of a lone CPU Falcon: Easy %.2f  Medium %.2f  Expert %.2f m/s\n", easy, medium, expert);
    EXPECT_GT(easy, 2.5f) << "an Easy car still races";
    // The margin is relative: with Expert at 4.0 m/s, Easy has to stay below 3.52.
    EXPECT_LT(easy, 0.88f * expert) << "a beginner can beat Easy";
    EXPECT_LT(easy, medium);
    EXPECT_LT(medium, expert);
    EXPECT_GT(expert, 0.85f * 4.55f) << "Expert drives the Falcon near its limit";
}

// WithParamInterface rather than TestWithParam, because LoopTest already brings in ::testing::Test
// and a second copy of that base would be ambiguous.
class CpuFieldTest : public LoopTest, public ::testing::WithParamInterface<int> {};

TEST_P(CpuFieldTest, ThreeEqualCarsOfOneLevelSpreadOutOnTheLoop) {
    buildLoop(GetParam(), 3);
    ASSERT_EQ(field.size(), 3u);
    seconds(45);
    std::vector<float> at;
    for (const CarController* car : field) {
        at.push_back(progress(*car));
        EXPECT_FALSE(car->b_CarIsRespawning);
    }
    // After sorting, at[0] is the car furthest back and at[2] the leader, whatever their numbers.
    std::sort(at.begin(), at.end());
    std::printf("level %d: progress after 45 s %.1f %.1f %.1f\n", GetParam(), at[0], at[1], at[2]);
    // A lap is about 48 m of straights plus 37.7 m of arcs, so 100 m takes a car past the start
    // line again.
    EXPECT_GT(at[0], 100.0f) << "every car laps";
    // The grid is only 1.5 m deep for three cars, so the starting places alone cannot give this
    // gap.
    EXPECT_GT(at[2] - at[0], 4.0f) << "the cars do not run nose to tail as one train";
}

INSTANTIATE_TEST_SUITE_P(Levels, CpuFieldTest, ::testing::Values(kEasy, kMedium, kExpert),
                         [](const auto& info) { return std::string(info.param == 0 ? "Easy" : info.param == 1 ? "Medium" : "Expert"); });

}  // namespace
}  // namespace tarmac::content_test
