// Difficulty: a CPU car copies its entry (playerNumber - 2) of the level stored under
// "DifficultyChoise", then draws its random offsets against the copied success rates.
#include <nlohmann/json.hpp>

#include "ai_fixture.hpp"
#include "platform/data/diagnostics.hpp"
#include "platform/data/field_reader.hpp"
#include "race/settings_keys.hpp"

namespace tarmac::ai_test {
namespace {

// Level l, entry e: values that name their level and entry (rates stay at 100, so that the
// draws that follow give 0 and leave the copied values alone).
std::vector<_difficulties> numberedLevels(int levels, int entries) {
    std::vector<_difficulties> out(static_cast<std::size_t>(levels));
    for (int l = 0; l < levels; ++l) {
        _difficulties& d = out[static_cast<std::size_t>(l)];
        for (int e = 0; e < entries; ++e) {
            // The tag is unique while a level has at most ten entries: level 2, entry 3 gives 23,
            // so its speed offset is -0.46 and its rotation offset -23. A value copied from the
            // wrong level or entry therefore shows in the number itself.
            const float tag = static_cast<float>(l * 10 + e);
            d.addGlobalSpeedOffset.push_back(-0.01f * tag);
            d.waypointSuccesRate.push_back(100);
            d.waypointMinTarget.push_back(-0.001f * tag);
            d.waypointMaxTarget.push_back(0.001f * tag);
            d.speedSuccesRate.push_back(100);
            d.speedOffset.push_back(-0.02f * tag);
            d.rotationSuccesRate.push_back(100);
            d.rotationOffset.push_back(-tag);
        }
    }
    return out;
}

// The entry is the list index the car is expected to read, written out beside the car's number:
// number 4 belongs to entry 2, since player one takes no entry.
struct EntryCase {
    int level;
    int playerNumber;
    int entry;
};

class DifficultyEntryTest : public AiTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(DifficultyEntryTest, CopiesTheEntryOfItsNumberFromTheStoredLevel) {
    const EntryCase& c = GetParam();
    // The level is stored and the manager exists before the car runs its first frame, because by
    // the end of that frame the values must have been copied.
    store().setInt(keys::DifficultyChoise, c.level);
    difficulty(numberedLevels(3, 4));
    StandInCar cpu = car(c.playerNumber, {0, 0, 0});
    CarAI& d = *cpu.driver;
    engine.frame();
    // For level 1 and car 4 the entry is 2 and the tag 12, so the driver should hold -0.012 and
    // 0.012 for the aim range, -0.24 for the speed offset and -12 for the angle.
    const float tag = static_cast<float>(c.level * 10 + c.entry);
    EXPECT_FLOAT_EQ(cpu.controller->offsetSpeedDifficultyManager, -0.01f * tag);
    EXPECT_FLOAT_EQ(d.TargetPosMin, -0.001f * tag);
    EXPECT_FLOAT_EQ(d.TargetPosMax, 0.001f * tag);
    EXPECT_FLOAT_EQ(d.offsetSpeedMin, -0.02f * tag);
    EXPECT_FLOAT_EQ(d.offsetRandomEulerAngleMin, -tag);
    // The upper ends keep the template's values.
    EXPECT_EQ(d.offsetSpeedMax, 0);
    EXPECT_EQ(d.offsetRandomEulerAngleMax, 0);
}

// Level 0, entry 0 has tag 0 and expects zeros. That still proves a copy for offsetSpeedMin, whose
// template value is -0.15.
INSTANTIATE_TEST_SUITE_P(Cases, DifficultyEntryTest,
                         ::testing::Values(EntryCase{0, 2, 0}, EntryCase{1, 4, 2}, EntryCase{2, 3, 1}, EntryCase{2, 5, 3}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names
                             // and needs them unique, so level and car number are joined without a
                             // separator, as in Level1Car4.
                             return "Level" + std::to_string(info.param.level) + "Car" + std::to_string(info.param.playerNumber);
                         });

// Car 3 reads entry 1. The three rates differ from one another, so a rate that lands in the wrong
// field is noticed.
TEST_F(AiTest, SuccessRatesAreCopiedToo) {
    auto levels = numberedLevels(2, 3);
    levels[1].waypointSuccesRate[1] = 11;
    levels[1].speedSuccesRate[1] = 22;
    levels[1].rotationSuccesRate[1] = 33;
    store().setInt(keys::DifficultyChoise, 1);
    difficulty(levels);
    StandInCar cpu = car(3, {0, 0, 0});
    engine.frame();
    EXPECT_EQ(cpu.driver->successRate_BestTargetPos, 11);
    EXPECT_EQ(cpu.driver->successRate_BestOffsetSpeed, 22);
    EXPECT_EQ(cpu.driver->successRate_BestOffsetRandomEulerAngle, 33);
}

// A roll of 0..100 can't exceed a rate of 100, so each draw yields 0. The offsets start at 0.4,
// 0.3 and 5 to show that the first frame writes that 0 over an old value and doesn't merely leave
// the field alone.
TEST_F(AiTest, BestRatesDrawZeroForEveryOffset) {
    store().setInt(keys::DifficultyChoise, 2);
    difficulty(DifficultyManager::defaultDifficulties());
    StandInCar cpu = car(2, {0, 0, 0});
    cpu.aim->transform().setLocalPosition({0.4f, 0, 0});
    cpu.controller->randomSpeedOffset = 0.3f;
    cpu.driver->offsetRandomEulerAngle = 5;
    engine.frame();
    EXPECT_EQ(aimOffset(cpu), 0);
    EXPECT_EQ(cpu.controller->randomSpeedOffset, 0);
    EXPECT_EQ(cpu.driver->offsetRandomEulerAngle, 0);
}

// The order of the draws is part of what is checked. All three take their numbers from one random
// sequence, so drawing speed before aim would give both a different value even with the same
// ranges.
TEST_F(AiTest, RateZeroDrawsEachOffsetFromItsRangeInOrder) {
    auto levels = numberedLevels(1, 1);
    levels[0].waypointSuccesRate = {0};
    levels[0].waypointMinTarget = {-0.15f};
    levels[0].waypointMaxTarget = {0.15f};
    levels[0].speedSuccesRate = {0};
    levels[0].speedOffset = {-0.4f};
    levels[0].rotationSuccesRate = {0};
    levels[0].rotationOffset = {-12};
    difficulty(levels);
    StandInCar cpu = car(2, {0, 0, 0});
    // The same rolls, made on a copy of the engine's random source.
    Random mirror = engine.random();
    // A draw takes one number for the roll and a second one only if the roll beats the rate. At
    // rate 0 a roll of 0 still counts as a success, gives 0 and leaves the second number for the
    // next draw. The copy has to be taken before the frame, while both sources are in the same
    // state.
    auto draw = [&](int rate, float min, float max) { return mirror.range(0, 100) > rate ? mirror.range(min, max) : 0.0f; };
    const float aim = draw(0, -0.15f, 0.15f);
    // The upper end 0 is the template's offsetSpeedMax, which the difficulty entry doesn't
    // replace; the angle below works the same way.
    const float speed = draw(0, -0.4f, 0);
    const float turn = draw(0, -12, 0);
    engine.frame();
    EXPECT_EQ(aimOffset(cpu), aim);
    EXPECT_EQ(cpu.controller->randomSpeedOffset, speed);
    EXPECT_EQ(cpu.driver->offsetRandomEulerAngle, turn);
    // Without this check the comparisons above could pass with zeros on both sides.
    EXPECT_NE(speed, 0) << "with seed 7 the rolls beat rate 0";
}

TEST_F(AiTest, RandomDrawsCanBeSwitchedOff) {
    StandInCar cpu = car(2, {0, 0, 0});
    CarAI& d = *cpu.driver;
    // The driver takes its aim object in the first frame, so the frame has to run before
    // F_RandomCarValues is called directly.
    engine.frame();
    d.successRate_BestTargetPos = -1;  // every roll beats it
    d.allowRandomValues = false;
    // Taken after the frame, so that only rolls made by the direct call below can separate the
    // engine's source from this copy.
    const Random before = engine.random();
    d.F_RandomCarValues();
    EXPECT_EQ(aimOffset(cpu), 0);
    Random untouched = before;
    // Equal next numbers mean equal positions in the sequence; a single roll inside the call would
    // have moved the engine's source ahead. Calling next() advances a source, which is why a
    // second, non-const copy is used.
    EXPECT_EQ(engine.random().next(), untouched.next()) << "no roll was made";
}

// Two ways to have no entry: the scene has no DifficultyManager, or the car is number 1, for which
// playerNumber - 2 would be -1.
struct NoCopyCase {
    const char* name;
    bool manager;
    int playerNumber;
};

class DifficultyNoCopyTest : public AiTest, public ::testing::WithParamInterface<NoCopyCase> {};

TEST_P(DifficultyNoCopyTest, TemplateValuesStayAndNoDrawIsMade) {
    const NoCopyCase& c = GetParam();
    if (c.manager) difficulty(numberedLevels(3, 4));
    else scene().create("Game_Manager");
    StandInCar cpu = car(c.playerNumber, {0, 0, 0});
    // The rate lies below the lowest roll, 0, and the range 0.1 to 0.2 leaves out 0, so an aim
    // offset of exactly 0 afterwards means that no draw took place.
    cpu.driver->successRate_BestTargetPos = -1;  // a draw would surely move the aim
    cpu.driver->TargetPosMin = 0.1f;
    cpu.driver->TargetPosMax = 0.2f;
    // Copied before the frame, because the draws under test would be made during it.
    const Random before = engine.random();
    engine.frame();
    EXPECT_EQ(cpu.controller->offsetSpeedDifficultyManager, 0);
    EXPECT_EQ(cpu.driver->TargetPosMin, 0.1f);
    EXPECT_EQ(aimOffset(cpu), 0);
    Random untouched = before;
    EXPECT_EQ(engine.random().next(), untouched.next());
}

INSTANTIATE_TEST_SUITE_P(Cases, DifficultyNoCopyTest,
                         ::testing::Values(NoCopyCase{"NoDifficultyManager", false, 2},
                                           NoCopyCase{"PlayerOne", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each list is checked for length on its own: a short one costs the car only that value and one
// report, while a level that doesn't exist costs it the whole copy, also with one report.
TEST_F(AiTest, ShortOrMissingLevelsKeepTheTemplateValuesAndAreReported) {
    store().setInt(keys::DifficultyChoise, 1);
    auto levels = numberedLevels(2, 3);
    levels[1].speedOffset.resize(1);  // nothing for car 4 (entry 2)
    difficulty(levels);
    StandInCar four = car(4, {0, 0, 0});
    // Neither the template's -0.15 nor the -0.24 that a full list would have given, so the value
    // can only survive if nothing is written.
    four.driver->offsetSpeedMin = -0.5f;
    engine.frame();
    EXPECT_EQ(four.driver->offsetSpeedMin, -0.5f);
    EXPECT_FLOAT_EQ(four.driver->offsetRandomEulerAngleMin, -12) << "the other lists still apply";
    EXPECT_EQ(engine.log().count("KVR Creator : "), 1u);

    // Only levels 0 and 1 exist. The log is counted from the start of the test, so the 2 below is
    // car 4's report plus one for car 5; car 4 adds none in its second frame.
    store().setInt(keys::DifficultyChoise, 7);
    StandInCar five = car(5, {3, 0, 0});
    engine.frame();
    EXPECT_EQ(five.driver->offsetSpeedMin, -0.15f);
    EXPECT_EQ(engine.log().count("KVR Creator : "), 2u);
}

// Nineteen entries serve cars 2 to 20, as car 20 reads entry 18; player one needs none.
TEST(DifficultyDefaultsTest, ThreeLevelsCoverTwentyCarGridsEasiestSlowest) {
    const DifficultyManager manager;
    ASSERT_EQ(manager.difficulties.size(), 3u);
    for (const _difficulties& level : manager.difficulties) {
        for (std::size_t size : {level.addGlobalSpeedOffset.size(), level.waypointSuccesRate.size(),
                                 level.waypointMinTarget.size(), level.waypointMaxTarget.size(), level.speedSuccesRate.size(),
                                 level.speedOffset.size(), level.rotationSuccesRate.size(), level.rotationOffset.size()})
            EXPECT_GE(size, 19u);
    }
    const auto& easy = manager.difficulties[0];
    const auto& medium = manager.difficulties[1];
    const auto& expert = manager.difficulties[2];
    // Per entry the speed offsets must rise strictly from easy to expert and end at 0 or below, so
    // no level makes a CPU car faster than its base speed.
    for (std::size_t i = 0; i < 19; ++i) {
        EXPECT_LT(easy.addGlobalSpeedOffset[i], medium.addGlobalSpeedOffset[i]);
        EXPECT_LT(medium.addGlobalSpeedOffset[i], expert.addGlobalSpeedOffset[i]);
        EXPECT_LT(easy.waypointSuccesRate[i], medium.waypointSuccesRate[i]);
        EXPECT_EQ(expert.waypointSuccesRate[i], 100);
        EXPECT_EQ(expert.speedSuccesRate[i], 100);
        EXPECT_EQ(expert.rotationSuccesRate[i], 100);
        EXPECT_LE(expert.addGlobalSpeedOffset[i], 0);
    }
    EXPECT_TRUE(_difficulties{}.addGlobalSpeedOffset.empty()) << "a new record starts empty";
}

// A new manager already holds three default levels. Reading one level from the data must leave
// exactly one, so the list is replaced and not appended to.
TEST(DifficultyDataTest, LevelsAreReadFromSceneData) {
    Log log(4096, false);
    Diagnostics diagnostics(log, "track.json");
    std::vector<PendingRef> pending;
    FieldReader reader(diagnostics, nullptr, pending);
    DifficultyManager manager;
    // The two numbers of a list differ, which exposes a reversed order, and no two lists hold the
    // same pair, which exposes a mixed-up field.
    const auto values = nlohmann::json::parse(R"({"difficulties": [
        {"addGlobalSpeedOffset": [-0.5, -0.6], "waypointSuccesRate": [20, 30], "waypointMinTarget": [-0.2, -0.1],
         "waypointMaxTarget": [0.2, 0.1], "speedSuccesRate": [40, 50], "speedOffset": [-0.3, -0.2],
         "rotationSuccesRate": [60, 70], "rotationOffset": [-15, -5]}]})");
    reader.readFields(DifficultyManager::staticType().fields(), &manager, "DifficultyManager", values, "/", "Game_Manager");
    EXPECT_EQ(diagnostics.errorCount(), 0);
    ASSERT_EQ(manager.difficulties.size(), 1u);
    const _difficulties& level = manager.difficulties[0];
    EXPECT_EQ(level.addGlobalSpeedOffset, (std::vector<float>{-0.5f, -0.6f}));
    EXPECT_EQ(level.waypointSuccesRate, (std::vector<int>{20, 30}));
    EXPECT_EQ(level.waypointMinTarget, (std::vector<float>{-0.2f, -0.1f}));
    EXPECT_EQ(level.waypointMaxTarget, (std::vector<float>{0.2f, 0.1f}));
    EXPECT_EQ(level.speedSuccesRate, (std::vector<int>{40, 50}));
    EXPECT_EQ(level.speedOffset, (std::vector<float>{-0.3f, -0.2f}));
    EXPECT_EQ(level.rotationSuccesRate, (std::vector<int>{60, 70}));
    EXPECT_EQ(level.rotationOffset, (std::vector<float>{-15, -5}));
}

}  // namespace
}  // namespace tarmac::ai_test
