// The first run's writes to the store, in order, over a store that keeps every
// write in memory and can be told to lose some of them (a full disk).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#ifdef PLIX_HAVE_SQLITE
#include "engine/store/SqlitePreferenceStore.h"
#endif
#include "tests/support/TestSupport.h"
#include "game/data/Manager.h"

using namespace PlixData;

namespace {

// Records a key before looking at lost, so a dropped write still shows in writes while a later
// read answers with the caller's default. Texts and integers are kept apart, so a key set as one
// kind is absent when read as the other.
class RecordingStore : public engine::PreferenceStore {
public:
    std::vector<std::string> writes;  // keys, in the order they were set
    std::set<std::string> lost;       // keys whose writes never arrive

    std::string getString(std::string_view key, std::string_view defaultValue) override {
        auto it = texts_.find(std::string(key));
        return it == texts_.end() ? std::string(defaultValue) : it->second;
    }
    void setString(std::string_view key, std::string_view value) override {
        writes.emplace_back(key);
        if (!lost.count(std::string(key))) texts_[std::string(key)] = value;
    }
    int64_t getInt(std::string_view key, int64_t defaultValue) override {
        auto it = ints_.find(std::string(key));
        return it == ints_.end() ? defaultValue : it->second;
    }
    void setInt(std::string_view key, int64_t value) override {
        writes.emplace_back(key);
        if (!lost.count(std::string(key))) ints_[std::string(key)] = value;
    }

private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, int64_t> ints_;
};

// The result holds pointers to store and log, so both must outlive the Manager built from it; the
// tests declare them first, and destruction in reverse order then takes the Manager away before
// them. The asset folder does not exist, which is enough because no level is opened here.
ManagerEnvironment environment(RecordingStore& store, engine::Log& log) {
    log.setEcho(false);
    return ManagerEnvironment{&store, &log, "/nonexistent", "English"};
}

}  // namespace

TEST(FirstRun, WritesTheFifteenKeysInOrderWithTheMarkFirst) {
    RecordingStore store;
    engine::Log log;
    Manager m(environment(store, log));
    std::vector<std::string> expected = {"GameDataCreated", "UserSettings", "UserStatistics"};
    // Eleven sizes, 5x5_levels to 15x15_levels, so with the three keys before and LevelTypes after
    // the list comes to fifteen.
    for (int n = 5; n <= 15; ++n) expected.push_back(std::to_string(n) + "x" + std::to_string(n) + "_levels");
    expected.push_back("LevelTypes");
    EXPECT_EQ(store.writes, expected);
    EXPECT_TRUE(log.all().empty());
}

TEST(FirstRun, ASecondManagerOverTheSameStoreWritesNothing) {
    RecordingStore store;
    engine::Log log;
    { Manager first(environment(store, log)); }
    // Clears the record of keys and leaves the stored values, so the second manager finds the
    // first one's data and whatever it writes shows up alone.
    store.writes.clear();
    Manager second(environment(store, log));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(second.userStatistics.hintCount, 5);
    EXPECT_EQ(second.levelTypes.levelTypes.size(), 11u);
}

TEST(FirstRun, TheSeededValuesStandInMemoryEvenWhenTheirWritesAreLost) {
    RecordingStore store;
    // Set before the Manager exists, since seeding runs in its constructor. Reading either key
    // back would give the default, so the 5 and the 1 below must come from memory.
    store.lost = {"UserSettings", "UserStatistics"};
    engine::Log log;
    Manager m(environment(store, log));
    EXPECT_EQ(m.userStatistics.hintCount, 5);
    EXPECT_EQ(m.userSettings.sound, 1);
}

// The first run over the real store: one transaction. A disk that refuses it
// leaves nothing at all behind (not the mark without the hints), and the next
// run seeds the whole store.
#ifdef PLIX_HAVE_SQLITE
TEST(FirstRun, TheFifteenWritesAreOneTransactionAndARefusedOneIsDoneAgainWhole) {
    support_test::TempDir dir;
    const auto file = engine::preferenceFile(dir.path());
    engine::Log log;
    log.setEcho(false);
    {
        engine::SqlitePreferenceStore::Options tiny;
        tiny.maxPageCount = 3;  // room for the empty table, not for the catalogue
        auto store = engine::SqlitePreferenceStore::open(file, log, tiny);
        ASSERT_TRUE(store->persistent());
        // Taken after opening, so commits made by opening itself are not counted against the
        // manager.
        const uint64_t commits = store->commitCount();
        Manager m(ManagerEnvironment{store.get(), &log, "/nonexistent", "English"});
        EXPECT_EQ(store->commitCount(), commits) << "nothing was committed";
        EXPECT_EQ(m.userStatistics.hintCount, 5) << "the run goes on with the seeded values";
        EXPECT_EQ(store->unsavedCount(), 15u);
    }
    {
        // The small store is gone by now, so this one sees what reached the disk, and it opens
        // without the page limit set above.
        auto store = engine::SqlitePreferenceStore::open(file, log);
        EXPECT_FALSE(store->contains("GameDataCreated")) << "no mark without the rest";
        EXPECT_FALSE(store->contains("UserStatistics"));
        const uint64_t commits = store->commitCount();
        Manager m(ManagerEnvironment{store.get(), &log, "/nonexistent", "English"});
        EXPECT_EQ(store->commitCount(), commits + 1) << "one transaction for the fifteen writes";
    }
    // A third opening, so the values are read from the file after both earlier stores are gone.
    auto store = engine::SqlitePreferenceStore::open(file, log);
    EXPECT_EQ(store->getInt("GameDataCreated"), 1);
    EXPECT_EQ(store->getString("UserStatistics"), R"({"hintCount":5})");
    for (int n = 5; n <= 15; ++n) EXPECT_TRUE(store->contains(std::to_string(n) + "x" + std::to_string(n) + "_levels"));
    EXPECT_TRUE(store->contains("LevelTypes"));
}
#endif

TEST(FirstRun, AnyStoredMarkCountsAsSetUpAndAnOddOneIsLogged) {
    struct Case {
        const char* name;
        bool asText;
        // Unused when asText is set.
        int64_t value;
        bool logged;
    };
    const Case cases[] = {
        {"the usual 1", false, 1, false},
        {"another integer", false, 7, false},
        {"zero", false, 0, true},
        {"a text", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStore store;
        if (c.asText) {
            store.setString("GameDataCreated", "yes");
        } else {
            store.setInt("GameDataCreated", c.value);
        }
        // Nine differs from the seeded 5, so finding it below shows that the stored record was
        // read and not replaced.
        store.setString("UserStatistics", R"({"hintCount":9})");
        // The setup's own writes were recorded too and have to go before the check.
        store.writes.clear();
        engine::Log log;
        Manager m(environment(store, log));
        EXPECT_TRUE(store.writes.empty()) << "not seeded again";
        EXPECT_EQ(m.userStatistics.hintCount, 9);
        int lines = 0;
        // Each matching line adds 1 through the bool; other log lines do not count.
        for (const auto& line : log.all()) lines += line.find("GameDataCreated holds") != std::string::npos;
        EXPECT_EQ(lines, c.logged ? 1 : 0);
    }
}
