#include "engine/store/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* getText = nullptr;
    sqlite3_stmt* getInt = nullptr;
    sqlite3_stmt* setText = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* has = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* statement : {getText, getInt, setText, setInt, has}) sqlite3_finalize(statement);
        sqlite3_close(db);
    }
};

namespace {

using Connection = SqlitePreferenceStore::Connection;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " text_value TEXT,"
    " int_value INTEGER"
    ") WITHOUT ROWID";
constexpr const char* kGetText = "SELECT text_value FROM prefs WHERE key = ?1";
constexpr const char* kGetInt = "SELECT int_value FROM prefs WHERE key = ?1";
constexpr const char* kSetText =
    "INSERT INTO prefs (key, text_value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET text_value = excluded.text_value";
constexpr const char* kSetInt =
    "INSERT INTO prefs (key, int_value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value";
constexpr const char* kHas = "SELECT 1 FROM prefs WHERE key = ?1";

enum class Outcome { Ready, Damaged, Unusable };

struct Attempt {
    Outcome outcome = Outcome::Unusable;
    std::unique_ptr<Connection> connection;
    std::string reason;
};

// Failures that say the file itself is bad, as opposed to the disk, the
// folder or another process being in the way.
bool meansDamaged(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our table exists with another shape
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

Attempt failed(int code, sqlite3* db) {
    Attempt attempt;
    attempt.outcome = meansDamaged(code) ? Outcome::Damaged : Outcome::Unusable;
    attempt.reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return attempt;
}

// Runs a statement that returns at most one text column and collects it.
int runRows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.emplace_back(text != nullptr ? text : "");
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt connect(const std::string& path, const SqlitePreferenceStore::Options& options) {
    auto connection = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(path.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3* db = connection->db;
    if (rc != SQLITE_OK) return failed(rc, db);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // If the file turns out damaged it is moved aside untouched: closing must
    // not checkpoint a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::string> check;
    rc = runRows(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return failed(rc, db);
    if (check.empty() || check.front() != "ok") {
        Attempt attempt;
        attempt.outcome = Outcome::Damaged;
        attempt.reason = check.empty() ? "integrity check gave no answer" : check.front();
        return attempt;
    }

    // A table of ours that another program made, or an older shape: judged
    // before anything below writes to the file.
    std::vector<std::string> existing;
    rc = runRows(db, "SELECT name FROM sqlite_schema WHERE name = 'prefs'", existing);
    if (rc != SQLITE_OK) return failed(rc, db);
    if (!existing.empty()) {
        for (const char* sql : {kGetText, kGetInt, kSetText, kSetInt, kHas}) {
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(db, sql, -1, &probe, nullptr);
            sqlite3_finalize(probe);
            if (rc != SQLITE_OK) return failed(rc, db);
        }
    }

    std::vector<std::string> ignored;
    // The log keeps its size between checkpoints (no journal_size_limit), so
    // a commit overwrites frames in place instead of growing the file, which
    // makes its fsync cheaper.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", kSchema}) {
        rc = runRows(db, sql, ignored);
        if (rc != SQLITE_OK) return failed(rc, db);
    }
    if (options.maxPageCount > 0) {
        rc = runRows(db, ("PRAGMA max_page_count = " + std::to_string(options.maxPageCount)).c_str(), ignored);
        if (rc != SQLITE_OK) return failed(rc, db);
    }
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kGetText, &connection->getText},
        {kGetInt, &connection->getInt},
        {kSetText, &connection->setText},
        {kSetInt, &connection->setInt},
        {kHas, &connection->has},
    };
    for (const auto& [sql, slot] : statements) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) return failed(rc, db);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    Attempt attempt;
    attempt.outcome = Outcome::Ready;
    attempt.connection = std::move(connection);
    return attempt;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

// Moves the file and its companions to `<file>.damaged-<UTC time>[-n]`.
// Returns the new name of the file, or the reason it could not be moved.
std::pair<fs::path, std::string> moveAside(const fs::path& file) {
    const std::string stem = file.string() + ".damaged-" + utcStamp();
    fs::path aside;
    for (int n = 0;; ++n) {
        aside = n == 0 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(n));
        std::error_code ec;
        bool taken = fs::exists(aside, ec);
        for (const char* suffix : kCompanions) taken = taken || fs::exists(withSuffix(aside, suffix), ec);
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return {fs::path(), ec.message()};
    for (const char* suffix : kCompanions) {
        const fs::path companion = withSuffix(file, suffix);
        if (fs::exists(companion, ec)) fs::rename(companion, withSuffix(aside, suffix), ec);
    }
    return {aside, std::string()};
}

// Binds a view as text; an empty view must still be an empty text, not NULL,
// and a length that does not fit an int must not turn into "up to the NUL".
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

// Leaves a reused statement ready for its next use.
class Reset {
public:
    explicit Reset(sqlite3_stmt* statement) : statement_(statement) {}
    ~Reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file, Log& log) {
    return open(file, log, Options{});
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file, Log& log,
                                                                   const Options& options) {
    auto inMemory = [&](const std::string& reason) {
        log.line("Preference store " + file.string() + " cannot be used (" + reason +
                 "); settings are kept in memory for this run only");
        Attempt attempt = connect(":memory:", options);
        if (attempt.outcome != Outcome::Ready) {
            // Only an exhausted machine gets here; nothing sensible remains.
            throw std::runtime_error("cannot make an in-memory preference store: " + attempt.reason);
        }
        return std::unique_ptr<SqlitePreferenceStore>(
            new SqlitePreferenceStore(std::move(attempt.connection), log, false));
    };

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) return inMemory("cannot make folder " + file.parent_path().string() + ": " + ec.message());

