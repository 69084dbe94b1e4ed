#pragma once
// The preference store on SQLite: one row per key, WAL journal, synchronous=FULL.
// Each set outside a batch, and each outermost batch, is one committed
// transaction that is on disk when it returns. A commit the disk refuses (full,
// read-only, failing) is rolled back whole; its sets stay readable and are
// written again, with everything set since, at the next commit. A file that
// cannot be written when the store opens is read as it is, and the run's sets
// wait in memory until the file takes writes.
// One thread uses a store at a time (the game thread).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
    // The longest value the store reads or writes, in bytes, far above any
    // record of the game. A longer stored value is never loaded: it reads as
    // absent, with one log line for its key.
    static constexpr int64_t kMaxValueBytes = 4 * 1024 * 1024;

    struct Options {
        // How long a set waits for another process that holds the write lock.
        int busyTimeoutMs = 2000;
        // The largest the file may grow, in database pages (0: no bound). A
        // test's stand-in for a small disk.
        int64_t maxPageCount = 0;
        int64_t maxValueBytes = kMaxValueBytes;
        // Asked before the store writes its file: when it opens, and at each
        // later commit while it has not written yet. False keeps the run's
        // sets in memory for now. The game answers with its data folder's lock.
        std::function<bool()> mayWrite;
    };

    // Opens (or makes) the store at `file`, making its folder if needed. A file
    // that is not a database, is damaged, or holds a table of another shape is
    // renamed aside to `<file>.damaged-<UTC time>` (with its -wal, -shm and
    // -journal companions) with one log line, and a fresh store is made in its
    // place. A file that cannot be written (a full or read-only disk, a file
    // of another user, a write refused while it opens, `mayWrite` saying no)
    // is read as it is (read-only, or a private copy when its log cannot be
    // read in place), with one log line, and the store is not persistent():
    // reads see the file and the run's sets, which wait in memory. Each later
    // commit with sets of its own tries the file again, and the first one that
    // works writes every set of the run ("... can be written again" in the
    // log); a set whose key another program changed in the file meanwhile
    // keeps the file's value. Nothing readable at all (no file yet, a folder
    // that cannot be made) starts from an empty store the same way. The game
    // always starts. `log` must outlive the store.
    static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file, Log& log);
    static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file, Log& log,
                                                       const Options& options);

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::string getString(std::string_view key, std::string_view defaultValue = {}) override;
    void setString(std::string_view key, std::string_view value) override;
    int64_t getInt(std::string_view key, int64_t defaultValue = 0) override;
    void setInt(std::string_view key, int64_t value) override;
    bool contains(std::string_view key) override;

    // One last try to write what waits, without a log line (the log may be
    // gone by then).
    ~SqlitePreferenceStore() override;

    // Transactions committed since the store was opened.
    uint64_t commitCount() const { return commits_; }
    // Sets that no commit has put on disk yet (the disk refused them).
    size_t unsavedCount() const { return pending_.size(); }
    // Called after every commit that failed; the game tells the player once.
    void setSaveFailureObserver(std::function<void()> observer) { saveFailed_ = std::move(observer); }
    // Changes the bound of Options::maxPageCount on the open file (0: none).
    void setMaxPageCount(int64_t pages);

    // True while the store writes its file; false while the run's sets wait
    // in memory because the file could not be written since the store opened.
    bool persistent() const { return persistent_; }
    // Where the damaged file went when open() moved one aside; empty otherwise.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    struct Connection;  // the database and its prepared statements

protected:
    void beginBatch() override;
    void endBatch() override;

private:
    struct Write {
        std::string key;
        bool isInt = false;
        std::string text;
        int64_t number = 0;
    };

    void queue(Write write);
    // Commits every pending set as one transaction; on failure rolls back and
    // keeps them for the next commit.
    void commitPending();
    int writeAll();
    const Write* pendingFor(std::string_view key, bool isInt) const;
    // Keeps the latest pending set of each key only, in the order of those sets.
    void compactPending();
    // While not persistent: the file again, once it may and can be written.
    bool reachFile();

    SqlitePreferenceStore(std::unique_ptr<Connection> connection, Log& log, bool persistent, std::filesystem::path file,
                          Options options);

    // Logs a failed statement once for each kind of failure.
    void reportFailure(std::string_view action, std::string_view key, int code);
    // A read that failed: a value beyond the bound is logged once per key.
    void reportReadFailure(std::string_view key, int code);
    void line(const std::string& text);

    std::unique_ptr<Connection> db_;
    Log& log_;
    bool persistent_;
    std::filesystem::path file_;
    Options options_;
    std::filesystem::path movedAside_;
    std::set<int> reportedFailures_;
    std::set<std::string, std::less<>> oversizedKeys_;
    std::vector<Write> pending_;
    int batchDepth_ = 0;
    uint64_t commits_ = 0;
    // Sets queued since the store last tried to reach its file.
    size_t setsSinceTry_ = 0;
    bool failing_ = false;
    bool quiet_ = false;
    std::function<void()> saveFailed_;
};

}  // namespace engine
