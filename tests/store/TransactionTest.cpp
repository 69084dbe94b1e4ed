// Batches: the sets of one player action reach the disk together or not at
// all; a refused commit is kept and goes in with the next one that works.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::SqlitePreferenceStore;

// What another connection sees in the file: the committed state only.
std::optional<std::string> committedText(const fs::path& file, const std::string& key) {
    // Opens a connection of its own for each call, so it cannot see what the store holds in memory
    // or in an open transaction. A failed open, a missing row and a row without text all give
    // nullopt; callers cannot tell them apart.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<std::string> value;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT text_value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
        // The length -1 binds the key up to its first NUL, so this helper suits plain keys only.
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
            // The text belongs to the statement and is gone once that is finalized, so it is
            // copied here. The copy stops at a NUL byte.
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
    }
    // The statement has to go before the connection, because sqlite3_close refuses while one is
    // still open. Finalizing a null statement does nothing, which covers a failed prepare.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

class TransactionTest : public ::testing::Test {
protected:
    TransactionTest() { log.setEcho(false); }

    // Tests pass a page count to stop the file from growing; the default of 0 sets no such cap.
    std::unique_ptr<SqlitePreferenceStore> open(int64_t maxPages = 0) {
        SqlitePreferenceStore::Options options;
        options.maxPageCount = maxPages;
        return SqlitePreferenceStore::open(file, log, options);
    }

    store_test::TempDir dir;
    fs::path file = dir / "prefs.sqlite3";
    engine::Log log;
};

TEST_F(TransactionTest, NestedBatchesCommitOnceAtTheOutermostEndAndReadTheirOwnSets) {
    auto store = open();
    // Outside a batch this commits at once, which gives the file a known "0" to compare with while
    // the batch is open.
    store->setString("a", "0");
    {
        PreferenceStore::Batch outer(*store);
        store->setString("a", "1");
        {
            PreferenceStore::Batch inner(*store);
            store->setString("b", "2");
            store->setInt("n", 3);
        }
        EXPECT_EQ(committedText(file, "a"), "0") << "an inner batch does not commit";
        EXPECT_EQ(committedText(file, "b"), std::nullopt);
        EXPECT_EQ(store->getString("a"), "1") << "the batch reads its own sets";
        EXPECT_EQ(store->getInt("n"), 3);
        EXPECT_TRUE(store->contains("b"));
        // The inner batch has ended, but the outer one is still open, so this set belongs to the
        // same commit and replaces the "1".
        store->setString("a", "4");
    }
    EXPECT_EQ(committedText(file, "a"), "4");
    EXPECT_EQ(committedText(file, "b"), "2");
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("n"), 3);
    EXPECT_TRUE(log.all().empty());
}

TEST_F(TransactionTest, ContainsSeesEveryKindOfValue) {
    auto store = open();
    store->setString("text", "");
    store->setInt("int", 0);
    EXPECT_TRUE(store->contains("text")) << "an empty text is a value";
    EXPECT_TRUE(store->contains("int"));
    EXPECT_FALSE(store->contains("absent"));
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite keeps 1.5 as a real number, so this row has neither a text nor an integer. It is
    // written from outside because the store's setters take only those two kinds.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs (key, int_value) VALUES ('real', 1.5)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Passes only if contains asks whether a value is there, and not whether it can be read as a
    // text or an integer.
    EXPECT_TRUE(open()->contains("real"));
}

// A file that may not grow stands in for a full disk.
TEST_F(TransactionTest, AFullDiskRefusesTheWholeBatchAndTheNextCommitWritesEverything) {
    auto store = open();
    store->setString("small", "before");
    // Closing the store first lets the page count below describe the settled file.
    store.reset();
    int64_t pages = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        pages = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // The cap equals the present size, so existing pages can be rewritten but no new ones added.
    store = open(pages);
    int failures = 0;
    store->setSaveFailureObserver([&] { ++failures; });
    // 65536 bytes cannot fit without new pages, so this value is what makes the commit fail.
    const std::string big(64 * 1024, 'x');
    {
        PreferenceStore::Batch action(*store);
        // This short text takes the place of another short one. That it stays "before" on disk
        // shows that the large value pulls the whole batch down with it.
        store->setString("small", "after");
        store->setString("big", big);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(committedText(file, "small"), "before") << "nothing of a refused batch reaches the disk";
    EXPECT_EQ(committedText(file, "big"), std::nullopt);
    EXPECT_EQ(store->getString("small"), "after") << "the game keeps what it set";
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find("full"), std::string::npos) << log.all()[0];

    // The waiting "big" is tried again together with this set, which is why even a short text is
    // refused.
    store->setString("small", "later");  // refused again, same kind: no new line
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(log.all().size(), 1u);

    store->setMaxPageCount(0);  // space again
    // One commit now carries three keys: "small" with its latest value "later", "big" from the
    // refused batch, and "third".
    store->setString("third", "3");
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_EQ(committedText(file, "small"), "later");
    EXPECT_EQ(committedText(file, "big"), big);
    EXPECT_EQ(committedText(file, "third"), "3");
    ASSERT_EQ(log.all().size(), 2u);
    EXPECT_NE(log.all()[1].find("saves again"), std::string::npos);
}

