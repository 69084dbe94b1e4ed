#include "engine/store/SqlitePreferenceStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

EnvLookup processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

fs::path defaultDataDir(const EnvLookup& env) {
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "plix";
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        return fs::path(*home) / ".local" / "share" / "plix";
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return fs::path(found->pw_dir) / ".local" / "share" / "plix";
    }
    // No home at all (a bare service account): keep the data beside where we run.
    return fs::path("plix-data");
}

fs::path findDataDir(const std::optional<fs::path>& dataDirOverride, const EnvLookup& env) {
    if (dataDirOverride && !dataDirOverride->empty()) return *dataDirOverride;
    return defaultDataDir(env);
}

fs::path preferenceFile(const fs::path& dataDir) { return dataDir / "prefs.sqlite3"; }

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* getText = nullptr;
    sqlite3_stmt* getInt = nullptr;
    sqlite3_stmt* setText = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* has = nullptr;
    // A private copy of the file this connection reads, removed with it.
    fs::path copyFolder;
    // Keys whose values are beyond the bound: they read as absent, unread.
    std::vector<std::string> oversized;

    bool isOversized(std::string_view key) const {
        for (const std::string& k : oversized) {
            if (k == key) return true;
        }
        return false;
    }

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* statement : {getText, getInt, setText, setInt, has}) sqlite3_finalize(statement);
        sqlite3_close(db);
        if (!copyFolder.empty()) {
            std::error_code ec;
            fs::remove_all(copyFolder, ec);
        }
    }
};

namespace {

using Connection = SqlitePreferenceStore::Connection;
using Options = SqlitePreferenceStore::Options;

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

// Ready, Damaged, Unusable; Empty: a sound file without our table (nothing to read).
enum class Outcome { Ready, Damaged, Unusable, Empty };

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

int prepareStatements(Connection& connection) {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kGetText, &connection.getText},
        {kGetInt, &connection.getInt},
        {kSetText, &connection.setText},
        {kSetInt, &connection.setInt},
        {kHas, &connection.has},
    };
    for (const auto& [sql, slot] : statements) {
        const int rc = sqlite3_prepare_v3(connection.db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// The keys whose values are longer than the connection's bound, found without
// loading any of them: a scan stops with SQLITE_TOOBIG at such a row (before
// its value is read) and goes on past it; every key is short. False when the
// table cannot be read this way.
bool findOversized(sqlite3* db, std::vector<std::string>& oversized) {
    std::vector<std::string> keys;
    if (runRows(db, "SELECT key FROM prefs", keys) != SQLITE_OK) return false;
    size_t offset = 0;
    for (;;) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT length(text_value) FROM prefs LIMIT -1 OFFSET " + std::to_string(offset);
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        if (rc != SQLITE_OK) return false;
        size_t rows = 0;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) ++rows;
        sqlite3_finalize(statement);
        if (rc == SQLITE_DONE) return true;
        if ((rc & 0xff) != SQLITE_TOOBIG || offset + rows >= keys.size()) return false;
        oversized.push_back(keys[offset + rows]);
        offset += rows + 1;
    }
}

std::string quotedKeys(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "\"" : ", \"") + key + "\"";
    return text;
}

// Opens `path` (a file name, or a "file:" URI with `flags` holding
// SQLITE_OPEN_URI) and checks it before anything is written to it.
Attempt openChecked(const std::string& path, int flags, const Options& options, std::unique_ptr<Connection>& connection) {
    connection = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr);
    sqlite3* db = connection->db;
    if (rc != SQLITE_OK) return failed(rc, db);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // A value beyond the bound is refused before it is loaded.
    if (options.maxValueBytes > 0 && options.maxValueBytes <= std::numeric_limits<int>::max()) {
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(options.maxValueBytes));
    }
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
        if (!findOversized(db, connection->oversized)) {
            Attempt attempt;
            attempt.outcome = Outcome::Damaged;
            attempt.reason = "its keys and values cannot be read within " + std::to_string(options.maxValueBytes) + " bytes";
            return attempt;
        }
    }
    Attempt attempt;
    attempt.outcome = existing.empty() ? Outcome::Empty : Outcome::Ready;
    return attempt;
}

