/*
 * Exercises the settings store against a real SQLite file in a temporary directory: typed values
 * are written through one store and read back, often after closing and reopening it, so that both
 * the live connection and the file's contents are checked. Reads give the empty value of the asked
 * type when a key is absent or holds another type, and hasKey tells an absent key from a stored
 * empty value. The later tests damage the table or block the directory and follow the store as it
 * falls back to memory, using the log to check what was reported.
 */
#include "platform/settings/settings_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "temp_dir.hpp"

namespace tarmac {
namespace {

// The member order matters: the file path is built from the directory, and the store is opened
// with both the path and the log, so it comes last. Destruction runs the other way, closing the
// store before its log and directory go.
class SettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> openStore() { return SettingsStore::open(file, log); }
    // The old store is released before the new one opens; a plain assignment would open the second
    // while the first was still alive, and the test would not show what survives a close.
    void reopen() {
        store.reset();
        store = openStore();
    }

    test::TempDir dir;
    std::filesystem::path file = dir / "data" / "settings.db";
    Log log{256, false};
    std::unique_ptr<SettingsStore> store = openStore();
};

TEST_F(SettingsStoreTest, OpensQuietlyInNewDirectories) {
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->file(), file);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsStoreTest, AbsentKeysReadAsEmptyValues) {
    EXPECT_FALSE(store->hasKey("missing"));
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getFloat("missing"), 0.0f);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_FALSE(store->hasKey("missing"));  // reads create nothing
}

TEST_F(SettingsStoreTest, IntegersRoundTripAcrossReopen) {
    const std::vector<int> values{0, 1, -1, 42, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(store->setInt("int" + std::to_string(i), values[i]));
    // Pass 0 reads through the store that wrote the values, pass 1 through a freshly opened one.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(store->getInt("int" + std::to_string(i)), values[i]) << "value " << values[i] << " pass " << pass;
        reopen();
    }
}

// Bits are compared because == treats 0.0f and -0.0f as equal, so a lost sign would go unnoticed.
// The smallest denormal and the infinities check that nothing is flushed or clamped on the way.
TEST_F(SettingsStoreTest, FloatsRoundTripBitForBitAcrossReopen) {
    const std::vector<float> values{0.0f,
                                    -0.0f,
                                    1.0f,
                                    0.5f,
                                    0.1f,
                                    -123.456f,
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::lowest(),
                                    std::numeric_limits<float>::min(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(store->setFloat("f" + std::to_string(i), values[i]));
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("f" + std::to_string(i))),
                      std::bit_cast<std::uint32_t>(values[i]))
                << "value " << values[i] << " pass " << pass;
        reopen();
    }
}

TEST_F(SettingsStoreTest, NanStaysAFloat) {
    // SQLite turns a NaN bound as a double into NULL, so this value needs its own check that the
    // key survives as a float. NaN is unequal to itself, hence isnan instead of a comparison.
    ASSERT_TRUE(store->setFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    reopen();
    EXPECT_TRUE(store->hasKey("nan"));
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    EXPECT_EQ(store->getInt("nan"), 0);
    EXPECT_EQ(store->getString("nan"), "");
}

TEST_F(SettingsStoreTest, TextsRoundTripAcrossReopen) {
    // The list covers quoting, UTF-8, commas, outer spaces and a long text. The explicit length 10
    // keeps the NUL and what follows it (3 + 1 + 6 characters); without it the std::string would
    // end at "nul".
    const std::vector<std::string> values{
        "",
        "Arcade",
        "Grand Prix \"Ålesund\" – 東京 🏁",
        "True,False,True,",
        "Bob,61250,,61250,Ann,70001,,70001,",
        "it's; DROP TABLE settings; --",
        std::string("nul\0inside", 10),
        "  leading and trailing spaces  ",
        std::string(100000, 'x'),
    };
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(store->setString("s" + std::to_string(i), values[i]));
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(store->getString("s" + std::to_string(i)), values[i]) << "text " << i << " pass " << pass;
        reopen();
    }
}

TEST_F(SettingsStoreTest, KeysAreExactTexts) {
    const std::vector<std::string> keys{"", "k", "K", "k ", " k", "clé", "a,b", "quote\"d", std::string("n\0l", 3)};
    // Values start at 1 because an absent key reads as 0, so a missing key cannot pass as the
    // first one. Distinct values also show keys that were merged: if "k" and "K" were one key, the
    // later write of 3 would replace the 2.
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store->setInt(keys[i], static_cast<int>(i) + 1));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store->hasKey(keys[i])) << i;
        EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 1) << "key " << i;
    }
    EXPECT_FALSE(store->hasKey("n"));  // the key with a NUL is not cut at it
}

TEST_F(SettingsStoreTest, EmptyTextIsStoredNotAbsent) {
    // getString answers "" for an absent key too, so only hasKey can show that the empty text was
    // really stored.
    ASSERT_TRUE(store->setString("empty", ""));
    reopen();
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty"), "");
    EXPECT_FALSE(store->hasKey("never"));
}

TEST_F(SettingsStoreTest, ReadsOfAnotherTypeGiveTheEmptyValue) {
    ASSERT_TRUE(store->setInt("int", 7));
    ASSERT_TRUE(store->setFloat("float", 2.5f));
    ASSERT_TRUE(store->setString("text", "12"));
    ASSERT_TRUE(store->setString("numericText", "3.5"));

    // A read does not convert between types, even where the number would fit: the integer 7 read
    // as a float is 0.0f, not 7.0f.
    EXPECT_EQ(store->getFloat("int"), 0.0f);
    EXPECT_EQ(store->getString("int"), "");
    EXPECT_EQ(store->getInt("float"), 0);
    EXPECT_EQ(store->getString("float"), "");
    EXPECT_EQ(store->getInt("text"), 0);  // no conversion of "12"
    EXPECT_EQ(store->getFloat("numericText"), 0.0f);
    // The right type still reads the value.
    EXPECT_EQ(store->getInt("int"), 7);
    EXPECT_EQ(store->getFloat("float"), 2.5f);
    EXPECT_EQ(store->getString("text"), "12");
}

