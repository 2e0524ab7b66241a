// Cost of settings writes and reads on a store file in a fresh temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"

namespace {

using tarmac::Log;
using tarmac::SettingsStore;
namespace keys = tarmac::keys;

// The library calls SetUp and TearDown around each run of a benchmark, outside the timed loop, so
// each run starts from a newly filled store and leaves no directory behind.
class StoreFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        // mkdtemp replaces the six X characters in place, so the path must be a writable string,
        // and only afterwards does it name the real directory.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-settings-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir = pattern;
        store = SettingsStore::open(dir / "settings.db", log);
        // A store of the size a played game reaches: bindings, locks, leaderboards.
        for (int player = 1; player <= keys::BindingPlayerCount; ++player)
            for (auto device : keys::BindingDevices)
                for (auto action : keys::BindingActions) store->setString(keys::binding(player, device, action), "LeftArrow");
        // Each of the 20 tracks gets a lock entry and a leaderboard of 400 characters, the length
        // that the leaderboard benchmark writes.
        for (int track = 0; track < 20; ++track) {
            store->setString(keys::trackLock("Track_" + std::to_string(track)), keys::Unlocked);
            store->setString(keys::trackLeaderboard("Track_" + std::to_string(track)), std::string(400, 'x'));
        }
        store->setInt(keys::HowManyPlayers, 2);
        store->setString(keys::WhichGameMode, keys::mode::Arcade);
    }
    void TearDown(const benchmark::State&) override {
        // The store goes first, so that it no longer uses its file when the directory is deleted.
        store.reset();
        std::error_code ec;
        // The directory name stays empty when none was created, and then nothing is removed. The
        // error code overload reports a failed removal without throwing.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // Declared before the store, which is opened with it: members are destroyed in reverse order,
    // so the log outlives the store.
    Log log{64, true};
    std::filesystem::path dir;
    std::unique_ptr<SettingsStore> store;
};

BENCHMARK_F(StoreFixture, SetInt)(benchmark::State& state) {
    int value = 0;
    // The value grows with each iteration, so no write repeats the one before it.
    for (auto _ : state) benchmark::DoNotOptimize(store->setInt(keys::LastTableLoaded, ++value));
}

BENCHMARK_F(StoreFixture, SetString)(benchmark::State& state) {
    const std::string values[2] = {"Arcade", "TimeTrial"};
    int i = 0;
    // The lowest bit of the counter alternates between the two strings, starting with "TimeTrial",
    // so each write changes the value.
    for (auto _ : state) benchmark::DoNotOptimize(store->setString(keys::WhichGameMode, values[++i & 1]));
}

BENCHMARK_F(StoreFixture, SetStringLeaderboard)(benchmark::State& state) {
    std::string board(400, 'a');
    for (auto _ : state) {
        // Steps the first letter through the alphabet, with 'z' going back to 'a' (26 % 26 = 0),
        // so successive boards differ while their length stays 400. The key is built inside the
        // loop and is part of the measured time.
        board[0] = static_cast<char>('a' + (board[0] - 'a' + 1) % 26);
        benchmark::DoNotOptimize(store->setString(keys::trackLeaderboard("Track_3"), board));
    }
}

BENCHMARK_F(StoreFixture, GetInt)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(keys::HowManyPlayers));
}

BENCHMARK_F(StoreFixture, GetString)(benchmark::State& state) {
    // Built once before the loop, so the timing covers the lookup and not the making of the key.
    const std::string key = keys::binding(1, keys::device::Desktop, keys::action::Left);
    for (auto _ : state) benchmark::DoNotOptimize(store->getString(key));
}

// SetUp does not write this key, so the benchmark measures a lookup that finds nothing.
BENCHMARK_F(StoreFixture, HasKeyAbsent)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(store->hasKey(keys::CurrentScore));
}

}  // namespace
