// The configuration file: good, missing and damaged.

#include <gtest/gtest.h>

#include "engine/assets/AssetFolder.h"
#include "engine/core/Log.h"
#include "game/data/GameConfig.h"
#include "tests/support/TestSupport.h"

namespace {

// Bad input is no error for the caller: load returns a config with empty links and leaves one line
// in the log.
TEST(GameConfig, ReadsTheStoreLinksAndFallsBackToEmptyValuesOnBadInput) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* android;
        const char* ios;
        size_t logLines;
    };
    // A value of the wrong kind costs that key alone, and the other link is still read. An absent
    // key is not logged at all, so "one key only" gives 0 lines where "wrong kind" gives 1.
    const Case cases[] = {
        {"good", R"({"androidStoreLink":"https://a","iosStoreLink":"https://i","rewardedUnitId":"x"})", "https://a",
         "https://i", 0},
        {"missing", nullptr, "", "", 1},
        {"not json", "{\"androidStoreLink\": ", "", "", 1},
        {"not an object", R"(["https://a"])", "", "", 1},
        {"wrong kind", R"({"androidStoreLink":42,"iosStoreLink":"https://i"})", "", "https://i", 1},
        {"one key only", R"({"iosStoreLink":"https://i"})", "", "https://i", 0},
        {"empty file", "", "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support_test::TempDir dir;
        // No file and an empty file are separate cases: nullptr writes nothing, and an empty
        // string writes a file of no bytes.
        if (c.text) support_test::writeFile(dir.path() / "config.json", c.text);
        engine::Log log;
        log.setEcho(false);
        game::GameConfig config = game::GameConfig::load(engine::AssetFolder(dir.path()), log);
        EXPECT_EQ(config.androidStoreLink, c.android);
        EXPECT_EQ(config.iosStoreLink, c.ios);
        EXPECT_EQ(log.all().size(), c.logLines);
    }
}

TEST(GameConfig, TheShippedFileHasBothStoreLinks) {
    engine::Log log;
    log.setEcho(false);
    game::GameConfig config = game::GameConfig::load(engine::AssetFolder(support_test::assetsDir()), log);
    // An empty log shows that the shipped file was read without falling back.
    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(config.androidStoreLink.starts_with("https://"));
    EXPECT_TRUE(config.iosStoreLink.starts_with("https://"));
}

}  // namespace
