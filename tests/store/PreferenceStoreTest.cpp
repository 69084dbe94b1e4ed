/*
 * Checks the everyday contract of the SQLite store: defaults for missing keys, exact round trips
 * of texts and integers, and what happens when the folder or the disk does not cooperate. Most
 * tests write through one store, close it, and read through a second one on the same file, so that
 * values held in memory cannot hide a failed write. The fixture shares a folder, a path and a log,
 * and an empty log at the end means that no open or set reported trouble. The last test leaves the
 * database alone and checks how the data folder is chosen from an override and the environment.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;
using namespace std::string_literals;

class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStoreTest() { log.setEcho(false); }

    // Reads the member file at the time of the call, so a test can point it elsewhere before
    // opening, and calling it again reopens the same store.
    std::unique_ptr<SqlitePreferenceStore> open(const SqlitePreferenceStore::Options& options = {}) {
        return SqlitePreferenceStore::open(file, log, options);
    }

    // file is built from dir, so dir has to stay declared before it.
    store_test::TempDir dir;
    fs::path file = dir / "prefs.sqlite3";
    engine::Log log;
};

TEST_F(PreferenceStoreTest, MissingKeysReadAsTheirDefaults) {
    auto store = open();
    EXPECT_EQ(store->getString("never.set"), "");
    EXPECT_EQ(store->getString("never.set", "fallback"), "fallback");
    EXPECT_EQ(store->getInt("never.set"), 0);
    EXPECT_EQ(store->getInt("never.set", -7), -7);
    EXPECT_TRUE(store->persistent());
    // Opening alone creates the file; no set has happened yet.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(log.all().empty());
}

TEST_F(PreferenceStoreTest, TextAndIntegerOfOneKeyAreKeptApart) {
    auto store = open();
    store->setString("shared", "words");
    EXPECT_EQ(store->getInt("shared", 5), 5) << "a text is not an integer";
    store->setInt("shared", 42);
    EXPECT_EQ(store->getString("shared"), "words") << "setting the integer must not clear the text";
    EXPECT_EQ(store->getInt("shared"), 42);
    store->setString("shared", "other words");
    EXPECT_EQ(store->getInt("shared"), 42) << "setting the text must not clear the integer";

    // A row that holds only an integer has no text, so the text read must give the caller's
    // default and not "9" or an empty string.
    store->setInt("only.int", 9);
    EXPECT_EQ(store->getString("only.int", "none"), "none");
}

// "prefix" + number, spelled so that GCC 12 raises no false -Wrestrict.
std::string numbered(std::string prefix, long long number) {
    prefix += std::to_string(number);
    return prefix;
}

// A fixed seed gives the same bytes each run, NUL bytes and invalid UTF-8 among them, so long
// texts are tested as raw data.
std::string pseudoRandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

TEST_F(PreferenceStoreTest, TextsComeBackByteForByte) {
    // The literals with the s suffix keep their full length. Without it, the text with the inner
    // NUL would be cut to "before" and the case would test nothing special.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"plain", "hello"},
        {"unicode", "Größe 大小 🧩 ¿qué?"},
        {"json", R"({"name":"a","cells":[1,2,3],"quote":"\"'"})"},
        {"inner nul", "before\0after"s},
        {"not utf-8", "\xff\xfe\x80"s},
        {"line breaks", "one\ntwo\r\nthree"},
        {"100 KB", pseudoRandomBytes(100 * 1024, 1)},
        {"2 MB", pseudoRandomBytes(2 * 1024 * 1024, 2)},
    };
    {
        // The block closes this store before the file is opened again below.
        auto store = open();
        for (const auto& [name, value] : cases) {
            SCOPED_TRACE(name);
            // Writing another value first makes the second set an overwrite, so a set that only
            // inserts new keys would fail here.
            store->setString(name, "a previous, different value");
            store->setString(name, value);
            // The default differs from all the values, so the empty text can be told from a
            // missing one.
            EXPECT_TRUE(store->getString(name, "default") == value);
        }
    }
    auto reopened = open();
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(reopened->getString(name, "default") == value);
    }
    EXPECT_TRUE(log.all().empty());
}

TEST_F(PreferenceStoreTest, IntegersComeBackExactly) {
    // The list reaches beyond 32 bits and to both ends of the 64-bit range, so narrowing or a
    // detour through floating point would show.
    const int64_t values[] = {0, 1, -1, int64_t{1} << 40, std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max()};
    {
        auto store = open();
        for (int64_t value : values) {
            store->setInt(numbered("n", value), value);
            // 77 is not among the values, so a lost integer cannot pass as a stored one.
            EXPECT_EQ(store->getInt(numbered("n", value), 77), value);
        }
    }
    auto reopened = open();
    for (int64_t value : values) EXPECT_EQ(reopened->getInt(numbered("n", value), 77), value);
}

TEST_F(PreferenceStoreTest, KeysAreDataNeverSql) {
    // Several keys differ only slightly, to catch folding, trimming or cutting: "A" and "a",
    // "trailing" with and without its space, and "a" followed by a NUL and "b".
    const std::string keys[] = {
        "", "'", "\"", "it's", "\"quoted\"", "'; DROP TABLE prefs; --", "\" OR 1=1 --", "%", "_", "a%", "*",
        "?1", "?2", ":name", "@p", "$x", "key with spaces", "trailing ", "trailing", "A", "a", "ключ", "🧩",
        "a\0b"s, "\\", "x'||'y", std::string(4096, 'k'),
    };
    {
        auto store = open();
        // All keys are written before any is read, so two keys that fall together give a wrong
        // number. If case were ignored, "A" at index 19 would read back "value 20", written for
        // "a".
        for (size_t i = 0; i < std::size(keys); ++i) {
            store->setString(keys[i], numbered("value ", static_cast<long long>(i)));
            store->setInt(keys[i], static_cast<int64_t>(i));
        }
        for (size_t i = 0; i < std::size(keys); ++i) {
            SCOPED_TRACE(numbered("key #", static_cast<long long>(i)));
            EXPECT_EQ(store->getString(keys[i]), numbered("value ", static_cast<long long>(i)));
            EXPECT_EQ(store->getInt(keys[i], -1), static_cast<int64_t>(i));
        }
        EXPECT_EQ(store->getString("b", "absent"), "absent") << "'a%' or '_' must not match like a pattern";
    }
    auto reopened = open();
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(numbered("key #", static_cast<long long>(i)));
        EXPECT_EQ(reopened->getString(keys[i]), numbered("value ", static_cast<long long>(i)));
    }
    EXPECT_TRUE(log.all().empty());
}

// Every set must be on disk before the next open: a model of the store is
// checked against a freshly opened store after each one.
TEST_F(PreferenceStoreTest, EverySetSurvivesAReopen) {
    // Two maps, because a key can hold a text and an integer at once and setting one must leave
    // the other.
    std::map<std::string, std::string> texts;
    std::map<std::string, int64_t> ints;
    std::mt19937 random(20240611);
    auto store = open();
    for (int step = 0; step < 150; ++step) {
        // Ten keys over 150 steps mean that most sets overwrite an earlier value.
        const std::string key = numbered("key.", static_cast<long long>(random() % 10));
        if (random() % 2 == 0) {
            // Lengths run from 0 to 2999 bytes, so an empty text can occur. The step number as
            // seed gives each step its own bytes.
            const std::string value = pseudoRandomBytes(random() % 3000, step);
            store->setString(key, value);
            texts[key] = value;
        } else {
            // The generator yields 0 to 4294967295; taking away 2147483648 moves that to
            // -2147483648 to 2147483647, so negative numbers are covered too.
            const int64_t value = static_cast<int64_t>(random()) - (int64_t{1} << 31);
            store->setInt(key, value);
            ints[key] = value;
        }
        // Without this line the new store would be opened while the old one was still alive,
        // because the assignment destroys the old one only after open() returns.
        store.reset();
        store = open();
        for (int k = 0; k < 10; ++k) {
            const std::string name = numbered("key.", k);
            SCOPED_TRACE(numbered("step ", step) + ", " + name);
            auto text = texts.find(name);
            // All ten keys are compared, not just the one set, so a set that harms a neighbour is
            // caught at the step where it happens.
            EXPECT_TRUE(store->getString(name, "<none>") == (text == texts.end() ? "<none>" : text->second));
            auto integer = ints.find(name);
            EXPECT_EQ(store->getInt(name, -99), integer == ints.end() ? -99 : integer->second);
        }
        // Later steps build on the same file, so after one mismatch they would mostly repeat it.
        if (HasFailure()) break;
    }
    EXPECT_TRUE(log.all().empty());
}

TEST_F(PreferenceStoreTest, FileIsInWalMode) {
    // The temporary store is closed at the end of this statement. WAL mode is recorded in the
    // database file, so the separate connection below still finds it.
    open()->setInt("k", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, OpenMakesMissingFolders) {
    // Changed before open() is called; none of the folders a, b and c exists yet.
    file = dir / "a/b/c/prefs.sqlite3";
    auto store = open();
    store->setString("k", "v");
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(log.all().empty());
}

TEST_F(PreferenceStoreTest, UnusableFolderFallsBackToMemoryWithOneLine) {
    // A regular file stands where a folder is needed, so creating "sub" beneath it cannot succeed,
    // whatever rights the test runs with.
    store_test::writeBytes(dir / "plain-file", "not a folder");
    file = dir / "plain-file/sub/prefs.sqlite3";
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->persistent());
    store->setString("k", "v");
    store->setInt("n", 3);
    EXPECT_EQ(store->getString("k"), "v");
    EXPECT_EQ(store->getInt("n"), 3);
    EXPECT_EQ(log.all().size(), 1u);
    EXPECT_EQ(store_test::readBytes(dir / "plain-file"), "not a folder");
}

// Another process holding the write lock stands in for a disk that refuses
// writes: the set fails, the game goes on, the failure is logged once.
TEST_F(PreferenceStoreTest, FailedSetsAreLoggedOncePerKindKeptAndWrittenAtTheNextCommit) {
    SqlitePreferenceStore::Options options;
    // Each of the three sets below runs into the lock, and a short wait keeps the test fast.
    options.busyTimeoutMs = 20;
    auto store = open(options);
    store->setString("k", "before");
    int failures = 0;
    store->setSaveFailureObserver([&] { ++failures; });

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock right away; a plain BEGIN would wait until the first write
    // and block nobody. In WAL mode, reading stays possible meanwhile.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->setString("k", "during");
    store->setInt("n", 1);
    store->setString("k", "during again");
    EXPECT_EQ(log.all().size(), 1u) << "one line for one kind of failure";
    // The observer hears of each failed commit, while the log gets one line for the whole run of
    // like failures.
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(store->getString("k"), "during again") << "the game goes on with what it set";
    EXPECT_EQ(store->getInt("n", -1), 1);
    // Three failed sets touch two keys: the second text for "k" replaces the first, and "n" is the
    // other.
    EXPECT_EQ(store->unsavedCount(), 2u) << "the latest set of each key is kept";
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    {
        // A separate log keeps this second store from adding to the line count checked at the end.
        engine::Log otherLog;
        otherLog.setEcho(false);
        // What is on disk meanwhile: the last commit that worked.
        auto onDisk = SqlitePreferenceStore::open(file, otherLog);
        EXPECT_EQ(onDisk->getString("k"), "before");
        EXPECT_FALSE(onDisk->contains("n"));
    }

    // Setting an unrelated key is enough to carry the waiting "k" and "n" to disk with it.
    store->setString("other", "after");
    EXPECT_EQ(store->unsavedCount(), 0u);
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getString("k"), "during again") << "the kept sets went in with the next commit";
    EXPECT_EQ(reopened->getInt("n", -1), 1);
    EXPECT_EQ(reopened->getString("other"), "after");
    // The first line reports the failure, the second the recovery.
    ASSERT_EQ(log.all().size(), 2u);
    EXPECT_NE(log.all()[1].find("saves again"), std::string::npos) << log.all()[1];
}

// For the environment fields, nullopt stands for a variable that is not set and "" for one that is
// set but empty; the cases expect both to lead to the next source.
struct DataDirCase {
    const char* name;
    std::optional<fs::path> dataDirOverride;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    fs::path expected;
};

TEST(DataDir, FollowsOverrideThenXdgThenHome) {
    const DataDirCase cases[] = {
        {"override wins", fs::path("/custom/dir"), "/xdg", "/home/u", "/custom/dir"},
        {"xdg", std::nullopt, "/xdg", "/home/u", "/xdg/plix"},
        {"relative xdg is ignored", std::nullopt, "relative/xdg", "/home/u", "/home/u/.local/share/plix"},
        {"empty xdg is ignored", std::nullopt, "", "/home/u", "/home/u/.local/share/plix"},
        {"no xdg", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/plix"},
        {"empty override is no override", fs::path(), std::nullopt, "/home/u", "/home/u/.local/share/plix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup is handed in as a function, so the cases never touch the real environment of
        // the process. It answers for two names and reports others as unset.
        engine::EnvLookup env = [&](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "XDG_DATA_HOME") return c.xdgDataHome;
            if (std::string_view(name) == "HOME") return c.home;
            return std::nullopt;
        };
        EXPECT_EQ(engine::findDataDir(c.dataDirOverride, env), c.expected);
    }
    EXPECT_EQ(engine::preferenceFile("/d"), fs::path("/d/prefs.sqlite3"));
}

}  // namespace
