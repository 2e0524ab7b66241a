/*
 * Checks Curve, which interpolates between time-sorted keys with cubic Hermite segments and holds
 * the end values outside them. A table of curves, times and expected values covers evaluation,
 * including infinite and NaN times and tangents. Separate tests cover how keys get in: sorting,
 * equal times and refusal of non-finite keys. A Keyframe is written as time, value, in-tangent,
 * out-tangent.
 */
#include "platform/core/curve.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarmac {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The results of addKey are ignored, so a refused key would just be missing from the curve.
Curve keysInOrder(std::vector<Keyframe> keys) {
    Curve c;
    for (const Keyframe& k : keys) c.addKey(k);
    return c;
}

struct EvalCase {
    // Becomes part of the test's name, so it has to be unique and made of characters GoogleTest
    // accepts there.
    std::string name;
    Curve curve;
    float t;
    float expected;
};

std::vector<EvalCase> evalCases() {
    // The slope is 4 / 2 = 2, so time 0.5 gives 1.
    const Curve ramp = Curve::linear(0.0f, 0.0f, 2.0f, 4.0f);
    const Curve falling = Curve::linear(-1.0f, 3.0f, 1.0f, -1.0f);
    Curve flat;  // zero tangents: smoothstep between the two values
    flat.addKey(0.0f, 0.0f);
    // Smoothstep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, which times 10 gives the expected
    // 1.5625.
    flat.addKey(1.0f, 10.0f);
    // Steep tangents that would overshoot if the ends extrapolated.
    const Curve steepEnds = keysInOrder({{1.0f, 2.0f, 50.0f, 50.0f}, {3.0f, 6.0f, -50.0f, -50.0f}});
    // Only the left key's out-tangent and the right key's in-tangent shape the segment,
    // each scaled by the segment length (2 here).
    const Curve leftOut = keysInOrder({{0.0f, 0.0f, 99.0f, 1.0f}, {2.0f, 0.0f, 0.0f, 99.0f}});
    // At the middle the in-tangent has weight -1/8: -1 * 2 * -0.125 = 0.25. The 99s sit on the
    // outer sides and would show at once if they were used.
    const Curve rightIn = keysInOrder({{0.0f, 0.0f, 99.0f, 0.0f}, {2.0f, 0.0f, -1.0f, 99.0f}});
    // An infinite out-tangent turns its own segment into a step that holds 1 until the next key.
    // The segment after it stays smooth, with (5 + 7) / 2 = 6 in its middle.
    const Curve stepOut = keysInOrder({{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f, 0.0f, 0.0f}, {2.0f, 7.0f, 0.0f, 0.0f}});
    // The step may also come from the right key's in-tangent, and the sign of the infinity makes
    // no difference.
    const Curve stepIn = keysInOrder({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, -kInf, 0.0f}});
    const Curve nanTangent = keysInOrder({{0.0f, 1.0f, 0.0f, kNaN}, {1.0f, 5.0f, 0.0f, 0.0f}});
    Curve single;
    single.addKey(3.0f, 7.5f);

    return {
        {"EmptyIsZero", Curve{}, 0.0f, 0.0f},
        {"EmptyIsZeroAnywhere", Curve{}, -12.0f, 0.0f},
        {"SingleKeyBefore", single, -100.0f, 7.5f},
        {"SingleKeyAt", single, 3.0f, 7.5f},
        {"SingleKeyAfter", single, 100.0f, 7.5f},
        {"ConstantAnywhere", Curve::constant(-2.5f), 42.0f, -2.5f},
        {"ClampBeforeFirst", steepEnds, 0.0f, 2.0f},
        {"ClampFarBeforeFirst", steepEnds, -kInf, 2.0f},
        {"ClampAfterLast", steepEnds, 4.0f, 6.0f},
        {"ClampFarAfterLast", steepEnds, kInf, 6.0f},
        {"NaNReadsAsFirstValue", steepEnds, kNaN, 2.0f},
        {"LinearQuarter", ramp, 0.5f, 1.0f},
        {"LinearMiddle", ramp, 1.0f, 2.0f},
        {"LinearThreeQuarters", ramp, 1.5f, 3.0f},
        {"LinearFallingMiddle", falling, 0.0f, 1.0f},
        {"LinearFallingQuarter", falling, -0.5f, 2.0f},
        {"LinearReversedArguments", Curve::linear(2.0f, 4.0f, 0.0f, 0.0f), 0.5f, 1.0f},
        {"FlatTangentsMiddleIsAverage", flat, 0.5f, 5.0f},
        {"FlatTangentsQuarterIsSmoothstep", flat, 0.25f, 1.5625f},
        {"FlatTangentsThreeQuarters", flat, 0.75f, 8.4375f},
        {"LeftOutTangentScaledBySpan", leftOut, 1.0f, 0.25f},
        {"RightInTangentScaledBySpan", rightIn, 1.0f, 0.25f},
        {"StepHoldsLeftValue", stepOut, 0.5f, 1.0f},
        {"StepHoldsJustBeforeRightKey", stepOut, 0.999f, 1.0f},
        {"StepReachesRightKey", stepOut, 1.0f, 5.0f},
        {"StepOnlyOnItsSegment", stepOut, 1.5f, 6.0f},
        {"StepFromNegativeInTangent", stepIn, 0.5f, 1.0f},
        {"NaNTangentIsStep", nanTangent, 0.5f, 1.0f},
    };
}

