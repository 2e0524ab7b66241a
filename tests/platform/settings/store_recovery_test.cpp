// Damaged and foreign store files: set aside with one log line, fresh store. (A sound file
// that cannot be written or read is left alone: store_read_only_test.cpp.)
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/settings/settings_store.hpp"
#include "temp_dir.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

// The default-constructed second iterator marks end of stream. A file that cannot be opened gives
// an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is flushed and closed at the end of this statement, so the bytes are in the
// file when the function returns. Existing content is replaced.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs SQL on a plain SQLite database, as another program would have left it.
void runSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied because SQLite owns the text until `sqlite3_free`. The assertion comes last since a
    // failing ASSERT returns at once and would skip the free and the close.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A real store holding enough keys to span several pages, closed (so its WAL is folded in).
void writeGoodStore(const fs::path& path) {
    Log log{16, false};
    auto store = SettingsStore::open(path, log);
    // 200 values of 100 bytes make at least 20,000 bytes, more than four pages of 4096.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->setString("old" + std::to_string(i), std::string(100, 'v')));
}

bool endsWith(const std::string& text, std::string_view end) {
    // The size test must come first: for a text shorter than `end` the unsigned subtraction would
    // wrap.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The store files set aside in `dir`, without their -wal / -shm companions unless asked.
std::vector<fs::path> setAsideFiles(const fs::path& dir, bool withCompanions = false) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") == std::string::npos) continue;
        if (withCompanions || !(endsWith(name, "-wal") || endsWith(name, "-shm"))) found.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting puts a set-aside file before its companions, since a
    // name sorts before the same name with a suffix, and "-shm" before "-wal".
    std::sort(found.begin(), found.end());
    return found;
}

struct DamageCase {
    // Becomes the end of the gtest name, so it must be unique within the suite and hold only
    // letters and digits.
    const char* name;
    // Starts from a path where nothing exists yet and must leave the unusable file there.
    std::function<void(const fs::path&)> damage;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the struct's
// raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {
protected:
    test::TempDir dir;
    // Built from `dir`, so it must stay declared after it.
    fs::path file = dir / "settings.db";
    Log log{256, false};
};

