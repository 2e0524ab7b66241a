#include "platform/settings/settings_store.hpp"

#include <cmath>
#include <limits>
#include <system_error>

#include "platform/settings/sqlite_handle.hpp"
#include "platform/settings/store_file.hpp"

namespace tarmac {

namespace {

// Value kinds as stored in the type column; never renumber, files keep them.
enum class Kind : int { Int = 1, Float = 2, Text = 3 };

// A damaged store could fail every call of every frame; the log keeps the first few only.
constexpr int MaxLoggedErrors = 20;

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

struct SettingsStore::Impl {
    Impl(Log& logTo, std::filesystem::path path, bool writesReachFile)
        : log(logTo), file(std::move(path)), inFile(writesReachFile) {}

    Log& log;
    std::filesystem::path file;  // where the settings come from; empty for a store begun in memory
    bool inFile;                 // false once the store lives in memory
    sqlite::Connection db;       // null only if even a store in memory could not be made
    // Prepared once, kept for the store's life; declared after `db` so they are finalized
    // before it closes (the last connection to close checkpoints the WAL).
    sqlite::Statement select;
    sqlite::Statement exists;
    sqlite::Statement upsert;
    sqlite::Statement remove;
    sqlite::Statement removeAll;
    int loggedErrors = 0;

    // Prepares the statements; false when any fails.
    bool prepareStatements() {
        // The && chain stops at the first failure, leaving later statements null. The upsert
        // replaces the type along with the value, so setInt followed by setString on one key
        // leaves a single Text row.
        return prepare("SELECT type, value FROM settings WHERE key = ?1", select) &&
               prepare("SELECT 1 FROM settings WHERE key = ?1", exists) &&
               prepare("INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       upsert) &&
               prepare("DELETE FROM settings WHERE key = ?1", remove) && prepare("DELETE FROM settings", removeAll);
    }

    bool prepare(std::string_view sql, sqlite::Statement& out) {
        int rc = sqlite::prepare(db.get(), sql, out, true);
        // The SQL text takes the place of the key, so the log names the statement that failed.
        if (rc != SQLITE_OK) report("preparing", sql, rc);
        return rc == SQLITE_OK;
    }

    void report(std::string_view operation, std::string_view key, int rc) {
        // With the limit at 20, the 20th message carries the closing note and the 21st returns
        // here before any text is built.
        if (loggedErrors >= MaxLoggedErrors) return;
        std::string line = "Settings store: " + std::string(operation) + " \"" + std::string(key) +
                           "\" failed: " + sqlite::errorText(db.get(), rc);
        if (++loggedErrors == MaxLoggedErrors) line += " (further settings store errors are not logged)";
        log.error(line);
    }

    // Steps the lookup for `key`; the caller holds a StatementUse, until whose end the row
    // stays current.
    bool find(sqlite3_stmt* statement, std::string_view key) {
        sqlite::bindText(statement, 1, key);
        const int rc = sqlite::stepRetrying(statement);
        if (rc == SQLITE_ROW) return true;
        // SQLITE_DONE means that no row matched, an ordinary miss that is not logged.
        if (rc != SQLITE_DONE) report("reading", key, rc);
        return false;
    }

    // Looks `key` up and hands the value column to `read` when it holds `kind`.
    template <typename T, typename Read>
    T get(std::string_view key, Kind kind, T absent, Read read) {
        if (!select) return absent;
        // Keeps the row current until `read` has built its result, so `read` must return a copy
        // and not a pointer into the row.
        sqlite::StatementUse use(select.get());
        if (!find(select.get(), key)) return absent;
        // Kinds do not convert: a key written by setInt reads as 0 through getFloat, although
        // hasKey still finds it.
        if (sqlite3_column_int(select.get(), 0) != static_cast<int>(kind)) return absent;
        return read(select.get());
    }

    // Writes `key` with `kind`; `bindValue` binds parameter 3.
    template <typename Bind>
    bool set(std::string_view key, Kind kind, Bind bindValue) {
        return write("writing", key, [&] {
            if (!upsert) return SQLITE_MISUSE;
            sqlite::StatementUse use(upsert.get());
            sqlite::bindText(upsert.get(), 1, key);
            sqlite3_bind_int(upsert.get(), 2, static_cast<int>(kind));
            bindValue(upsert.get());
            return sqlite::stepRetrying(upsert.get());
        });
    }

    // Runs a deletion; `statement` names one of the members, which the move to memory renews.
    bool run(sqlite::Statement Impl::*statement, std::string_view operation, std::string_view key, bool bindKey) {
        return write(operation, key, [&] {
            sqlite3_stmt* s = (this->*statement).get();
            if (s == nullptr) return SQLITE_MISUSE;
            sqlite::StatementUse use(s);
            if (bindKey) sqlite::bindText(s, 1, key);
            return sqlite::stepRetrying(s);
        });
    }

    // A change that cannot reach the file (a full disk, a file made read-only or removed
    // meanwhile) is not lost for the run: the store moves to memory, taking what the file
    // holds, and makes the change there. The game then reads what it wrote.
    template <typename Attempt>
    bool write(std::string_view operation, std::string_view key, Attempt attempt) {
        if (!db) return false;
        const int rc = attempt();
        if (rc == SQLITE_DONE) return true;
        if (!inFile) {
            report(operation, key, rc);
            return false;
        }
        const std::string why = sqlite::errorText(db.get(), rc);
        const std::string copyProblem = moveToMemory();
        std::string line = "Settings store " + quoted(file) + ": " + std::string(operation) + " \"" + std::string(key) +
                           "\" failed (" + why + "); settings are kept in memory for the rest of this run";
        if (!copyProblem.empty()) line += ", starting empty: what the file holds cannot be read (" + copyProblem + ")";
        if (!db) line += ", but no store in memory can be made either";
        log.error(line);
        if (!db) return false;
        const int again = attempt();
        if (again != SQLITE_DONE) report(operation, key, again);
        return again == SQLITE_DONE;
    }

    // Empty, or why what the file holds could not be taken along.
    std::string moveToMemory() {
        inFile = false;
        auto copied = settings_file::copyToMemory(db.get());
        std::string problem;
        if (copied.outcome != settings_file::Outcome::Ready) {
            problem = copied.reason;
            copied = settings_file::openMemory();
        }
        finalizeStatements();
        db = std::move(copied.db);
        if (db && !prepareStatements()) db.reset();
        return problem;
    }

    void finalizeStatements() {
        for (auto* statement : {&select, &exists, &upsert, &remove, &removeAll}) statement->reset();
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::openInMemory(Log& log) {
    auto impl = std::make_unique<Impl>(log, std::filesystem::path(), false);
    auto opened = settings_file::openMemory();
    impl->db = std::move(opened.db);
    if (!impl->db) {
        log.error("Settings store: cannot create a store in memory (" + opened.reason + "); nothing will be kept");
    } else if (!impl->prepareStatements()) {
        impl->db.reset();
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, Log& log) {
    auto inMemory = [&](const std::string& why) {
        log.error("Settings store " + quoted(file) + " " + why + "; settings are kept in memory for this run only");
        return openInMemory(log);
    };

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return inMemory("cannot be created (" + file.parent_path().string() + ": " + ec.message() + ")");

    auto opened = settings_file::openFile(file);
    bool writable = true;
    // A file that cannot be written may still be read: its settings are used, in memory.
    if (opened.outcome == settings_file::Outcome::Failed && std::filesystem::is_regular_file(file, ec)) {
        const std::string writeReason = opened.reason;
        opened = settings_file::openReadOnlyCopy(file);
        if (opened.outcome == settings_file::Outcome::Failed)
            return inMemory("cannot be opened (" + writeReason + "; " + opened.reason + ")");
        if (opened.outcome == settings_file::Outcome::Ready) {
            writable = false;
            log.warning("Settings store " + quoted(file) + " cannot be written (" + writeReason +
                        "); its settings are used, and changes are kept for this run only");
        }
    }
    // Only a file whose content is no store is set aside.
    if (opened.outcome == settings_file::Outcome::Unusable) {
        opened.db.reset();
        const auto moved = settings_file::moveAside(file);
        if (!moved.moved)
            return inMemory("cannot be used (" + opened.reason + ") and cannot be moved aside (" + moved.reason + ")");
        const std::string firstReason = opened.reason;
        opened = settings_file::openFile(file);
        if (opened.outcome != settings_file::Outcome::Ready)
            return inMemory("could not be used (" + firstReason + ") and was moved to " + quoted(moved.target) +
                            ", but a fresh store cannot be created (" + opened.reason + ")");
        log.warning("Settings store " + quoted(file) + " could not be used (" + firstReason + "); moved it to " +
                    quoted(moved.target) + " and started a fresh store");
    } else if (opened.outcome == settings_file::Outcome::Failed) {
        return inMemory("cannot be opened (" + opened.reason + ")");
    }

    auto impl = std::make_unique<Impl>(log, file, writable);
    impl->db = std::move(opened.db);
    if (!impl->prepareStatements()) return inMemory("cannot be used (its statements do not prepare)");
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

// A key of any kind counts as present. A read error also comes back as false, after being
// reported.
bool SettingsStore::hasKey(std::string_view key) const {
    if (!impl_->exists) return false;
    sqlite::StatementUse use(impl_->exists.get());
    return impl_->find(impl_->exists.get(), key);
}

int SettingsStore::getInt(std::string_view key) const {
    return impl_->get(key, Kind::Int, 0, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); });
}

float SettingsStore::getFloat(std::string_view key) const {
    return impl_->get(key, Kind::Float, 0.0f, [](sqlite3_stmt* s) {
        // SQLite keeps a NaN as NULL.
        if (sqlite3_column_type(s, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        return static_cast<float>(sqlite3_column_double(s, 1));
    });
}

std::string SettingsStore::getString(std::string_view key) const {
    return impl_->get(key, Kind::Text, std::string(), [](sqlite3_stmt* s) {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form;
        // copying by length does not stop at an embedded zero byte.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (text == nullptr) return std::string();
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    });
}

bool SettingsStore::setInt(std::string_view key, int value) {
    return impl_->set(key, Kind::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    // Every float is exact as a double, so the value reads back bit for bit (NaN as a NaN).
    return impl_->set(key, Kind::Float, [value](sqlite3_stmt* s) {
        if (std::isnan(value)) sqlite3_bind_null(s, 3);
        else sqlite3_bind_double(s, 3, static_cast<double>(value));
    });
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    return impl_->set(key, Kind::Text, [value](sqlite3_stmt* s) { sqlite::bindText(s, 3, value); });
}

bool SettingsStore::deleteKey(std::string_view key) { return impl_->run(&Impl::remove, "deleting", key, true); }

bool SettingsStore::deleteAll() { return impl_->run(&Impl::removeAll, "deleting", "every key", false); }

bool SettingsStore::isPersistent() const { return impl_->db != nullptr && impl_->inFile; }

const std::filesystem::path& SettingsStore::file() const { return impl_->file; }

}  // namespace tarmac