class CurveEvaluate : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvaluate, GivesExpectedValue) {
    const EvalCase& c = GetParam();
    EXPECT_NEAR(c.curve.evaluate(c.t), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveEvaluate, ::testing::ValuesIn(evalCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Curve, PassesThroughEveryKey) {
    const Curve c = keysInOrder({{0.0f, 1.0f, 0.0f, 3.0f}, {0.5f, -2.0f, 4.0f, -1.0f}, {2.0f, 8.0f, 2.0f, 0.0f}});
    // At a key's own time the tangents have no weight, so the value must come out whatever they
    // are.
    for (const Keyframe& k : c.keys()) EXPECT_FLOAT_EQ(c.evaluate(k.time), k.value) << "t = " << k.time;
}

TEST(Curve, UnsortedInsertionIsSorted) {
    Curve c;
    c.addKey(2.0f, 20.0f);
    c.addKey(0.0f, 0.0f);
    c.addKey(1.0f, 10.0f);
    c.addKey(-1.0f, 5.0f);
    ASSERT_EQ(c.keys().size(), 4u);
    const float times[] = {-1.0f, 0.0f, 1.0f, 2.0f};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(c.keys()[i].time, times[i]);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 15.0f);  // flat tangents, middle of the segment
    EXPECT_FLOAT_EQ(c.evaluate(-0.5f), 2.5f);

    // Building from a whole list must sort just as adding keys one by one does.
    const Curve built = Curve::fromKeys({{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}, {-1.0f, 5.0f}});
    ASSERT_EQ(built.keys().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(built.keys()[i].time, times[i]);
}

TEST(Curve, DuplicateTimesJumpToTheLaterKey) {
    Curve c;
    c.addKey(0.0f, 0.0f);
    c.addKey(1.0f, 5.0f);
    c.addKey(2.0f, 7.0f);
    c.addKey(1.0f, 9.0f);  // same time as an existing key: goes after it
    // Both keys at time 1 are kept; the new one does not replace the old.
    ASSERT_EQ(c.keys().size(), 4u);
    EXPECT_EQ(c.keys()[1].value, 5.0f);
    EXPECT_EQ(c.keys()[2].value, 9.0f);

    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 2.5f);  // approaches the first key at that time
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 9.0f);  // the later key wins at the shared time
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 8.0f);  // then leaves from it
}

TEST(Curve, DuplicateFirstTimes) {
    Curve c;
    c.addKey(1.0f, 5.0f);
    c.addKey(1.0f, 7.0f);
    // Before the shared time the first key's value holds; at it and after it, the last key's.
    EXPECT_EQ(c.evaluate(0.0f), 5.0f);
    EXPECT_EQ(c.evaluate(1.0f), 7.0f);
    EXPECT_EQ(c.evaluate(2.0f), 7.0f);
    c.addKey(2.0f, 9.0f);
    EXPECT_EQ(c.evaluate(0.0f), 5.0f);
    EXPECT_EQ(c.evaluate(1.0f), 7.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 8.0f);
    // Equal times would make the slope 0 / 0; the result must still be the value both ends share.
    EXPECT_EQ(Curve::linear(1.0f, 2.0f, 1.0f, 2.0f).evaluate(1.0f), 2.0f);
}

// Only the time and the value must be finite. Infinite and NaN tangents are accepted and read as
// steps, as the table above relies on.
TEST(Curve, RejectsNonFiniteKeys) {
    Curve c;
    EXPECT_FALSE(c.addKey(kNaN, 1.0f));
    EXPECT_FALSE(c.addKey(kInf, 1.0f));
    EXPECT_FALSE(c.addKey(0.0f, kNaN));
    EXPECT_TRUE(c.empty());
    EXPECT_TRUE(c.addKey(0.0f, 1.0f));
    EXPECT_EQ(c.keys().size(), 1u);

    // The first key has a NaN time and the last an infinite value, so one key is left and its
    // value holds everywhere.
    const Curve built = Curve::fromKeys({{kNaN, 1.0f}, {0.0f, 2.0f}, {1.0f, kInf}});
    ASSERT_EQ(built.keys().size(), 1u);
    EXPECT_EQ(built.evaluate(0.5f), 2.0f);
}

}  // namespace
}  // namespace tarmac
