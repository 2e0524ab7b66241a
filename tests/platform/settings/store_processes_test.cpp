// The store against a killed writer and against a second process using the same file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/settings/settings_store.hpp"
#include "temp_dir.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

// Runs `body` in a forked child that exits with its result and never returns here.
pid_t spawn(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    return pid;
}

// The child's exit code, or -1 when it did not exit normally.
int exitCode(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool writeAll(int fd, const void* data, std::size_t size) { return write(fd, data, size) == static_cast<ssize_t>(size); }

// False on end of file or error.
bool readAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

std::string key(std::string_view prefix, int i) { return std::string(prefix) + std::to_string(i); }

TEST(StoreAcrossProcesses, AcknowledgedWritesSurviveSigkill) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);

    const pid_t writer = spawn([&] {
        close(acks[0]);
        Log log{16, false};
        auto store = SettingsStore::open(file, log);
        for (int i = 0; i < 1000000; ++i) {
            const bool stored = i % 2 == 0 ? store->setInt(key("int", i), i) : store->setString(key("text", i), key("v", i));
            if (!stored) return 2;
            if (!writeAll(acks[1], &i, sizeof i)) return 3;
        }
        return 0;
    });
    ASSERT_GT(writer, 0);
    close(acks[1]);

    int acknowledged = -1;
    for (int i; acknowledged < 300 && readAll(acks[0], &i, sizeof i); acknowledged = i) ASSERT_EQ(i, acknowledged + 1);
    ASSERT_EQ(kill(writer, SIGKILL), 0);
    // Acknowledgements already in the pipe count too.
    for (int i; readAll(acks[0], &i, sizeof i); acknowledged = i) ASSERT_EQ(i, acknowledged + 1);
    close(acks[0]);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended before it was killed";
    ASSERT_GE(acknowledged, 300);

    EXPECT_EQ(integrityCheck(file), "ok");
    Log log{16, false};
    auto store = SettingsStore::open(file, log);
    EXPECT_TRUE(store->isPersistent());
    int missing = 0;
    for (int i = 0; i <= acknowledged; ++i) {
        const bool present = i % 2 == 0 ? store->getInt(key("int", i)) == i : store->getString(key("text", i)) == key("v", i);
        if (!present) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged + 1 << " acknowledged writes";
    EXPECT_TRUE(log.lines().empty());
}

TEST(StoreAcrossProcesses, ConcurrentWritersLoseNothing) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";  // created by the writers themselves, at once
    constexpr int Writes = 250;
    int start[2];
    ASSERT_EQ(pipe(start), 0);

    auto writer = [&](std::string_view name) {
        return spawn([&, name] {
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0) return 5;  // wait for the start (end of file)
            Log log{64, true};  // echoed: any line is a problem worth seeing
            auto store = SettingsStore::open(file, log);
            if (!store->isPersistent()) return 4;
            for (int i = 0; i < Writes; ++i) {
                if (!store->setInt(key(std::string(name) + "_int", i), i)) return 2;
                if (!store->setString(key(std::string(name) + "_text", i), std::string(name))) return 2;
                if (!store->setInt("shared", i)) return 2;
            }
            return log.lines().empty() ? 0 : 3;
        });
    };
    const pid_t a = writer("A");
    const pid_t b = writer("B");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    close(start[0]);
    close(start[1]);  // both start now
    EXPECT_EQ(exitCode(a), 0);
    EXPECT_EQ(exitCode(b), 0);

    EXPECT_EQ(integrityCheck(file), "ok");
    Log log{16, false};
    auto store = SettingsStore::open(file, log);
    for (std::string_view name : {"A", "B"}) {
        int missing = 0;
        for (int i = 0; i < Writes; ++i)
            if (store->getInt(key(std::string(name) + "_int", i)) != i ||
                store->getString(key(std::string(name) + "_text", i)) != name)
                ++missing;
        EXPECT_EQ(missing, 0) << "writer " << name;
    }
    EXPECT_EQ(store->getInt("shared"), Writes - 1);
    EXPECT_TRUE(log.lines().empty());
}

// Strict turns: each process must read the other's latest write, so no value is cached.
TEST(StoreAcrossProcesses, AlternatingWritersSeeEachOthersWrites) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    constexpr int Rounds = 50;
    int toB[2];
    int toA[2];
    ASSERT_EQ(pipe(toB), 0);
    ASSERT_EQ(pipe(toA), 0);

    // Writes its own key of round i, passes the turn, then expects the other's key of round i.
    auto player = [&](bool first, int readFd, int writeFd, std::string_view mine, std::string_view theirs) {
        return spawn([=, &file] {
            close(first ? toB[0] : toA[0]);
            close(first ? toA[1] : toB[1]);
            Log log{16, false};
            auto store = SettingsStore::open(file, log);
            char turn = 't';
            for (int i = 0; i < Rounds; ++i) {
                if (!first || i > 0) {
                    if (!readAll(readFd, &turn, 1)) return 5;
                    if (store->getInt(std::string(theirs)) != (first ? i - 1 : i)) return 4;
                }
                if (!store->setInt(std::string(mine), i)) return 2;
                if (!writeAll(writeFd, &turn, 1)) return 5;
            }
            // The first player takes the last turn back, so the second never writes to a
            // closed pipe.
            if (first && (!readAll(readFd, &turn, 1) || store->getInt(std::string(theirs)) != Rounds - 1)) return 4;
            return 0;
        });
    };
    const pid_t a = player(true, toA[0], toB[1], "fromA", "fromB");
    const pid_t b = player(false, toB[0], toA[1], "fromB", "fromA");
    for (int fd : {toA[0], toA[1], toB[0], toB[1]}) close(fd);
    EXPECT_EQ(exitCode(a), 0);
    EXPECT_EQ(exitCode(b), 0);

    Log log{16, false};
    auto store = SettingsStore::open(file, log);
    EXPECT_EQ(store->getInt("fromA"), Rounds - 1);
    EXPECT_EQ(store->getInt("fromB"), Rounds - 1);
}

}  // namespace
}  // namespace tarmac
