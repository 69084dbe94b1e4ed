// A store whose file cannot be written when it opens: what the file holds is
// read and shown, the run's sets wait in memory, and the first commit once
// the file takes writes again puts all of them on disk. And values far
// beyond any record's size, which are never loaded.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;

// What another program sees in the file (the committed state), or nullopt
// when the key has no text.
std::optional<std::string> textInFile(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<std::string> value;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT text_value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Another program's write to the file: a text, as the store writes it.
void writeBehindTheStore(const fs::path& file, const std::string& key, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT INTO prefs (key, text_value) VALUES (?1, ?2)"
                                 " ON CONFLICT (key) DO UPDATE SET text_value = excluded.text_value",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

int countLines(const engine::Log& log, const std::string& part) {
    int n = 0;
    for (const std::string& line : log.all()) n += line.find(part) != std::string::npos;
    return n;
}

class UnwritableStore : public ::testing::Test {
protected:
    UnwritableStore() { log.setEcho(false); }

    std::unique_ptr<SqlitePreferenceStore> open() {
        SqlitePreferenceStore::Options options;
        options.mayWrite = [this] { return writable; };
        return SqlitePreferenceStore::open(file, log, options);
    }
    // A store of an earlier run, closed.
    void earlierRun(const std::vector<std::pair<std::string, std::string>>& texts) {
        engine::Log quiet;
        quiet.setEcho(false);
        auto store = SqlitePreferenceStore::open(file, quiet);
        for (const auto& [key, text] : texts) store->setString(key, text);
    }

    store_test::TempDir dir;
    fs::path file = dir / "prefs.sqlite3";
    engine::Log log;
    // Whether the store may write (the game's data folder lock stands in here
    // for every reason a file cannot be written).
    bool writable = false;
};

TEST_F(UnwritableStore, TheRunPlaysOnWhatTheFileHoldsAndItsSetsGoInWhenTheFileTakesWrites) {
    earlierRun({{"UserStatistics", R"({"hintCount":3})"}, {"5x5_levels", "unlocked two"}});
    auto store = open();
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find("cannot be written"), std::string::npos) << log.all()[0];
    EXPECT_EQ(store->getString("UserStatistics"), R"({"hintCount":3})") << "the player's progress shows";
    EXPECT_EQ(store->getString("5x5_levels"), "unlocked two");

    int failures = 0;
    store->setSaveFailureObserver([&] { ++failures; });
    {
        engine::PreferenceStore::Batch action(*store);
        store->setString("UserStatistics", R"({"hintCount":2})");
        store->setString("5x5_1.json", "a drop");
    }
    store->setInt("GameDataCreated", 1);
    EXPECT_EQ(failures, 2) << "each commit of new sets tries the file, and tells";
    EXPECT_EQ(store->getString("UserStatistics"), R"({"hintCount":2})");
    EXPECT_EQ(textInFile(file, "UserStatistics"), R"({"hintCount":3})") << "nothing reached the file";
    EXPECT_EQ(textInFile(file, "5x5_1.json"), std::nullopt);
    EXPECT_EQ(store->unsavedCount(), 3u);

    writable = true;
    store->setString("5x5_2.json", "opened");
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_EQ(textInFile(file, "UserStatistics"), R"({"hintCount":2})") << "the whole run is on disk";
    EXPECT_EQ(textInFile(file, "5x5_1.json"), "a drop");
    EXPECT_EQ(textInFile(file, "5x5_2.json"), "opened");
    EXPECT_EQ(textInFile(file, "5x5_levels"), "unlocked two");
    EXPECT_EQ(countLines(log, "can be written again"), 1);
    EXPECT_EQ(countLines(log, "saves again"), 1);
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::open(file, log)->getInt("GameDataCreated", 0), 1);
}

TEST_F(UnwritableStore, WhatWaitsGoesInWhenTheStoreClosesWhileTheFileTakesWritesAgain) {
    earlierRun({{"UserStatistics", R"({"hintCount":3})"}});
    auto store = open();
    store->setString("UserStatistics", R"({"hintCount":1})");
    writable = true;  // and no set after it
    store.reset();
    EXPECT_EQ(textInFile(file, "UserStatistics"), R"({"hintCount":1})");
}

// The run read the file at its start; another program changed a key in it
// meanwhile. That key keeps the file's value; the others get the run's.
TEST_F(UnwritableStore, AKeyChangedInTheFileMeanwhileKeepsTheFilesValue) {
    earlierRun({{"a", "1"}, {"b", "1"}});
    auto store = open();
    store->setString("a", "run");
    store->setString("b", "run");
    writeBehindTheStore(file, "b", "other program");
    writable = true;
    store->setString("c", "run");
    EXPECT_EQ(textInFile(file, "a"), "run");
    EXPECT_EQ(textInFile(file, "b"), "other program");
    EXPECT_EQ(textInFile(file, "c"), "run");
    EXPECT_EQ(store->getString("b"), "other program");
    EXPECT_EQ(countLines(log, "1 sets of this run are dropped"), 1) << log.all().back();
}

TEST_F(UnwritableStore, NothingToReadStartsEmptyAndTheFirstWritableCommitWritesEverything) {
    auto store = open();
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getString("anything", "none"), "none");
    store->setString("k", "v");
    EXPECT_FALSE(fs::exists(file)) << "nothing is written while it may not be";
    writable = true;
    store->setInt("n", 2);
    EXPECT_EQ(textInFile(file, "k"), "v");
    EXPECT_EQ(log.all().size(), 3u) << "cannot be written, can be written again, saves again";
}

