// The program itself, run headless as CI and the automation driver run it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/support/TestSupport.h"

namespace {

std::string plixBinary() { return (plix_test::buildDir() / "app" / "plix").string(); }

int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HeadlessRun, WithItsInputClosedTheGameStartsSeedsAndExitsCleanly) {
    plix_test::TempDir dir;
    auto data = dir.path() / "data";
    ASSERT_EQ(run(plixBinary() + " --headless --data-dir " + data.string() + " </dev/null 2>/dev/null"), 0);

    engine::Log log;
    log.setEcho(false);
    auto store = engine::SqlitePreferenceStore::open(engine::preferenceFile(data), log);
    EXPECT_EQ(store->getInt("GameDataCreated", 0), 1);
    EXPECT_EQ(store->getString("UserStatistics"), R"({"hintCount":5})");
    EXPECT_FALSE(store->getString("15x15_levels").empty());
}

TEST(HeadlessRun, AnswersEachCommandLineAndSurvivesMalformedOnes) {
    plix_test::TempDir dir;
    auto out = dir.path() / "out.txt";
    std::string input = "{\"cmd\":\"pref\",\"key\":\"UserSettings\"}\nnot json\n{\"cmd\":\"frames\",\"n\":3,\"dt\":0.02}\n";
    plix_test::writeFile(dir.path() / "in.txt", input);
    ASSERT_EQ(run(plixBinary() + " --headless --data-dir " + (dir.path() / "d").string() + " <" +
                  (dir.path() / "in.txt").string() + " >" + out.string() + " 2>/dev/null"),
              0);
    std::string text = plix_test::readFile(out);
    EXPECT_NE(text.find(R"({"ok":true,"text":"{\"sound\":1}","int":0})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"ok":false,"error":)"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST(HeadlessRun, ABadCommandLineExitsWithStatusTwo) {
    EXPECT_EQ(run(plixBinary() + " --no-such-option </dev/null >/dev/null 2>&1"), 2);
}
