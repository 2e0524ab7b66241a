// A disk that fills up under the store (full_disk.hpp makes SQLite's writes fail as on a full
// disk): the store moves to memory with one error line and the game reads what it wrote;
// the file keeps what it held.
#include <gtest/gtest.h>

#include <string>

#include "full_disk.hpp"
#include "platform/settings/settings_store.hpp"
#include "temp_dir.hpp"

namespace tarmac {
namespace {

class FullDiskStoreTest : public ::testing::Test {
protected:
    FullDiskStoreTest() {
        Log quiet{16, false};
        auto store = SettingsStore::open(file, quiet);
        for (int i = 0; i < 50; ++i) EXPECT_TRUE(store->setInt("old" + std::to_string(i), i));
        EXPECT_TRUE(store->setString("mode", "TimeTrial"));
    }

    // The store as it is on disk, read once there is room again.
    void expectFileUnchanged() {
        disk.makeRoom();
        Log quiet{16, false};
        auto store = SettingsStore::open(file, quiet);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->getString("mode"), "TimeTrial");
        EXPECT_EQ(store->getInt("old49"), 49);
        EXPECT_FALSE(store->hasKey("players"));
    }

    test::FullDisk disk;
    test::TempDir dir;
    std::filesystem::path file = dir / "settings.db";
    Log log{64, false};
};

TEST_F(FullDiskStoreTest, AWriteThatFindsTheDiskFullIsKeptInMemory) {
    auto store = SettingsStore::open(file, log);
    ASSERT_TRUE(store->isPersistent());
    disk.fill();
    EXPECT_TRUE(store->setString("mode", "Arcade"));
    EXPECT_GT(disk.refusedWrites(), 0);
    EXPECT_FALSE(store->isPersistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find("\"mode\""), std::string::npos) << line;
    EXPECT_NE(line.find("disk is full"), std::string::npos) << line;
    EXPECT_NE(line.find("kept in memory for the rest of this run"), std::string::npos) << line;

    // What the file held comes along; later changes are made in memory, quietly.
    EXPECT_EQ(store->getString("mode"), "Arcade");
    EXPECT_EQ(store->getInt("old49"), 49);
    EXPECT_TRUE(store->setInt("players", 2));
    EXPECT_EQ(store->getInt("players"), 2);
    EXPECT_TRUE(store->deleteKey("old0"));
    EXPECT_FALSE(store->hasKey("old0"));
    EXPECT_EQ(log.lines().size(), 1u);
    const int refused = disk.refusedWrites();
    store->setInt("players", 3);
    EXPECT_EQ(disk.refusedWrites(), refused);  // the file is left alone
    store.reset();
    expectFileUnchanged();
}

TEST_F(FullDiskStoreTest, AStoreOpenedOnAFullDiskKeepsItsFirstChangeAndTheRest) {
    disk.fill();
    auto store = SettingsStore::open(file, log);
    EXPECT_TRUE(log.lines().empty());  // opening writes nothing
    EXPECT_TRUE(store->setString("mode", "Arcade"));
    EXPECT_TRUE(store->setInt("players", 2));
    EXPECT_EQ(store->getString("mode"), "Arcade");
    EXPECT_EQ(store->getInt("players"), 2);
    EXPECT_EQ(log.lines().size(), 1u);
    store.reset();
    expectFileUnchanged();
}

TEST_F(FullDiskStoreTest, DeletionsThatFindTheDiskFullAreKeptInMemory) {
    auto store = SettingsStore::open(file, log);
    disk.fill();
    EXPECT_TRUE(store->deleteAll());
    EXPECT_FALSE(store->hasKey("mode"));
    EXPECT_EQ(log.lines().size(), 1u);
    store.reset();
    expectFileUnchanged();
}

TEST(FullDiskNewStore, ANewStoreOnAFullDiskWorksInMemory) {
    test::FullDisk disk;
    test::TempDir dir;
    disk.fill();
    Log log{16, false};
    auto store = SettingsStore::open(dir / "settings.db", log);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->setInt("k", 1));
    EXPECT_EQ(store->getInt("k"), 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("disk is full"), std::string::npos) << log.lines()[0].text;
}

}  // namespace
}  // namespace tarmac
