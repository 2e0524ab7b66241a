#pragma once
// Internal to the settings store: opening a store file, checking that it really is one,
// and moving an unusable file out of the way.
#include <filesystem>
#include <string>

#include "platform/settings/sqlite_handle.hpp"

namespace tarmac::settings_file {

enum class Outcome {
    Ready,     // the connection is configured and holds the settings table
    Unusable,  // the file exists but is no store: damaged or foreign
    Failed,    // no store now, for a reason the file's content is not to blame for (a file or
               // folder that may not be written or read, a full disk, a busy lock)
};

struct OpenResult {
    Outcome outcome = Outcome::Failed;
    sqlite::Connection db;
    std::string reason;  // why it is not Ready, for the log
};

// Opens `file` in WAL mode, checks it and creates the settings table in a new file.
OpenResult openFile(const std::filesystem::path& file);

// A connection to a new in-memory store with the settings table.
OpenResult openMemory();

// Reads `file` without writing to it or beside it, checks it as openFile does, and returns a
// store in memory holding its settings.
OpenResult openReadOnlyCopy(const std::filesystem::path& file);

// A store in memory holding what the store on `db` holds now.
OpenResult copyToMemory(sqlite3* db);

struct MoveResult {
    bool moved = false;
    std::filesystem::path target;  // where the file went
    std::string reason;            // why it could not be moved
};

// Renames `file` to <file>.corrupt-<UTC time> and its -wal / -shm companions alike.
MoveResult moveAside(const std::filesystem::path& file);

}  // namespace tarmac::settings_file