    Attempt attempt = connect(file.string(), options);
    fs::path aside;
    if (attempt.outcome == Outcome::Damaged) {
        attempt.connection.reset();  // closed before its files move
        auto [movedTo, error] = moveAside(file);
        if (!error.empty()) return inMemory("damaged (" + attempt.reason + ") and cannot be moved aside: " + error);
        aside = movedTo;
        log.line("Preference store " + file.string() + " is damaged (" + attempt.reason + "); kept it as " +
                 aside.string() + " and started a fresh store");
        attempt = connect(file.string(), options);
    }
    if (attempt.outcome != Outcome::Ready) return inMemory(attempt.reason);

    auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(attempt.connection), log, true));
    store->movedAside_ = aside;
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Connection> connection, Log& log, bool persistent)
    : db_(std::move(connection)), log_(log), persistent_(persistent) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::reportFailure(std::string_view action, std::string_view key, int code) {
    // The same failure (say, a full disk) would otherwise repeat on every set;
    // each kind is logged once until saving works again.
    if (!reportedFailures_.insert(code & 0xff).second) return;
    const char* why = sqlite3_errcode(db_->db) == code ? sqlite3_errmsg(db_->db) : sqlite3_errstr(code);
    log_.line("Preference store could not " + std::string(action) + " \"" + std::string(key) + "\": " + why +
              " (further failures of this kind are not logged)");
}

const SqlitePreferenceStore::Write* SqlitePreferenceStore::pendingFor(std::string_view key, bool isInt) const {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->isInt == isInt && it->key == key) return &*it;
    }
    return nullptr;
}

std::string SqlitePreferenceStore::getString(std::string_view key, std::string_view defaultValue) {
    if (const Write* w = pendingFor(key, false)) return w->text;
    sqlite3_stmt* statement = db_->getText;
    Reset reset(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int size = sqlite3_column_bytes(statement, 0);
        if (text != nullptr) return std::string(text, static_cast<size_t>(size));
        rc = sqlite3_errcode(db_->db);  // out of memory while converting
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("read", key, rc);
    return std::string(defaultValue);
}

int64_t SqlitePreferenceStore::getInt(std::string_view key, int64_t defaultValue) {
    if (const Write* w = pendingFor(key, true)) return w->number;
    sqlite3_stmt* statement = db_->getInt;
    Reset reset(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
        return sqlite3_column_int64(statement, 0);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("read", key, rc);
    return defaultValue;
}

bool SqlitePreferenceStore::contains(std::string_view key) {
    if (pendingFor(key, false) || pendingFor(key, true)) return true;
    sqlite3_stmt* statement = db_->has;
    Reset reset(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("read", key, rc);
    return rc == SQLITE_ROW;
}

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) {
    Write w;
    w.key = std::string(key);
    w.text = std::string(value);
    queue(std::move(w));
}

void SqlitePreferenceStore::setInt(std::string_view key, int64_t value) {
    Write w;
    w.key = std::string(key);
    w.isInt = true;
    w.number = value;
    queue(std::move(w));
}

void SqlitePreferenceStore::queue(Write write) {
    pending_.push_back(std::move(write));
    if (batchDepth_ == 0) commitPending();
}

void SqlitePreferenceStore::beginBatch() { ++batchDepth_; }

void SqlitePreferenceStore::endBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) commitPending();
}

void SqlitePreferenceStore::setMaxPageCount(int64_t pages) {
    // 0 restores SQLite's own bound.
    const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages > 0 ? pages : 4294967294LL);
    std::vector<std::string> ignored;
    runRows(db_->db, sql.c_str(), ignored);
}

int SqlitePreferenceStore::writeAll() {
    for (const Write& w : pending_) {
        sqlite3_stmt* statement = w.isInt ? db_->setInt : db_->setText;
        Reset reset(statement);
        int rc = bindText(statement, 1, w.key);
        if (rc == SQLITE_OK) rc = w.isInt ? sqlite3_bind_int64(statement, 2, w.number) : bindText(statement, 2, w.text);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) {
            reportFailure("save", w.key, rc);
            return rc;
        }
    }
    return SQLITE_OK;
}

void SqlitePreferenceStore::commitPending() {
    if (pending_.empty()) return;
    sqlite3* db = db_->db;
    const size_t count = pending_.size();
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reportFailure("begin saving", pending_.front().key, rc);
    } else {
        rc = writeAll();
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) reportFailure("commit", pending_.back().key, rc);
        }
    }
    if (rc == SQLITE_OK) {
        ++commits_;
        if (failing_) {
            log_.line("Preference store saves again; " + std::to_string(count) +
                      " sets that could not be saved before are on disk now");
            reportedFailures_.clear();
        }
        failing_ = false;
        pending_.clear();
        return;
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Kept for the next commit, the latest set of each key only, in the order
    // of those sets, so that a long stretch without saving stays small.
    std::vector<Write> kept;
    for (size_t i = 0; i < pending_.size(); ++i) {
        bool later = false;
        for (size_t j = i + 1; j < pending_.size() && !later; ++j) {
            later = pending_[j].isInt == pending_[i].isInt && pending_[j].key == pending_[i].key;
        }
        if (!later) kept.push_back(std::move(pending_[i]));
    }
    pending_ = std::move(kept);
    failing_ = true;
    if (saveFailed_) saveFailed_();
}

}  // namespace engine
