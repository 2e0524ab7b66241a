/*
 * Checks the range and repeatability of the random numbers, and how the log limits and filters the
 * lines it keeps. Fixed seeds keep the random tests from changing between runs.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"

namespace tarmac {
namespace {

TEST(Random, IntegerRangesIncludeBothEnds) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = r.range(0, 100);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 100);
        seen.insert(v);
    }
    // The range 0 to 100 holds 101 values, and 5000 draws give each about fifty chances to appear.
    EXPECT_EQ(seen.size(), 101u);
    EXPECT_EQ(r.range(5, 5), 5);
    // Ends given in reverse order are accepted.
    const int swapped = r.range(3, -3);
    EXPECT_GE(swapped, -3);
    EXPECT_LE(swapped, 3);
}

TEST(Random, FloatRangesStayInsideBothEnds) {
    Random r(7);
    // Each starts at the opposite end, so the draws have to move both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.range(-2.0f, 2.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 2.0f);
        lo = std::min(lo, r.value());
        hi = std::max(hi, r.value());
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int va = a.range(0, 1000);
        EXPECT_EQ(va, b.range(0, 1000));
        differs |= va != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Log, KeepsTheLastLinesForTests) {
    Log log(3, false);
    log.info("KVR Creator : You need an EventSystem gameObject on your scene");
    log.warning("Respawn");
    log.error("Car Respawn");
    log.info("Start for the first Time");
    // The log holds three lines, so the fourth pushes out the first.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_FALSE(log.contains("KVR Creator"));
    // The text is matched anywhere in a line, so "Car Respawn" counts too.
    EXPECT_EQ(log.count("Respawn"), 2u);
    EXPECT_EQ(log.lines().back().text, "Start for the first Time");
    EXPECT_EQ(log.lines().front().level, LogLevel::Warning);
    log.setMinimumLevel(LogLevel::Warning);
    log.info("dropped");
    EXPECT_FALSE(log.contains("dropped"));
}

}  // namespace
}  // namespace tarmac