TEST_F(SettingsStoreTest, OverwriteReplacesValueAndType) {
    ASSERT_TRUE(store->setInt("k", 5));
    ASSERT_TRUE(store->setInt("k", 6));
    EXPECT_EQ(store->getInt("k"), 6);

    ASSERT_TRUE(store->setString("k", "six"));
    // One key holds one value of one type, so the text replaces the integer 6 and does not sit
    // beside it.
    EXPECT_EQ(store->getInt("k"), 0);
    EXPECT_EQ(store->getString("k"), "six");

    ASSERT_TRUE(store->setFloat("k", 6.5f));
    reopen();
    EXPECT_EQ(store->getString("k"), "");
    EXPECT_EQ(store->getFloat("k"), 6.5f);
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesOnlyThatKey) {
    ASSERT_TRUE(store->setInt("a", 1));
    ASSERT_TRUE(store->setString("b", "two"));
    ASSERT_TRUE(store->deleteKey("a"));
    EXPECT_TRUE(store->deleteKey("a"));        // absent again: not an error
    EXPECT_TRUE(store->deleteKey("neverSet"));
    reopen();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a"), 0);
    EXPECT_EQ(store->getString("b"), "two");
}

TEST_F(SettingsStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    ASSERT_TRUE(store->setInt("a", 1));
    ASSERT_TRUE(store->setFloat("b", 2.0f));
    ASSERT_TRUE(store->setString("c", "3"));
    ASSERT_TRUE(store->deleteAll());
    reopen();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->hasKey(key)) << key;
    ASSERT_TRUE(store->setInt("a", 10));
    EXPECT_EQ(store->getInt("a"), 10);
}

TEST_F(SettingsStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    // Both stores stay open on the same file, and neither is reopened before reading. A store that
    // answered from its own cached copy would still return 1 after the other has written the text.
    auto other = openStore();
    ASSERT_TRUE(store->setInt("x", 1));
    EXPECT_EQ(other->getInt("x"), 1);
    ASSERT_TRUE(other->setString("x", "changed"));
    EXPECT_EQ(store->getInt("x"), 0);
    EXPECT_EQ(store->getString("x"), "changed");
    ASSERT_TRUE(other->deleteAll());
    EXPECT_FALSE(store->hasKey("x"));
}

// A store whose table vanished behind its back (another program): reads fail, logged
// without flooding the log; the first write the file refuses moves the store to memory,
// where the game's changes are kept for the run.
TEST_F(SettingsStoreTest, FailuresAfterOpeningAreLoggedNotThrown) {
    ASSERT_TRUE(store->setInt("k", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The table is dropped through a separate connection, so the open store learns of it only when
    // its next statement fails.
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE settings", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Each failed read still answers with the empty value. The 100 reads here and the hasKey below
    // would make 101 error lines, but the log stops at 20, the closing notice included.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store->getInt("k"), 0);
    EXPECT_FALSE(store->hasKey("k"));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("\"k\""), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(log.lines().size(), 20u);
    EXPECT_TRUE(log.contains("further settings store errors are not logged"));

    // Clearing the log lets the move to memory be counted on its own; it is still reported
    // although the limit on read errors has been reached.
    log.clear();
    // Failed reads alone leave the store on its file; it is the refused write that moves it.
    EXPECT_TRUE(store->isPersistent());
    // The write reports success because the value is kept in memory, and the reads below find it
    // there.
    EXPECT_TRUE(store->setInt("k", 2));
    EXPECT_FALSE(store->isPersistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("kept in memory"), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(store->getInt("k"), 2);
    EXPECT_TRUE(store->setString("k", "two"));
    EXPECT_EQ(store->getString("k"), "two");
    EXPECT_TRUE(store->deleteKey("k"));
    EXPECT_FALSE(store->hasKey("k"));
    EXPECT_TRUE(store->deleteAll());
    // Still the single line from the move: later writes and deletes work in memory and report
    // nothing more.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SettingsStoreFallback, UnusableDirectoryGivesAWorkingStoreInMemory) {
    test::TempDir dir;
    // A regular file stands where the store needs a directory, so the path below it cannot be
    // created. The temporary stream closes at the end of the statement, before the store is
    // opened.
    std::ofstream(dir / "plain-file") << "not a directory";
    Log log{256, false};
    auto store = SettingsStore::open(dir / "plain-file" / "settings.db", log);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->isPersistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find((dir / "plain-file" / "settings.db").string()), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("memory"), std::string::npos);

    EXPECT_TRUE(store->setInt("k", 3));
    EXPECT_EQ(store->getInt("k"), 3);
    EXPECT_TRUE(store->setString("k", "t"));
    EXPECT_EQ(store->getString("k"), "t");
}

TEST(SettingsStoreFallback, StoreInMemoryBehavesLikeAFileStore) {
    Log log{16, false};
    auto store = SettingsStore::openInMemory(log);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->file().empty());
    EXPECT_TRUE(store->setFloat("v", 0.25f));
    EXPECT_EQ(store->getFloat("v"), 0.25f);
    EXPECT_EQ(store->getInt("v"), 0);
    EXPECT_TRUE(store->deleteKey("v"));
    EXPECT_FALSE(store->hasKey("v"));
    // A store asked for in memory logs nothing, unlike the fallback above, which reports an error
    // because a file was wanted.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tarmac
