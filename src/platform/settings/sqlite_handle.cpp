/*
 * Wraps SQLite calls so that another connection's lock delays them instead of failing them at
 * once. Preparing and stepping both go through retryWhileBusy. On top of them, execute runs a
 * whole script and drops its rows, while queryText and queryInt share firstRow and read one column
 * before their local statement is finalized. Failures travel back as SQLite result codes, which
 * errorText turns into words.
 */
#include "platform/settings/sqlite_handle.hpp"

#include <algorithm>
#include <chrono>

namespace tarmac::sqlite {

// The first attempt runs whatever the budget. Pauses grow 1, 2, 4, 8, 16, 32 and then stay at 50
// ms. The deadline is checked only between attempts, so one that waits out the busy timeout itself
// can end after it.
int retryWhileBusy(const std::function<int()>& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyRetryBudgetMs);
    int pauseMs = 1;
    int rc = attempt();
    while (isBusy(rc) && std::chrono::steady_clock::now() < deadline) {
        sqlite3_sleep(pauseMs);
        pauseMs = std::min(pauseMs * 2, 50);
        rc = attempt();
    }
    return rc;
}

int stepRetrying(sqlite3_stmt* statement) {
    bool first = true;
    return retryWhileBusy([&] {
        // A step that met a lock is restarted from the beginning; a fresh statement needs no
        // reset.
        if (!first) sqlite3_reset(statement);
        first = false;
        return sqlite3_step(statement);
    });
}

int prepare(sqlite3* db, std::string_view sql, Statement& out, bool persistent) {
    sqlite3_stmt* raw = nullptr;
    // Preparing reads the schema, which can meet another connection's lock.
    const int rc = retryWhileBusy([&] {
        return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                                  &raw, nullptr);
    });
    out.reset(rc == SQLITE_OK ? raw : nullptr);
    if (rc != SQLITE_OK) sqlite3_finalize(raw);
    return rc;
}

int execute(sqlite3* db, std::string_view sql) {
    while (!sql.empty()) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        int rc = retryWhileBusy([&] { return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, &tail); });
        if (rc != SQLITE_OK) return rc;
        // One prepare compiles only the first statement, and tail points at what follows it.
        sql.remove_prefix(static_cast<std::size_t>(tail - sql.data()));
        if (raw == nullptr) continue;  // whitespace or a comment
        Statement statement(raw);
        do rc = stepRetrying(statement.get());
        while (rc == SQLITE_ROW);
        // Statements that ran before the failing one keep their effect, unless the caller rolls
        // them back.
        if (rc != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
}

namespace {

// Prepares and steps a query once; on a row, leaves the statement positioned on it.
int firstRow(sqlite3* db, std::string_view sql, Statement& statement) {
    int rc = prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    return stepRetrying(statement.get());
}

}  // namespace

std::optional<std::string> queryText(sqlite3* db, std::string_view sql, int& rc) {
    Statement statement;
    rc = firstRow(db, sql, statement);
    // A query without a row leaves rc at SQLITE_DONE, not SQLITE_OK.
    if (rc != SQLITE_ROW) return std::nullopt;
    rc = SQLITE_OK;
    // Fetched before the byte count, because the fetch may convert the value and change its
    // length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)));
}

std::optional<long long> queryInt(sqlite3* db, std::string_view sql, int& rc) {
    Statement statement;
    rc = firstRow(db, sql, statement);
    if (rc != SQLITE_ROW) return std::nullopt;
    rc = SQLITE_OK;
    return sqlite3_column_int64(statement.get(), 0);
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null data pointer would bind SQL NULL instead of the empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string errorText(sqlite3* db, int rc) {
    // The connection's message is used only while it still belongs to rc; a later call may have
    // replaced it.
    if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

}  // namespace tarmac::sqlite
