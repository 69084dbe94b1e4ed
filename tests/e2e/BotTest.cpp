// The bot plays shipped levels through the pointer path: every size, its
// first level and, through the next-level button, its second.

#include <gtest/gtest.h>

#include "tests/support/Bot.h"
#include "levels/model/LevelCheck.h"
#include "tests/e2e/Driven.h"

namespace e2e_test {
namespace {

using support_test::GameHarness;

using nlohmann::json;

// Checks what the store holds once level k of size n is solved, with k counted from 1. It expects
// the levels of that size to have been solved in order from the first, because solvedCount must
// equal k.
void expectRecorded(GameHarness& s, int n, int k) {
    const std::string file = levels::levelFileName(n, k);
    EXPECT_EQ(s.pref(file)["text"], R"({"userMoves":[],"usedHints":[]})") << file;
    json levels = s.prefRecord(std::to_string(n) + "x" + std::to_string(n) + "_levels");
    // The list counts from 0, so entry k is level k + 1: after level 1, entry 1 is the second
    // level.
    EXPECT_TRUE(levels["levels"][static_cast<size_t>(k)]["unlocked"].get<bool>()) << "level after " << file;
    const json types = s.prefRecord("LevelTypes");
    for (const auto& type : types["levelTypes"]) {
        if (type["rowCount"] == n) {
            EXPECT_EQ(type["solvedCount"], k) << file;
        }
    }
}

TEST(Bot, PlaysTheFirstTwoShippedLevelsOfEverySize) {
    GameHarness s(driven());
    support_test::Bot bot(s.driver());
    for (int n = 5; n <= 15; ++n) {
        // The first level is opened by command, the second through the button, so the second also
        // shows that solving the first unlocked it.
        ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", levels::levelFileName(n, 1)}})["ok"].get<bool>());
        for (int k = 1; k <= 2; ++k) {
            support_test::BotResult r = bot.playLevel();
            ASSERT_TRUE(r.solved) << n << "x" << n << "_" << k << ": " << r.error;
            EXPECT_EQ(r.refused, 0);
            json st = bot.state();
            EXPECT_TRUE(st["screenEnded"].get<bool>());
            EXPECT_TRUE(st["endPanelShown"].get<bool>());
            expectRecorded(s, n, k);
            // After level 2 the loop goes on to the next size, which opens its first level from
            // wherever the game stands.
            if (k == 1) {
                ASSERT_TRUE(bot.pressButton("nextLevelButton"));
                EXPECT_EQ(bot.state()["fileName"], levels::levelFileName(n, 2));
                EXPECT_EQ(bot.state()["labels"]["titleText"], "Level 2");
            }
        }
    }
}

TEST(Bot, SolvesOnALetterboxedScreenFromAMessedUpRecord) {
    // A wide screen and a record that left pieces on wrong cells.
    GameHarness s(driven(support_test::fixturesDir() / "table", 1440, 1800));
    // The record has to be in the store before the level opens. On a table 8 cells wide, index 9
    // is 1 * 8 + 1 and index 20 is 2 * 8 + 4.
    s.session().store().setString("8x8_1.json", R"({"userMoves":[{"pieceName":"A","startIndex":9},)"
                                             R"({"pieceName":"C","startIndex":20}],"usedHints":[]})");
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "8x8_1.json"}})["ok"].get<bool>());
    support_test::Bot bot(s.driver());
    support_test::BotResult r = bot.playLevel();
    EXPECT_TRUE(r.solved) << r.error;
    // The same end state as for a level begun afresh: the prepared moves are gone from the record.
    expectRecorded(s, 8, 1);
}

}  // namespace
}  // namespace e2e_test
