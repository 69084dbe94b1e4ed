#pragma once
// The preference store on SQLite: one row per key, WAL journal, synchronous=FULL,
// so each set is one committed transaction that is on disk when it returns.
// One thread uses a store at a time (the game thread).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

// Looks up an environment variable; nullopt when unset. Tests pass their own.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment, through getenv.
EnvLookup processEnvironment();

// The per-user data folder: $XDG_DATA_HOME/plix when that is an absolute path,
// else $HOME/.local/share/plix, else the home folder of the user database.
std::filesystem::path defaultDataDir(const EnvLookup& env);

// `--data-dir DIR` when given, else defaultDataDir().
std::filesystem::path findDataDir(const std::optional<std::filesystem::path>& dataDirOverride,
                                  const EnvLookup& env);

// The store's file inside a data folder.
std::filesystem::path preferenceFile(const std::filesystem::path& dataDir);

class SqlitePreferenceStore final : public PreferenceStore {
public:
    struct Options {
        // How long a set waits for another process that holds the write lock.
        int busyTimeoutMs = 2000;
    };

    // Opens (or makes) the store at `file`, making its folder if needed. A file
    // that is not a database, is damaged, or holds a table of another shape is
    // renamed aside to `<file>.damaged-<UTC time>` (with its -wal, -shm and
    // -journal companions) with one log line, and a fresh store is made in its
    // place. When no file can be used at all (the folder cannot be made, the
    // disk refuses) the store lives in memory for this run, with one log line:
    // the game still starts. `log` must outlive the store.
    static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file, Log& log);
    static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file, Log& log,
                                                       const Options& options);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::string getString(std::string_view key, std::string_view defaultValue = {}) override;
    void setString(std::string_view key, std::string_view value) override;
    int64_t getInt(std::string_view key, int64_t defaultValue = 0) override;
    void setInt(std::string_view key, int64_t value) override;

    // False when the store fell back to memory (nothing outlives this run).
    bool persistent() const { return persistent_; }
    // Where the damaged file went when open() moved one aside; empty otherwise.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    struct Connection;  // the database and its prepared statements

private:
    SqlitePreferenceStore(std::unique_ptr<Connection> connection, Log& log, bool persistent);

    // Logs a failed statement once for each kind of failure.
    void reportFailure(std::string_view action, std::string_view key, int code);

    std::unique_ptr<Connection> db_;
    Log& log_;
    bool persistent_;
    std::filesystem::path movedAside_;
    std::set<int> reportedFailures_;
};

}  // namespace engine