// A value far beyond any record is never loaded: its key reads as absent,
// the file is kept aside whole and the other values go on in a fresh store.
TEST_F(UnwritableStore, AValueBeyondTheBoundCountsAsAbsentAndTheFileIsKeptAside) {
    earlierRun({{"a", "kept"}, {"z", "kept too"}});
    writeBehindTheStore(file, "big", std::string(SqlitePreferenceStore::kMaxValueBytes + 1, 'x'));
    writable = true;
    auto store = open();
    EXPECT_TRUE(store->persistent());
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find("\"big\" (they count as absent)"), std::string::npos) << log.all()[0];
    EXPECT_EQ(store->getString("big", "absent"), "absent");
    EXPECT_FALSE(store->contains("big"));
    EXPECT_EQ(store->getString("a"), "kept");
    EXPECT_EQ(store->getString("z"), "kept too");
    ASSERT_FALSE(store->movedAside().empty());
    EXPECT_EQ(textInFile(store->movedAside(), "big")->size(), SqlitePreferenceStore::kMaxValueBytes + 1)
        << "the kept file has every byte";
    store.reset();
    log.takeNew();
    store = open();
    EXPECT_EQ(store->getString("a"), "kept");
    EXPECT_TRUE(log.all().empty() || log.takeNew().empty()) << "the fresh store is clean";
}

TEST_F(UnwritableStore, AValueBeyondTheBoundInAFileThatCannotBeWrittenReadsAsAbsent) {
    earlierRun({{"a", "kept"}});
    writeBehindTheStore(file, "big", std::string(SqlitePreferenceStore::kMaxValueBytes + 1, 'x'));
    auto store = open();
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(countLines(log, "\"big\" (they count as absent)"), 1);
    EXPECT_EQ(store->getString("big", "absent"), "absent");
    EXPECT_EQ(store->getString("a"), "kept");
    store->setString("big", "small again");
    writable = true;
    store->setString("b", "new");
    EXPECT_EQ(textInFile(file, "big"), "small again") << "the run's set went in";
    EXPECT_EQ(textInFile(file, "a"), "kept");
}

// A real small disk, full or read-only: a tmpfs, mounted where the system
// lets us (CI runs as root); skipped elsewhere.
class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        fs::create_directories(mountPoint);
        if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=400k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) umount2(mountPoint.c_str(), MNT_DETACH);
    }
    void remount(bool readOnly) {
        ASSERT_EQ(mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=400k"), 0);
    }
    void fill() {
        FILE* f = std::fopen((mountPoint / "filler").c_str(), "w");
        ASSERT_NE(f, nullptr);
        const std::string block(1024, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }

    store_test::TempDir dir;
    fs::path mountPoint = dir / "small";
    fs::path file = mountPoint / "data" / "prefs.sqlite3";
    bool mounted = false;
    engine::Log log;
};

TEST_F(SmallDisk, AFullOrReadOnlyDiskAtTheStartShowsTheFileAndTakesTheRunOnceItCan) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        fs::remove_all(mountPoint / "data");
        fs::remove(mountPoint / "filler");
        {
            auto earlier = SqlitePreferenceStore::open(file, log);
            earlier->setString("UserStatistics", R"({"hintCount":3})");
        }
        if (readOnly) {
            ASSERT_NO_FATAL_FAILURE(remount(true));
        } else {
            ASSERT_NO_FATAL_FAILURE(fill());
        }
        log.takeNew();
        auto store = SqlitePreferenceStore::open(file, log);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getString("UserStatistics"), R"({"hintCount":3})");
        store->setString("UserStatistics", R"({"hintCount":2})");
        if (readOnly) {
            ASSERT_NO_FATAL_FAILURE(remount(false));
        } else {
            fs::remove(mountPoint / "filler");
        }
        store->setString("5x5_1.json", "a drop");
        EXPECT_TRUE(store->persistent());
        store.reset();
        EXPECT_EQ(textInFile(file, "UserStatistics"), R"({"hintCount":2})");
        EXPECT_EQ(textInFile(file, "5x5_1.json"), "a drop");
    }
}

// Killed before its log went into the file, on a disk that is read-only at
// the next start: the log is read too (a private copy replays it).
TEST_F(SmallDisk, ALogLeftByAKillIsReadOnAReadOnlyDisk) {
    fs::create_directories(file.parent_path());
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    {
        // The store's table, then a commit that stays in the log while the
        // writer is still open.
        auto store = SqlitePreferenceStore::open(file, log);
        store->setString("UserStatistics", R"({"hintCount":3})");
    }
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                                   "UPDATE prefs SET text_value = '{\"hintCount\":1}' WHERE key = 'UserStatistics'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Like a kill: the files as they are, with the writer never closing.
    const fs::path copied = mountPoint / "copied";
    fs::create_directories(copied);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::copy_file(file.string() + suffix, copied.string() + "/prefs.sqlite3" + suffix);
    }
    sqlite3_close(writer);
    ASSERT_GT(fs::file_size(copied / "prefs.sqlite3-wal"), 0u);
    ASSERT_NO_FATAL_FAILURE(remount(true));
    auto store = SqlitePreferenceStore::open(copied / "prefs.sqlite3", log);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getString("UserStatistics"), R"({"hintCount":1})") << "the last commit, from the log";
}

}  // namespace