TEST_P(DamagedStoreTest, IsSetAsideWithOneLineAndAFreshStoreWorks) {
    ASSERT_NO_FATAL_FAILURE(GetParam().damage(file));
    // Must be read before `open`, which moves this file away and puts a fresh one in its place.
    const std::string damagedBytes = readFile(file);

    auto store = SettingsStore::open(file, log);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isPersistent());

    const auto aside = setAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch prints the message, not kilobytes of binary
    // data.
    EXPECT_TRUE(readFile(aside[0]) == damagedBytes) << "the file set aside was changed";
    // With start position 0, `rfind` can match only at the beginning: it returns 0 for the prefix
    // and npos otherwise.
    EXPECT_EQ(aside[0].filename().string().rfind("settings.db.corrupt-", 0), 0u) << aside[0];

    ASSERT_EQ(log.lines().size(), 1u);
    const LogLine& line = log.lines()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_NE(line.text.find('"' + file.string() + '"'), std::string::npos) << line.text;
    EXPECT_NE(line.text.find('"' + aside[0].string() + '"'), std::string::npos) << line.text;

    EXPECT_FALSE(store->hasKey("old0"));
    ASSERT_TRUE(store->setInt("new", 5));
    // Closes the store first; assigning straight from `open` would open the file a second time
    // while the old store still held it.
    store.reset();
    store = SettingsStore::open(file, log);
    EXPECT_EQ(store->getInt("new"), 5);
    EXPECT_EQ(log.lines().size(), 1u);  // the fresh file is accepted silently
    EXPECT_EQ(setAsideFiles(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"Garbage",
                   [](const fs::path& f) {
                       std::string bytes;
                       for (int i = 0; i < 300; ++i) bytes += "these bytes are no database\n";
                       writeFile(f, bytes);
                   }},
        DamageCase{"HeaderCutShort",
                   [](const fs::path& f) {
                       writeGoodStore(f);
                       // Less than SQLite's 100-byte file header.
                       fs::resize_file(f, 50);
                   }},
        DamageCase{"TruncatedToHalf",
                   [](const fs::path& f) {
                       writeGoodStore(f);
                       // The header stays whole, but pages it counts on are gone.
                       fs::resize_file(f, fs::file_size(f) / 2);
                   }},
        DamageCase{"PageOverwritten",
                   [](const fs::path& f) {
                       writeGoodStore(f);
                       // `in` together with `out` keeps the existing content; `out` alone would
                       // empty the file.
                       std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                       // With 4096-byte pages this is offset 4104, 8 bytes into the second page.
                       // The junk ends at 6104, so the first page, with the file header and the
                       // schema, stays intact.
                       io.seekp(4096 + 8);
                       const std::string junk(2000, '\xA5');
                       io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                   }},
        DamageCase{"ForeignDatabase",
                   [](const fs::path& f) { runSql(f, "CREATE TABLE scores (name TEXT, time INTEGER);"); }},
        DamageCase{"ForeignSettingsTable",
                   [](const fs::path& f) {
                       // The table name matches, yet that alone must not make the file pass as a
                       // store.
                       runSql(f, "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT);"
                                 "INSERT INTO settings VALUES ('HowManyPlayers', '2');");
                   }},
        DamageCase{"OurMarkWithWrongColumns",
                   [](const fs::path& f) {
                       writeGoodStore(f);
                       // Replacing the table leaves the file's header fields as the store set
                       // them, so only the columns are wrong.
                       runSql(f, "DROP TABLE settings; CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT);");
                   }},
        DamageCase{"UnknownLayoutVersion",
                   [](const fs::path& f) {
                       writeGoodStore(f);
                       // Changes one header field; all 200 keys remain readable, and the file must
                       // still be refused.
                       runSql(f, "PRAGMA user_version = 2;");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(DamagedStoreCompanions, WalAndShmMoveAlongWithTheFile) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    writeFile(file, std::string(5000, 'g'));
    writeFile(dir / "settings.db-wal", "stale wal of the damaged file");
    writeFile(dir / "settings.db-shm", "stale shm of the damaged file");
    Log log{16, false};

    auto store = SettingsStore::open(file, log);
    ASSERT_TRUE(store->isPersistent());
    const auto aside = setAsideFiles(dir.path(), true);
    ASSERT_EQ(aside.size(), 3u);
    // Sorted first, so this is the main file, and the companions must carry exactly its new name
    // plus their suffix.
    const std::string base = aside[0].string();
    EXPECT_EQ(aside[1].string(), base + "-shm");  // an index SQLite rebuilds; only its place matters
    EXPECT_EQ(aside[2].string(), base + "-wal");
    EXPECT_EQ(readFile(aside[2]), "stale wal of the damaged file");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(store->setInt("k", 1));
}

TEST(DamagedStoreCompanions, SecondDamagedFileKeepsTheFirstOneAside) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    Log log{16, false};
    for (const char* bytes : {"first damaged file bytes....", "second damaged file bytes..."}) {
        // The second round overwrites the fresh store made by the first, already closed at the end
        // of the loop body. Both files are set aside from the same path, so their new names must
        // differ.
        writeFile(file, std::string(bytes) + std::string(2000, '#'));
        auto store = SettingsStore::open(file, log);
        ASSERT_TRUE(store->isPersistent());
    }
    EXPECT_EQ(setAsideFiles(dir.path()).size(), 2u);
    EXPECT_EQ(log.lines().size(), 2u);
}

// Files SQLite can open that are not damaged: nothing is set aside or logged.
TEST(HealthyStoreFile, EmptyFileBecomesAStore) {
    test::TempDir dir;
    // SQLite treats a zero-length file as an empty database.
    writeFile(dir / "settings.db", "");
    Log log{16, false};
    auto store = SettingsStore::open(dir / "settings.db", log);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->setInt("k", 4));
    EXPECT_TRUE(setAsideFiles(dir.path()).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST(HealthyStoreFile, StaleCompanionsOfAGoodStoreAreHarmless) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    ASSERT_NO_FATAL_FAILURE(writeGoodStore(file));
    // These bytes form no valid WAL header, so SQLite ignores the log, and it rebuilds the -shm
    // index. Bad companions alone must not condemn a sound main file.
    writeFile(dir / "settings.db-wal", std::string(3000, 'w'));
    writeFile(dir / "settings.db-shm", std::string(3000, 's'));
    Log log{16, false};
    auto store = SettingsStore::open(file, log);
    EXPECT_TRUE(store->isPersistent());
    // The last key `writeGoodStore` writes.
    EXPECT_EQ(store->getString("old199"), std::string(100, 'v'));
    EXPECT_TRUE(setAsideFiles(dir.path()).empty());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tarmac
