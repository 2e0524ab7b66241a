#include "platform/settings/store_file.hpp"

#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <string_view>
#include <system_error>

namespace tarmac::settings_file {

namespace {

// Marks our files among other SQLite databases ("TMAC").
constexpr long long ApplicationId = 0x544D4143;
constexpr long long SchemaVersion = 1;

// STRICT with an ANY column keeps each value in the storage class it was written with; the
// type column says which of the store's three types it is (a float NaN is stored as NULL).
std::string createSchemaSql() {
    return "CREATE TABLE IF NOT EXISTS settings ("
           " key TEXT PRIMARY KEY NOT NULL,"
           " type INTEGER NOT NULL,"
           " value ANY"
           ") STRICT, WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(ApplicationId) + ";PRAGMA user_version = " + std::to_string(SchemaVersion) + ";";
}

struct Column {
    std::string_view name;
    std::string_view type;
    bool notNull;
    int primaryKey;
};
constexpr std::array<Column, 3> ExpectedColumns{{
    {"key", "TEXT", true, 1},
    {"type", "INTEGER", true, 0},
    {"value", "ANY", false, 0},
}};

// Result codes that blame the file's content. Anything else (busy, disk full, out of memory,
// a file or directory we may not write or read) leaves the file where it is.
bool blamesFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return true;
        default: return false;
    }
}

OpenResult fail(int rc, sqlite3* db, std::string_view what) {
    OpenResult result;
    result.outcome = blamesFile(rc) ? Outcome::Unusable : Outcome::Failed;
    result.reason = std::string(what) + ": " + sqlite::errorText(db, rc);
    return result;
}

OpenResult unusable(std::string reason) {
    OpenResult result;
    result.outcome = Outcome::Unusable;
    result.reason = std::move(reason);
    return result;
}

// Empty when the settings table has the layout this code writes.
std::string layoutProblem(sqlite3* db, int& rc) {
    auto application = sqlite::queryInt(db, "PRAGMA application_id", rc);
    if (!application) return {};
    if (*application != ApplicationId) return "it is not a tarmac settings store";
    auto version = sqlite::queryInt(db, "PRAGMA user_version", rc);
    if (!version) return {};
    if (*version != SchemaVersion) return "its layout version is " + std::to_string(*version);

    sqlite::Statement info;
    rc = sqlite::prepare(db, "PRAGMA table_info(settings)", info);
    if (rc != SQLITE_OK) return {};
    std::size_t count = 0;
    while ((rc = sqlite::stepRetrying(info.get())) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), column));
            return std::string_view(value != nullptr ? value : "");
        };
        if (count >= ExpectedColumns.size()) return "its settings table has unknown columns";
        const Column& expected = ExpectedColumns[count++];
        if (text(1) != expected.name || text(2) != expected.type ||
            (sqlite3_column_int(info.get(), 3) != 0) != expected.notNull ||
            sqlite3_column_int(info.get(), 5) != expected.primaryKey)
            return "its settings table has an unknown layout";
    }
    if (rc != SQLITE_DONE) return {};
    rc = SQLITE_OK;
    if (count != ExpectedColumns.size()) return "its settings table has an unknown layout";
    return {};
}

// Creates the settings table in a store that holds no table yet, then checks the layout
// (another process may have created the table at the same moment).
OpenResult createSchema(sqlite3* db) {
    // IF NOT EXISTS inside an immediate transaction makes a second creator a no-op.
    int rc = sqlite::execute(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc, db, "starting the layout");
    rc = sqlite::execute(db, createSchemaSql());
    if (rc == SQLITE_OK) rc = sqlite::execute(db, "COMMIT");
    if (rc != SQLITE_OK) {
        OpenResult result = fail(rc, db, "creating the layout");
        sqlite::execute(db, "ROLLBACK");
        return result;
    }
    std::string problem = layoutProblem(db, rc);
    if (!problem.empty()) return unusable(std::move(problem));
    if (rc != SQLITE_OK) return fail(rc, db, "reading the layout");
    OpenResult ready;
    ready.outcome = Outcome::Ready;
    return ready;
}

OpenResult ready(sqlite::Connection db) {
    OpenResult result;
    result.outcome = Outcome::Ready;
    result.db = std::move(db);
    return result;
}

// Checks a store's file without writing to it: Ready (without a connection) when it is a
// sound store or holds nothing yet. `objects` receives the number of schema objects.
OpenResult checkStore(sqlite3* db, long long& objects) {
    // The store holds a few hundred rows, so a structural check at every start is cheap and
    // finds truncated or overwritten files before a read meets them.
    int rc = SQLITE_OK;
    auto check = sqlite::queryText(db, "PRAGMA quick_check(1)", rc);
    if (!check) return fail(rc, db, "checking");
    if (*check != "ok") return unusable("it is damaged (" + *check + ")");
    auto count = sqlite::queryInt(db, "SELECT count(*) FROM sqlite_schema", rc);
    if (!count) return fail(rc, db, "reading the layout");
    objects = *count;
    if (objects > 0) {
        std::string problem = layoutProblem(db, rc);
        if (!problem.empty()) return unusable(std::move(problem));
        if (rc != SQLITE_OK) return fail(rc, db, "reading the layout");
    }
    return ready({});
}

// A URI naming `file` as a file that nothing changes while it is open.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

}  // namespace