// The store's file, or the fresh one it makes, ready for reads and writes.
Attempt connect(const std::string& path, const Options& options) {
    std::unique_ptr<Connection> connection;
    Attempt attempt = openChecked(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options, connection);
    if (attempt.outcome != Outcome::Ready && attempt.outcome != Outcome::Empty) return attempt;
    attempt.outcome = Outcome::Ready;
    sqlite3* db = connection->db;
    // SQLite opens a file it may not write read-only without saying so; such
    // a connection would never write, even once the disk takes writes again.
    if (sqlite3_db_readonly(db, "main") == 1) return Attempt{Outcome::Unusable, nullptr, "the file is read-only"};
    std::vector<std::string> ignored;
    // The log keeps its size between checkpoints (no journal_size_limit), so
    // a commit overwrites frames in place instead of growing the file, which
    // makes its fsync cheaper.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", kSchema}) {
        const int rc = runRows(db, sql, ignored);
        if (rc != SQLITE_OK) return failed(rc, db);
    }
    if (options.maxPageCount > 0) {
        const int rc = runRows(db, ("PRAGMA max_page_count = " + std::to_string(options.maxPageCount)).c_str(), ignored);
        if (rc != SQLITE_OK) return failed(rc, db);
    }
    if (const int rc = prepareStatements(*connection); rc != SQLITE_OK) return failed(rc, db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.connection = std::move(connection);
    return attempt;
}

// A store with nothing in it, for reads while nothing can be read.
std::unique_ptr<Connection> emptyStore(const Options& options) {
    Options unbounded = options;
    unbounded.maxPageCount = 0;
    Attempt attempt = connect(":memory:", unbounded);
    if (attempt.outcome != Outcome::Ready) {
        // Only an exhausted machine gets here; nothing sensible remains.
        throw std::runtime_error("cannot make an in-memory preference store: " + attempt.reason);
    }
    return std::move(attempt.connection);
}

// `file` as a URI with the given parameters; every byte that has a meaning
// in a URI is escaped.
std::string fileUri(const fs::path& file, const char* parameters) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + parameters;
}

