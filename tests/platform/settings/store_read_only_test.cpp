// A healthy store that cannot be written (the file, its folder, or both read-only): its
// settings are used, changes are kept for the run, one warning says so, and the file is left
// as it was. The kernel refuses the writes: as root the store is opened by a child process
// that has become the user nobody (unprivileged.hpp).
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/settings/settings_store.hpp"
#include "temp_dir.hpp"
#include "unprivileged.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadOnlyFolder = kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

struct ReadOnlyCase {
    const char* name;
    bool fileWritable;
    bool folderWritable;
    // The last writes are still in the -wal file, as a killed game leaves them.
    bool unfoldedWal;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

// A store with 200 keys; with `unfoldedWal` the writer is killed before it closes, so the
// last key ("late") lives only in the -wal file.
void writeStore(const fs::path& file, bool unfoldedWal) {
    {
        Log log{16, false};
        auto store = SettingsStore::open(file, log);
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->setString("old" + std::to_string(i), std::string(100, 'v')));
    }
    if (!unfoldedWal) return;
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        Log log{16, false};
        auto store = SettingsStore::open(file, log);
        const bool ok = store->setInt("late", 7);
        static_cast<void>(store.release());  // never closed: the WAL keeps the write
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(fs::path(file.string() + "-wal")));
}

// The log's lines, for failure messages.
std::string linesOf(const Log& log) {
    std::string out;
    for (const auto& line : log.lines()) out += "\n  " + line.text;
    return out;
}

class ReadOnlyStoreTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, IsReadWithOneWarningAndKeepsChangesForTheRun) {
    const ReadOnlyCase& c = GetParam();
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    ASSERT_NO_FATAL_FAILURE(writeStore(file, c.unfoldedWal));
    const std::string bytesBefore = readFile(file);
    // The -wal and -shm companions may be read, not written.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path() != file) fs::permissions(entry.path(), kReadOnlyFile);
    if (c.fileWritable) {
        ASSERT_NO_FATAL_FAILURE(test::giveToChild(file));
    } else {
        fs::permissions(file, kReadOnlyFile);
    }
    fs::permissions(dir.path(), c.folderWritable ? fs::perms::all : kReadOnlyFolder);

    const std::string problem = test::inUnprivilegedChild([&]() -> std::string {
        Log log{16, false};
        auto store = SettingsStore::open(file, log);
        const std::string problem = [&]() -> std::string {
        if (store->isPersistent()) return "the store claims to keep its changes";
        if (store->getString("old199") != std::string(100, 'v')) return "the stored settings are not used";
        if (c.unfoldedWal && store->getInt("late") != 7) return "the write left in the WAL is not used";
        if (log.lines().size() != 1) return "expected one log line, got " + std::to_string(log.lines().size());
        const LogLine& line = log.lines()[0];
        if (line.level != LogLevel::Warning) return "the line is not a warning: " + line.text;
        if (line.text.find(file.string()) == std::string::npos || line.text.find("cannot be written") == std::string::npos)
            return "the line does not say which file cannot be written: " + line.text;
        if (!store->setInt("new", 5) || store->getInt("new") != 5) return "a change is not kept for the run";
        if (!store->deleteKey("old0") || store->hasKey("old0")) return "a deletion is not kept for the run";
        if (log.lines().size() != 1) return "changes logged more";
        return "";
        }();
        return problem.empty() ? problem : problem + linesOf(log);
    });
    EXPECT_EQ(problem, "");

    fs::permissions(dir.path(), fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    if (!c.unfoldedWal) {
        EXPECT_EQ(readFile(file), bytesBefore);
    }
    Log log{16, false};
    auto again = SettingsStore::open(file, log);
    EXPECT_TRUE(again->isPersistent());
    EXPECT_TRUE(again->hasKey("old0"));
    EXPECT_FALSE(again->hasKey("new"));
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", false, true, false},
                                           ReadOnlyCase{"ReadOnlyFolder", true, false, false},
                                           ReadOnlyCase{"ReadOnlyFileAndFolder", false, false, false},
                                           ReadOnlyCase{"ReadOnlyFolderWithUnfoldedWal", true, false, true},
                                           ReadOnlyCase{"ReadOnlyFileWithUnfoldedWal", false, true, true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return std::string(info.param.name); });

// Only a damaged file is set aside, read-only or not.
TEST(ReadOnlyStore, ADamagedReadOnlyFileIsSetAside) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    std::ofstream(file, std::ios::binary) << std::string(8192, 'x');
    fs::permissions(file, kReadOnlyFile);
    fs::permissions(dir.path(), fs::perms::all);
    const std::string problem = test::inUnprivilegedChild([&]() -> std::string {
        Log log{16, false};
        auto store = SettingsStore::open(file, log);
        if (!store->isPersistent()) return "no fresh store";
        if (!store->setInt("k", 1)) return "the fresh store cannot be written";
        if (log.lines().size() != 1 || log.lines()[0].text.find(".corrupt-") == std::string::npos)
            return "expected one line naming where the file went";
        return "";
    });
    EXPECT_EQ(problem, "");
}

// A file that cannot even be read may be sound: it is left alone, and this run's settings
// live in memory.
TEST(ReadOnlyStore, AnUnreadableFileIsLeftAloneAndTheStoreLivesInMemory) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    ASSERT_NO_FATAL_FAILURE(writeStore(file, false));
    const std::string bytesBefore = readFile(file);
    fs::permissions(file, fs::perms::none);
    fs::permissions(dir.path(), fs::perms::all);
    const std::string problem = test::inUnprivilegedChild([&]() -> std::string {
        Log log{16, false};
        auto store = SettingsStore::open(file, log);
        if (store->isPersistent()) return "the store claims to keep its changes";
        if (!store->setInt("k", 1) || store->getInt("k") != 1) return "the store in memory does not work";
        if (log.lines().size() != 1 || log.lines()[0].level != LogLevel::Error ||
            log.lines()[0].text.find("memory") == std::string::npos)
            return "expected one error line saying the settings live in memory";
        return "";
    });
    EXPECT_EQ(problem, "");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(file), bytesBefore);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
}

}  // namespace
}  // namespace tarmac
