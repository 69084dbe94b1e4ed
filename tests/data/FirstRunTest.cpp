// The first run's writes to the store, in order, over a store that keeps every
// write in memory and can be told to lose some of them (a full disk).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/data/Manager.h"

using namespace PlixData;

namespace {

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
    for (int n = 5; n <= 15; ++n) expected.push_back(std::to_string(n) + "x" + std::to_string(n) + "_levels");
    expected.push_back("LevelTypes");
    EXPECT_EQ(store.writes, expected);
    EXPECT_TRUE(log.all().empty());
}

TEST(FirstRun, ASecondManagerOverTheSameStoreWritesNothing) {
    RecordingStore store;
    engine::Log log;
    { Manager first(environment(store, log)); }
    store.writes.clear();
    Manager second(environment(store, log));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(second.userStatistics.hintCount, 5);
    EXPECT_EQ(second.levelTypes.levelTypes.size(), 11u);
}

TEST(FirstRun, TheSeededValuesStandInMemoryEvenWhenTheirWritesAreLost) {
    RecordingStore store;
    store.lost = {"UserSettings", "UserStatistics"};
    engine::Log log;
    Manager m(environment(store, log));
    EXPECT_EQ(m.userStatistics.hintCount, 5);
    EXPECT_EQ(m.userSettings.sound, 1);
}