// Reads the file without writing to it; statements ready when it has our table.
Attempt readOnly(const std::string& uri, const Options& options) {
    std::unique_ptr<Connection> connection;
    Attempt attempt = openChecked(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, options, connection);
    if (attempt.outcome != Outcome::Ready) return attempt;
    if (const int rc = prepareStatements(*connection); rc != SQLITE_OK) return failed(rc, connection->db);
    // The run plays on the file as it was when it started (and compares it
    // with the file once it can write): one read transaction holds that view.
    std::vector<std::string> ignored;
    if (const int rc = runRows(connection->db, "BEGIN", ignored); rc != SQLITE_OK) return failed(rc, connection->db);
    if (const int rc = runRows(connection->db, "SELECT count(*) FROM prefs", ignored); rc != SQLITE_OK) {
        return failed(rc, connection->db);
    }
    attempt.connection = std::move(connection);
    return attempt;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

// The file and its log copied to a private folder (in memory where the
// system has /dev/shm) and opened there, where the log can be replayed.
Attempt privateCopy(const fs::path& file, const Options& options) {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    std::string folder = (base / "plix-store-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return Attempt{Outcome::Unusable, nullptr, "no room for a copy"};
    const fs::path copy = fs::path(folder) / file.filename();
    auto remove = [&] { fs::remove_all(folder, ec); };
    if (!fs::copy_file(file, copy, ec) || !fs::copy_file(withSuffix(file, "-wal"), withSuffix(copy, "-wal"), ec)) {
        remove();
        return Attempt{Outcome::Unusable, nullptr, "cannot copy it: " + ec.message()};
    }
    Attempt attempt = connect(copy.string(), options);
    if (attempt.outcome != Outcome::Ready) {
        attempt.connection.reset();
        remove();
        return attempt;
    }
    attempt.connection->copyFolder = folder;
    return attempt;
}

// What the file holds, read without writing it: in place, then (when its log
// is empty) as an immutable file, then from a private copy that replays the
// log, and last without the log. Empty when nothing can be read.
std::unique_ptr<Connection> readWhatIsThere(const fs::path& file, const Options& options, Log& log) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return emptyStore(options);
    Attempt attempt = readOnly(fileUri(file, "mode=ro"), options);
    if (attempt.outcome == Outcome::Ready) return std::move(attempt.connection);
    if (attempt.outcome == Outcome::Empty) return emptyStore(options);
    const fs::path wal = withSuffix(file, "-wal");
    const bool logEmpty = !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
    if (!logEmpty) {
        Attempt copied = privateCopy(file, options);
        if (copied.outcome == Outcome::Ready) return std::move(copied.connection);
    }
    Attempt immutable = readOnly(fileUri(file, "immutable=1"), options);
    if (immutable.outcome == Outcome::Empty) return emptyStore(options);
    if (immutable.outcome == Outcome::Ready) {
        if (!logEmpty) {
            log.line("Preference store " + file.string() + ": its log cannot be read, so its last changes may be missing");
        }
        return std::move(immutable.connection);
    }
    log.line("Preference store " + file.string() + " cannot be read either (" + immutable.reason +
             "); the game starts from an empty store");
    return emptyStore(options);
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

// A store whose values include some beyond the bound: the file is kept aside
// whole, and every other value goes over to a fresh store, so that no lookup
// ever has to load one of them again. One log line. When the file cannot be
// moved, it stays in use and those keys read as absent.
Attempt carryOver(const fs::path& file, const Options& options, Log* log, Attempt current, fs::path& aside) {
    const std::vector<std::string> oversized = current.connection->oversized;
    const std::string what = "Preference store " + file.string() + " holds values larger than " +
                             std::to_string(options.maxValueBytes) + " bytes for " + quotedKeys(oversized) +
                             " (they count as absent)";
    sqlite3_db_config(current.connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    current.connection.reset();
    auto [movedTo, error] = moveAside(file);
    if (!error.empty()) {
        if (log) log->line(what + "; the file cannot be moved aside: " + error);
        return connect(file.string(), options);
    }
    Attempt fresh = connect(file.string(), options);
    if (fresh.outcome != Outcome::Ready) return fresh;
    sqlite3* db = fresh.connection->db;
    std::string sql = "INSERT INTO prefs (key, text_value, int_value) SELECT key, text_value, int_value FROM kept.prefs"
                      " WHERE key NOT IN (";
    for (size_t i = 0; i < oversized.size(); ++i) sql += (i ? ",?" : "?") + std::to_string(i + 1);
    sql += ")";
    std::vector<std::string> ignored;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS kept", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(statement, 1, movedTo.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(statement);
    statement = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < oversized.size(); ++i) {
        rc = sqlite3_bind_text(statement, static_cast<int>(i + 1), oversized[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(statement);
    runRows(db, "DETACH DATABASE kept", ignored);
    aside = movedTo;
    if (log) {
        log->line(what + "; kept the file as " + aside.string() +
                  (rc == SQLITE_OK ? " and carried every other value over to a fresh store"
                                   : " and started a fresh store (the other values could not be carried over: " +
                                         std::string(sqlite3_errstr(rc)) + ")"));
    }
    return fresh;
}

// The store's file ready for writing: its folder made, a damaged file moved
// aside (one log line) for a fresh one.
Attempt openForWriting(const fs::path& file, const Options& options, Log* log, fs::path& aside) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) return Attempt{Outcome::Unusable, nullptr, "cannot make folder " + file.parent_path().string() + ": " + ec.message()};
    Attempt attempt = connect(file.string(), options);
    if (attempt.outcome == Outcome::Damaged) {
        attempt.connection.reset();  // closed before its files move
        auto [movedTo, error] = moveAside(file);
        if (!error.empty()) {
            return Attempt{Outcome::Unusable, nullptr, "damaged (" + attempt.reason + ") and cannot be moved aside: " + error};
        }
        aside = movedTo;
        if (log) {
            log->line("Preference store " + file.string() + " is damaged (" + attempt.reason + "); kept it as " +
                      aside.string() + " and started a fresh store");
        }
        attempt = connect(file.string(), options);
    }
    if (attempt.outcome == Outcome::Ready && !attempt.connection->oversized.empty()) {
        attempt = carryOver(file, options, log, std::move(attempt), aside);
    }
    return attempt;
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

// One stored value as it is, for comparing two connections' views of a key.
struct Stored {
    int code = SQLITE_DONE;  // SQLITE_ROW, SQLITE_DONE (no row) or the failure
    int type = SQLITE_NULL;
    std::string text;
    int64_t number = 0;
    bool operator==(const Stored&) const = default;
};

Stored readStored(Connection& connection, std::string_view key, bool isInt) {
    Stored stored;
    if (connection.isOversized(key)) return stored;  // absent, as every read sees it
    sqlite3_stmt* statement = isInt ? connection.getInt : connection.getText;
    Reset reset(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    stored.code = rc & 0xff;
    if (rc == SQLITE_ROW) {
        stored.type = sqlite3_column_type(statement, 0);
        if (stored.type == SQLITE_INTEGER) stored.number = sqlite3_column_int64(statement, 0);
        if (stored.type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (text) stored.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
    }
    return stored;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file, Log& log) {
    return open(file, log, Options{});
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file, Log& log,
                                                                   const Options& options) {
    std::string reason = "the data folder is not locked";
    if (!options.mayWrite || options.mayWrite()) {
        fs::path aside;
        Attempt attempt = openForWriting(file, options, &log, aside);
        if (attempt.outcome == Outcome::Ready) {
            auto store = std::unique_ptr<SqlitePreferenceStore>(
                new SqlitePreferenceStore(std::move(attempt.connection), log, true, file, options));
            store->movedAside_ = aside;
            return store;
        }
        reason = attempt.reason;
    }
    log.line("Preference store " + file.string() + " cannot be written (" + reason +
             "); the game reads what it holds and keeps this run's changes in memory until it can write them");
    std::unique_ptr<Connection> base = readWhatIsThere(file, options, log);
    if (!base->oversized.empty()) {
        log.line("Preference store " + file.string() + " holds values larger than " +
                 std::to_string(options.maxValueBytes) + " bytes for " + quotedKeys(base->oversized) +
                 " (they count as absent)");
    }
    auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(base), log, false, file, options));
    store->failing_ = true;
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Connection> connection, Log& log, bool persistent,
                                             fs::path file, Options options)
    : db_(std::move(connection)), log_(log), persistent_(persistent), file_(std::move(file)), options_(std::move(options)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The disk may have room again since the last try. Silent: the game's log
    // may be gone by now.
    quiet_ = true;
    saveFailed_ = nullptr;
    if (!pending_.empty() && batchDepth_ == 0) {
        ++setsSinceTry_;
        commitPending();
    }
}

void SqlitePreferenceStore::line(const std::string& text) {
    if (!quiet_) log_.line(text);
}

void SqlitePreferenceStore::reportFailure(std::string_view action, std::string_view key, int code) {
    // The same failure (say, a full disk) would otherwise repeat on every set;
    // each kind is logged once until saving works again.
    if (!reportedFailures_.insert(code & 0xff).second) return;
    const char* why = sqlite3_errcode(db_->db) == code ? sqlite3_errmsg(db_->db) : sqlite3_errstr(code);
    line("Preference store could not " + std::string(action) + " \"" + std::string(key) + "\": " + why +
              " (further failures of this kind are not logged)");
}

void SqlitePreferenceStore::reportReadFailure(std::string_view key, int code) {
    if ((code & 0xff) != SQLITE_TOOBIG) {
        reportFailure("read", key, code);
        return;
    }
    if (oversizedKeys_.find(key) != oversizedKeys_.end()) return;
    oversizedKeys_.emplace(key);
    line("Preference store value of \"" + std::string(key) + "\" is larger than " +
              std::to_string(options_.maxValueBytes) + " bytes and counts as absent");
}

const SqlitePreferenceStore::Write* SqlitePreferenceStore::pendingFor(std::string_view key, bool isInt) const {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->isInt == isInt && it->key == key) return &*it;
    }
    return nullptr;
}

std::string SqlitePreferenceStore::getString(std::string_view key, std::string_view defaultValue) {
    if (const Write* w = pendingFor(key, false)) return w->text;
    if (db_->isOversized(key)) return std::string(defaultValue);
    sqlite3_stmt* statement = db_->getText;
    Reset reset(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int size = sqlite3_column_bytes(statement, 0);
        if (text != nullptr) return std::string(text, static_cast<size_t>(size));
        rc = sqlite3_errcode(db_->db);  // out of memory, or a value beyond the bound
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(key, rc);
    return std::string(defaultValue);
}

int64_t SqlitePreferenceStore::getInt(std::string_view key, int64_t defaultValue) {
    if (const Write* w = pendingFor(key, true)) return w->number;
    if (db_->isOversized(key)) return defaultValue;
    sqlite3_stmt* statement = db_->getInt;
    Reset reset(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
        return sqlite3_column_int64(statement, 0);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(key, rc);
    return defaultValue;
}

bool SqlitePreferenceStore::contains(std::string_view key) {
    if (pendingFor(key, false) || pendingFor(key, true)) return true;
    if (db_->isOversized(key)) return false;
    sqlite3_stmt* statement = db_->has;
    Reset reset(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(key, rc);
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
    ++setsSinceTry_;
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

void SqlitePreferenceStore::compactPending() {
    std::vector<Write> kept;
    for (size_t i = 0; i < pending_.size(); ++i) {
        bool later = false;
        for (size_t j = i + 1; j < pending_.size() && !later; ++j) {
            later = pending_[j].isInt == pending_[i].isInt && pending_[j].key == pending_[i].key;
        }
        if (!later) kept.push_back(std::move(pending_[i]));
    }
    pending_ = std::move(kept);
}

bool SqlitePreferenceStore::reachFile() {
    if (options_.mayWrite && !options_.mayWrite()) return false;
    fs::path aside;
    Attempt attempt = openForWriting(file_, options_, quiet_ ? nullptr : &log_, aside);
    if (attempt.outcome != Outcome::Ready) return false;
    // What the run read at its start against the file now: a key another
    // program changed meanwhile keeps the file's value.
    compactPending();
    std::vector<Write> kept;
    for (Write& w : pending_) {
        if (readStored(*db_, w.key, w.isInt) == readStored(*attempt.connection, w.key, w.isInt)) kept.push_back(std::move(w));
    }
    const size_t dropped = pending_.size() - kept.size();
    pending_ = std::move(kept);
    db_ = std::move(attempt.connection);
    persistent_ = true;
    if (!aside.empty()) movedAside_ = aside;
    line("Preference store " + file_.string() + " can be written again" +
              (dropped == 0 ? std::string()
                            : "; " + std::to_string(dropped) +
                                  " sets of this run are dropped: another program changed their keys in the file"));
    return true;
}

void SqlitePreferenceStore::commitPending() {
    if (pending_.empty()) return;
    if (!persistent_) {
        // Tried again for every commit that brings sets of its own, not at
        // every frame's end.
        if (setsSinceTry_ == 0) return;
        setsSinceTry_ = 0;
        if (!reachFile()) {
            compactPending();
            if (saveFailed_) saveFailed_();
            return;
        }
        if (pending_.empty()) return;
    }
    setsSinceTry_ = 0;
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
            line("Preference store saves again; " + std::to_string(count) +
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
    compactPending();
    failing_ = true;
    if (saveFailed_) saveFailed_();
}

}  // namespace engine
