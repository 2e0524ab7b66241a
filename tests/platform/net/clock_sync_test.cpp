#include <gtest/gtest.h>

#include "platform/net/clock_sync.hpp"

namespace tarmac::net {
namespace {

// The server's clock runs 1000 ms ahead of the client's; replies take uneven ways back.
TEST(ClockSync, TheShortestRoundTripSetsTheOffset) {
    ClockSync clock;
    EXPECT_FALSE(clock.synced());
    EXPECT_EQ(clock.serverMs(50), 50);
    // The welcome's time stands in until a round trip is measured, then gives way.
    clock.provisional(1100, 0);
    EXPECT_EQ(clock.serverMs(50), 1150);
    // sent, server stamp (true offset 1000, stamped at arrival at the server), received
    clock.sample(0, 1000 + 40, 50);     // 40 out, 10 back: estimate 1000 + 40 + 25 - 50 = 1015
    clock.sample(100, 1000 + 102, 104);  // 2 out, 2 back: exact
    clock.sample(200, 1000 + 210, 300);  // 10 out, 90 back: estimate 960
    EXPECT_TRUE(clock.synced());
    EXPECT_DOUBLE_EQ(clock.offsetMs(), 1000);
    EXPECT_DOUBLE_EQ(clock.roundTripMs(), 4);
    EXPECT_DOUBLE_EQ(clock.serverMs(500), 1500);
    // A reply that came back before it left is no sample.
    clock.sample(400, 0, 300);
    EXPECT_DOUBLE_EQ(clock.offsetMs(), 1000);
}

// Only recent samples count: once the best one is eight samples old, it is forgotten.
TEST(ClockSync, OldSamplesAreForgotten) {
    ClockSync clock;
    clock.sample(0, 1001, 2);
    for (int i = 1; i <= 8; ++i) clock.sample(i * 100, i * 100 + 2000 + 10, i * 100 + 20);
    EXPECT_DOUBLE_EQ(clock.offsetMs(), 2000);
}

}  // namespace
}  // namespace tarmac::net