TEST(DataFolderLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    store_test::TempDir dir;
    const fs::path folder = dir / "data";
    std::optional<engine::DataFolderLock> first;
    std::optional<engine::DataFolderLock> second;
    std::string reason;
    // The folder does not exist yet, so take has to create it before it can place the lock file
    // there.
    ASSERT_EQ(engine::DataFolderLock::take(folder, first, reason), engine::DataFolderLock::Result::Taken) << reason;
    EXPECT_TRUE(fs::exists(engine::DataFolderLock::lockFile(folder)));
    // Both holders live in one process here, so the lock has to keep out a second taker even
    // within the same process.
    EXPECT_EQ(engine::DataFolderLock::take(folder, second, reason), engine::DataFolderLock::Result::HeldElsewhere);
    EXPECT_NE(reason.find(folder.string()), std::string::npos) << reason;
    EXPECT_FALSE(second);
    // Destroying the holder releases the lock; no separate unlock call is made.
    first.reset();
    EXPECT_EQ(engine::DataFolderLock::take(folder, second, reason), engine::DataFolderLock::Result::Taken) << reason;

    // A folder that cannot be made: no game can write there, the caller may go on.
    const fs::path blocked = dir / "file";
    // A regular file in place of the parent makes it impossible to create the folder "data"
    // beneath it.
    store_test::writeBytes(blocked, "x");
    std::optional<engine::DataFolderLock> none;
    EXPECT_EQ(engine::DataFolderLock::take(blocked / "data", none, reason),
              engine::DataFolderLock::Result::FolderRefuses);
}

// A lock file that is not one cannot lock anything: no game may start on the
// folder, and the reason names the file and what lies there.
TEST(DataFolderLockTest, ALockFileThatIsNoFileIsBrokenWithAReasonNamingIt) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything; the place a link
        // points to is therefore passed in as the second argument.
        void (*plant)(const fs::path& lockFile, const fs::path& elsewhere);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }, "is a folder"},
        {"a link to a file",
         [](const fs::path& f, const fs::path& elsewhere) {
             // The target is created empty, so the link leads to a real file and any byte written
             // through it would show in the size check at the end.
             store_test::writeBytes(elsewhere, "");
             fs::create_symlink(elsewhere, f);
         },
         "is a symbolic link, not a file"},
        {"a dangling link", [](const fs::path& f, const fs::path& elsewhere) { fs::create_symlink(elsewhere, f); },
         "is a symbolic link that leads nowhere"},
        {"a named pipe", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store_test::TempDir dir;
        const fs::path folder = dir / "data";
        // The folder has to exist beforehand, because the obstacle is planted inside it at the
        // very path the lock would use.
        fs::create_directories(folder);
        const fs::path lockFile = engine::DataFolderLock::lockFile(folder);
        c.plant(lockFile, dir / "elsewhere");
        for (int game = 0; game < 2; ++game) {  // neither a first nor a second game gets in
            std::optional<engine::DataFolderLock> lock;
            std::string reason;
            // The second round expects the same answer as the first, so a failed attempt must
            // neither clear the obstacle away nor leave a usable lock file behind.
            EXPECT_EQ(engine::DataFolderLock::take(folder, lock, reason), engine::DataFolderLock::Result::Broken);
            EXPECT_FALSE(lock);
            EXPECT_NE(reason.find(lockFile.string()), std::string::npos) << reason;
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
        // Holds when the target is absent or has zero bytes. Only the case with a link to a file
        // creates it in advance; for the others it starts out missing.
        EXPECT_FALSE(fs::exists(dir / "elsewhere") && fs::file_size(dir / "elsewhere") > 0) << "nothing written through a link";
    }
}

}  // namespace
