// The records as the page keeps them: every value comes back as it was set,
// whatever its characters; what is not of the records' shape counts as absent;
// and under node (no page) the store keeps its records in the data folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "platform/web/PageStore.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::web::recordsFromJson;
using platform::web::recordsToJson;
using Records = engine::MirroredPreferenceStore::Records;

TEST(PageStore, EveryValueComesBackAsItWasSet) {
    // A record pairs an optional text with an optional whole number, so the table holds text
    // alone, number alone, both together, and an empty text, which must stay distinct from no
    // text. The two int64 limits lie beyond 2^53, where a double loses digits: a number passed
    // through one would no longer compare equal.
    const Records records = {
        {"5x5_levels", {R"({"levels":[{"fileName":"5x5_1.json","unlocked":true}]})", std::nullopt}},
        {"quotes \" and \\ backslashes", {"line\nbreak\ttab\r\x01\x1f", std::nullopt}},
        {"empty", {"", std::nullopt}},
        {"both", {"text", -42}},
        {"largest", {std::nullopt, std::numeric_limits<int64_t>::max()}},
        {"smallest", {std::nullopt, std::numeric_limits<int64_t>::min()}},
        {"Японский 日本語 العربية", {"ünïcödé ✓", 0}},
    };
    engine::Log log;
    log.setEcho(false);
    std::string problem;
    auto back = recordsFromJson(recordsToJson(records), log, problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(*back, records);
    EXPECT_TRUE(log.all().empty());

    // Bytes that are not UTF-8 cannot be kept as text: they come back replaced.
    auto replaced = recordsFromJson(recordsToJson({{"bad", {"a\xff" "b", std::nullopt}}}), log, problem);
    ASSERT_TRUE(replaced);
    // 0xFF cannot occur in UTF-8, so U+FFFD (bytes EF BF BD) takes its place while its neighbours
    // stay. The literals are split before the b because it would otherwise be read as a further
    // hex digit of the escape.
    EXPECT_EQ(replaced->at("bad").text, "a\xEF\xBF\xBD" "b");
}

TEST(PageStore, WhatIsNotOfTheRecordsShapeCountsAsAbsent) {
    engine::Log log;
    log.setEcho(false);
    std::string problem;
    for (const char* text : {"", "[1,2]", "not json", "\"text\""}) {
        EXPECT_FALSE(recordsFromJson(text, log, problem)) << text;
        EXPECT_FALSE(problem.empty());
    }
    // Single bad entries do not cost the others their place. Five drop out: two nulls, an array of
    // one, a number with a letter behind it, one beyond int64 (about 9.2e18), and an object
    // instead of an array.
    auto some = recordsFromJson(R"({"good":["t",null],"no values":[null,null],"short":["t"],"number":[null,"12x"],)"
                                R"("too big":[null,"99999999999999999999"],"object":{"a":1},"int":[null,"7"]})",
                                log, problem);
    ASSERT_TRUE(some);
    EXPECT_EQ(*some, (Records{{"good", {"t", std::nullopt}}, {"int", {std::nullopt, 7}}}));
    ASSERT_EQ(log.all().size(), 1u) << "one line for them all";
    EXPECT_NE(log.all()[0].find("5 stored records"), std::string::npos) << log.all()[0];
}

TEST(PageStore, WithoutAPageTheRecordsLiveInTheDataFolder) {
    support_test::TempDir dir;
    engine::Log log;
    log.setEcho(false);
    {
        // Locals end in reverse order, so the batch closes before its store, and both are gone
        // before the folder is opened again below.
        auto store = platform::web::openBrowserStore(dir.path(), log);
        ASSERT_TRUE(store->persistent());
        engine::PreferenceStore::Batch batch(*store);
        store->setString("UserStatistics", R"({"hintCount":4})");
        store->setInt("GameDataCreated", 1);
    }
    auto again = platform::web::openBrowserStore(dir.path(), log);
    EXPECT_EQ(again->getString("UserStatistics"), R"({"hintCount":4})");
    EXPECT_EQ(again->getInt("GameDataCreated"), 1);

    support_test::writeFile(dir.path() / "prefs.json", "{ damaged");
    auto fresh = platform::web::openBrowserStore(dir.path(), log);
    EXPECT_FALSE(fresh->contains("UserStatistics"));
    EXPECT_NE(log.all().back().find("is damaged"), std::string::npos) << log.all().back();
}

}  // namespace