OpenResult openFile(const std::filesystem::path& file) {
    std::error_code ec;
    const bool existed = std::filesystem::is_regular_file(file, ec);

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite::Connection db(raw);
    // A file that cannot be opened for writing (permissions, a read-only folder) is no fault
    // of its content: the caller may still read it.
    if (rc != SQLITE_OK) return fail(rc, db.get(), existed ? "opening for writing" : "creating");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), sqlite::BusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold a WAL into it or delete the
    // WAL: a file that gets set aside keeps what it was found with.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db.get(), "main") == 1) return OpenResult{Outcome::Failed, {}, "the file is read-only"};

    // Checks first, writing nothing: a file that is not ours must be set aside unchanged.
    long long objects = 0;
    if (OpenResult checked = checkStore(db.get(), objects); checked.outcome != Outcome::Ready) return checked;

    // A connection may read a file it cannot write to (a read-only -wal and -shm beside it,
    // say): taking the write lock tells, without changing anything.
    rc = sqlite::execute(db.get(), "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc, db.get(), "taking the write lock");
    rc = sqlite::execute(db.get(), "ROLLBACK");
    if (rc != SQLITE_OK) return fail(rc, db.get(), "releasing the write lock");

    auto mode = sqlite::queryText(db.get(), "PRAGMA journal_mode = WAL", rc);
    if (!mode) return fail(rc, db.get(), "switching to WAL");
    if (*mode != "wal") return OpenResult{Outcome::Failed, {}, "WAL journal refused (" + *mode + ")"};
    // Durability: with WAL and synchronous = NORMAL a commit is in the WAL file (the kernel's
    // page cache) before the write returns, so killing or crashing the game loses nothing.
    // Only an OS crash or power loss before the next checkpoint's fsync can drop the last
    // writes, and even then the file stays consistent. FULL would add an fsync to every
    // write, milliseconds on phone flash, on the game thread for every slider move; losing
    // the last moments of settings on power loss is the better trade.
    rc = sqlite::execute(db.get(), "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return fail(rc, db.get(), "setting synchronous mode");

    if (objects == 0) {
        OpenResult created = createSchema(db.get());
        if (created.outcome != Outcome::Ready) return created;
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return ready(std::move(db));
}

OpenResult openMemory() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite::Connection db(raw);
    if (rc != SQLITE_OK) return fail(rc, db.get(), "opening in memory");
    sqlite3_extended_result_codes(db.get(), 1);
    OpenResult result = createSchema(db.get());
    if (result.outcome == Outcome::Ready) result.db = std::move(db);
    return result;
}

OpenResult openReadOnlyCopy(const std::filesystem::path& file) {
    auto attempt = [](const std::string& name, int flags) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | flags, nullptr);
        sqlite::Connection db(raw);
        if (rc != SQLITE_OK) return fail(rc, db.get(), "opening for reading");
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), sqlite::BusyTimeoutMs);
        long long objects = 0;
        if (OpenResult checked = checkStore(db.get(), objects); checked.outcome != Outcome::Ready) return checked;
        return copyToMemory(db.get());
    };
    OpenResult result = attempt(file.string(), 0);
    // Reading a WAL file takes a -shm index beside it, which a read-only directory cannot
    // hold. Without a -wal file the file itself holds every setting, and it can be read as a
    // file that nothing changes.
    std::error_code ec;
    if (result.outcome != Outcome::Failed || std::filesystem::exists(withSuffix(file, "-wal"), ec)) return result;
    OpenResult unchanging = attempt(immutableUri(file), SQLITE_OPEN_URI);
    if (unchanging.outcome == Outcome::Failed) unchanging.reason = result.reason;
    return unchanging;
}

OpenResult copyToMemory(sqlite3* db) {
    OpenResult memory = openMemory();
    if (memory.outcome != Outcome::Ready) return memory;
    sqlite3_backup* backup = sqlite3_backup_init(memory.db.get(), "main", db, "main");
    if (backup == nullptr) return fail(sqlite3_errcode(memory.db.get()), memory.db.get(), "copying into memory");
    // All pages in one step; another process's write lock may hold it up for a while.
    const int rc = sqlite::retryWhileBusy([&] { return sqlite3_backup_step(backup, -1); });
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) return fail(rc != SQLITE_DONE ? rc : finished, db, "copying into memory");
    // A store that was still empty has no table yet.
    OpenResult layout = createSchema(memory.db.get());
    if (layout.outcome != Outcome::Ready) return layout;
    return memory;
}

MoveResult moveAside(const std::filesystem::path& file) {
    MoveResult result;
    std::error_code ec;
    const std::string stamp = ".corrupt-" + utcStamp();
    result.target = withSuffix(file, stamp);
    // Two damaged files within one second keep both.
    for (int n = 2; std::filesystem::exists(result.target, ec) && n < 1000; ++n)
        result.target = withSuffix(file, stamp + "-" + std::to_string(n));

    std::filesystem::rename(file, result.target, ec);
    if (ec) {
        result.reason = ec.message();
        return result;
    }
    result.moved = true;
    // The companions belong to the damaged file; a fresh store must never replay its WAL,
    // so one that cannot be moved is removed, and one that stays makes the move a failure.
    for (std::string_view companion : {std::string_view("-wal"), std::string_view("-shm")}) {
        const auto from = withSuffix(file, companion);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, withSuffix(result.target, companion), ec);
        if (ec) std::filesystem::remove(from, ec);
        if (ec) {
            result.moved = false;
            result.reason = "cannot move or remove " + from.string() + ": " + ec.message();
            return result;
        }
    }
    return result;
}

}  // namespace tarmac::settings_file
