#pragma once
// The persistent key-value settings store: 32-bit integers, 32-bit floats and texts under
// text keys, kept in one SQLite file.
//
// Values are typed: a key holds one value of one type, and a write of another type replaces
// both. A read of an absent key, or of a key that holds another type than the one asked for,
// returns the absent value of the asked type: 0, 0.0f or "". Ask hasKey() when absent and a
// stored 0 must be told apart.
//
// Every write has been handed to the operating system when the call returns: a crash or kill
// of the game right after it loses nothing (store_file.cpp explains why power loss may).
// Several processes may use one file at once; a write waits for another process's write.
//
// Nothing here throws or crashes on bad data: a file whose content is no store (damaged or
// foreign) is moved aside and a fresh store started; a sound file that cannot be written is
// read into memory; when no file can be used at all the store lives in memory, empty; and a
// write that fails later (a full disk) moves the store to memory with what it held. A store
// in memory keeps its values for this run, so the game always reads what it wrote. Problems
// are written to the log, which must outlive the store.
//
// One thread only: a store is used from the game thread.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"

namespace tarmac {

class SettingsStore {
public:
    // Opens or creates the store in `file`, creating its parent directories. Never fails:
    // - a damaged or foreign file is renamed to <file>.corrupt-<UTC time> (with its -wal and
    //   -shm companions) with one warning line naming both paths;
    // - a sound file that cannot be written (the file or its directory read-only) is read
    //   into memory, with one warning line, and left as it is;
    // - otherwise, if no store can be kept in `file` (a file that cannot even be read, a
    //   directory that cannot be made), one error line is logged and the store lives in
    //   memory, empty.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);
    // A store that keeps nothing beyond its own lifetime.
    static std::unique_ptr<SettingsStore> openInMemory(Log& log);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool hasKey(std::string_view key) const;
    // The stored integer; 0 when absent or not an integer.
    int getInt(std::string_view key) const;
    // The stored float; 0.0f when absent or not a float. A stored NaN reads back as NaN.
    float getFloat(std::string_view key) const;
    // The stored text; "" when absent or not a text.
    std::string getString(std::string_view key) const;

    // Writes replace any value of any type under the key. A write that cannot reach the file
    // moves the store to memory (one error line) and is made there. They return false, after
    // logging, only when not even the store in memory holds the change.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    // Removing an absent key is not an error.
    bool deleteKey(std::string_view key);
    bool deleteAll();

    // False when changes are not kept beyond this run: the store was opened in memory, fell
    // back to memory, or could only read its file.
    bool isPersistent() const;
    // The file the settings were opened from (kept when the store moved to memory); empty for a
    // store opened in memory or when no file could be used.
    const std::filesystem::path& file() const;

    struct Impl;

private:
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac
