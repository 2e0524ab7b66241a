// The key catalogue: stored data of earlier runs depends on these exact texts.
#include "race/settings_keys.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace tarmac {
namespace {

struct Text {
    // A std::string, so that EXPECT_EQ compares characters; two const char* would be compared as
    // pointers.
    std::string actual;
    const char* expected;
};

// The odd spellings are part of the contract: "DifficultyChoise" and the lower-case
// "chamionnshipState" must stay, since a corrected key would no longer find the value stored under
// the old one.
TEST(SettingsKeys, FixedKeysAndValuesAreSpelledAsStored) {
    const Text texts[] = {
        {std::string(keys::WhichGameMode), "Which_GameMode"},
        {std::string(keys::HowManyPlayers), "HowManyPlayers"},
        {std::string(keys::DifficultyChoise), "DifficultyChoise"},
        {std::string(keys::WeAreOnTrack), "WeAreOnTrack"},
        {std::string(keys::LastTableLoaded), "LastTableLoaded"},
        {std::string(keys::CurrentScore), "CurrentScore"},
        {std::string(keys::LastTimeTrialPlayer), "LastTimeTrialPlayer"},
        {std::string(keys::GlobalVolume), "GlobalVolume"},
        {std::string(keys::ChamionnshipState), "chamionnshipState"},
        {std::string(keys::LastOnlineTrack), "LastOnlineTrack"},
        {std::string(keys::mode::Arcade), "Arcade"},
        {std::string(keys::mode::TimeTrial), "TimeTrial"},
        {std::string(keys::mode::Championship), "Championship"},
        {std::string(keys::mode::OnlineMultiPlayer), "OnlineMultiPlayer"},
        {std::string(keys::Unlocked), "Unlocked"},
        {std::string(keys::BindingsSentinel), "PP_1_Desktop_Left"},
    };
    for (const Text& t : texts) EXPECT_EQ(t.actual, t.expected);
}

// Numbers go in as plain decimals, with their sign and no leading zeros, and names go in
// unchanged: an empty track name gives "_Lock" and a space is kept. INT_MIN gives the longest
// number, 11 characters with the minus.
TEST(SettingsKeys, BuildersConcatenateWithoutPadding) {
    const Text texts[] = {
        {keys::trackLock("Track_01"), "Track_01_Lock"},
        {keys::trackLock(""), "_Lock"},
        {keys::trackLeaderboard("Desert Loop"), "Desert Loop_Lead"},
        {keys::carLastSelection(0), "Player_0_CarLastSelection"},
        {keys::carLastSelection(2), "Player_2_CarLastSelection"},
        {keys::carLastSelection(10), "Player_10_CarLastSelection"},
        {keys::carLastSelection(-1), "Player_-1_CarLastSelection"},
        {keys::carLastSelection(INT_MIN), "Player_-2147483648_CarLastSelection"},
        {keys::carName(3), "Player_3_Car"},
        {keys::carName(123), "Player_123_Car"},
        {keys::binding(1, keys::device::Desktop, keys::action::Left), "PP_1_Desktop_Left"},
        {keys::binding(2, keys::device::Pad, keys::action::Pause), "PP_2_Pad_Pause"},
        {keys::binding(1, keys::device::Pad, keys::action::Break), "PP_1_Pad_Break"},
        {keys::binding(2, keys::device::Desktop, keys::action::Acceleration), "PP_2_Desktop_Acceleration"},
    };
    for (const Text& t : texts) EXPECT_EQ(t.actual, t.expected);
}

TEST(SettingsKeys, ActionsAndDevicesInOrder) {
    const char* actions[] = {"Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"};
    // Stops on a size mismatch, since the loop indexes BindingActions by the length of the local
    // list.
    ASSERT_EQ(keys::BindingActions.size(), std::size(actions));
    for (std::size_t i = 0; i < std::size(actions); ++i) EXPECT_EQ(keys::BindingActions[i], actions[i]) << i;
    ASSERT_EQ(keys::BindingDevices.size(), 2u);
    EXPECT_EQ(keys::BindingDevices[0], "Pad");
    EXPECT_EQ(keys::BindingDevices[1], "Desktop");
}

// 36 is 2 players x 2 devices x 9 actions. A set drops duplicates, so two combinations with the
// same key would make the size fall short.
TEST(SettingsKeys, BindingsAre36DistinctKeys) {
    std::set<std::string> all;
    for (int player = 1; player <= keys::BindingPlayerCount; ++player)
        for (auto device : keys::BindingDevices)
            for (auto action : keys::BindingActions) all.insert(keys::binding(player, device, action));
    EXPECT_EQ(all.size(), 36u);
    // The sentinel must be one of the generated keys: it is player 1, Desktop, Left.
    EXPECT_TRUE(all.count(std::string(keys::BindingsSentinel)));
    // rfind from position 0 can match only at the start, so this is a prefix check.
    for (const auto& key : all) EXPECT_EQ(key.rfind("PP_", 0), 0u) << key;
}

struct Score {
    float seconds;
    int milliseconds;
};

// Casting a NaN or an out-of-range double to int is undefined in C++, so such inputs need fixed
// results: too large or too small gives INT_MAX or INT_MIN, and NaN gives 0.
TEST(ScoreMilliseconds, RoundsToNearestWithHalvesToEven) {
    // Among the decimal rows, 0.0005 and 12.3455 show what a float product would change: it would
    // come out as exactly 0.5 and 12345.5, and then round to 0 and 12346.
    const Score cases[] = {
        {0.0f, 0},
        {0.5f, 500},
        {1.0f, 1000},
        {61.25f, 61250},
        {1.234f, 1234},          // 1233.99997 in binary
        // Exact halves: odd multiples of 1/16 s.
        {0.0625f, 62},           // 62.5
        {0.1875f, 188},          // 187.5
        {0.3125f, 312},          // 312.5
        {0.4375f, 438},          // 437.5
        {90.0625f, 90062},       // 90062.5
        {-0.0625f, -62},         // -62.5
        // Decimal halves are not halves as floats; the product is taken in double, where
        // float arithmetic would round them to a half first.
        {0.0005f, 1},            // 0.50000002
        {0.0025f, 2},            // 2.49999994
        {12.3455f, 12345},       // 12345.49999
        {59.9995f, 60000},       // 59999.50027
        // Beyond the int range and non-numbers.
        {1e10f, INT_MAX},
        {-1e10f, INT_MIN},
        {std::numeric_limits<float>::infinity(), INT_MAX},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Score& c : cases) EXPECT_EQ(keys::scoreMilliseconds(c.seconds), c.milliseconds) << c.seconds;
}

}  // namespace
}  // namespace tarmac
