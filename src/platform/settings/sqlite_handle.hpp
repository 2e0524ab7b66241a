#pragma once
// Internal to the settings store: owning handles for SQLite objects and the few statement
// helpers the store needs. Nothing outside src/platform/settings includes this header.
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarmac::sqlite {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite waits up to the busy timeout for another connection's lock. Some lock upgrades
// (switching to WAL, a read turning into a write) fail at once instead, to avoid deadlock;
// those are tried again after short pauses until the retry budget is spent.
inline constexpr int BusyTimeoutMs = 1000;
inline constexpr int BusyRetryBudgetMs = 2000;

inline bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Calls `attempt` (returning a result code) again while it reports a busy lock, pausing
// between tries, until it succeeds, fails otherwise, or the retry budget is spent.
int retryWhileBusy(const std::function<int()>& attempt);

// sqlite3_step, tried again while another connection holds the lock. The statement is reset
// between tries; the caller resets it after use.
int stepRetrying(sqlite3_stmt* statement);

// Prepares `sql` on `db`; `persistent` marks statements kept for the connection's life.
// Returns the SQLite result code; `out` is empty on failure.
int prepare(sqlite3* db, std::string_view sql, Statement& out, bool persistent = false);

// Runs every statement of `sql`, discarding rows, retrying on SQLITE_BUSY.
int execute(sqlite3* db, std::string_view sql);

// Runs a one-statement query and returns the first column of its first row as text / int.
// Nothing is returned on error or when there is no row; `rc` receives the result code.
std::optional<std::string> queryText(sqlite3* db, std::string_view sql, int& rc);
std::optional<long long> queryInt(sqlite3* db, std::string_view sql, int& rc);

// Binds a text without copying; the text must stay alive until the statement is reset.
// An empty view binds the empty text, never NULL.
int bindText(sqlite3_stmt* statement, int index, std::string_view text);

// Resets a statement and clears its bindings when the scope ends, so no binding outlives
// the texts it points to.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

// The connection's last error message, or the generic text of `rc` without a connection.
std::string errorText(sqlite3* db, int rc);

}  // namespace tarmac::sqlite
