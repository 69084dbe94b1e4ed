// A player's actions through the real input path (pointer presses in frames,
// no driver command around them): each one reaches the store as exactly one
// transaction, holding everything it set.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/Driven.h"
#include "tests/support/DropPoint.h"

namespace e2e_test {
namespace {

using support_test::GameHarness;

using nlohmann::json;

// Holds references to the harness and its platform, so the harness must outlive it. Input goes
// straight to the platform, and time moves on here by the frames these methods run.
class Player {
public:
    explicit Player(GameHarness& s) : s_(s), platform_(s.platform()) {}

    // A running total; the tests compare two readings, so commits made while the level opened do
    // not count.
    uint64_t commits() { return s_.session().store().commitCount(); }

    // A frame runs between press and release so that the game meets the pointer while it is down.
    void tap(double x, double y) {
        platform_.pointerMove({static_cast<float>(x), static_cast<float>(y)});
        platform_.pointerDown();
        platform_.runFrames(1, 0.02f);
        platform_.pointerUp();
        platform_.runFrames(2, 0.02f);
    }
    void drag(double fx, double fy, double tx, double ty) {
        platform_.pointerMove({static_cast<float>(fx), static_cast<float>(fy)});
        platform_.pointerDown();
        platform_.runFrames(1, 0.02f);
        // Moves in quarters with a frame after each: from 100 to 200 the pointer stops at 125,
        // 150, 175 and 200, so the last step lands on the target before the release.
        for (int i = 1; i <= 4; ++i) {
            platform_.pointerMove({static_cast<float>(fx + (tx - fx) * i / 4.0), static_cast<float>(fy + (ty - fy) * i / 4.0)});
            platform_.runFrames(1, 0.02f);
        }
        platform_.pointerUp();
        platform_.runFrames(2, 0.02f);
    }
    void frames(int n) { platform_.runFrames(n, 0.02f); }

private:
    GameHarness& s_;
    platform::headless::HeadlessPlatform& platform_;
};

TEST(ActionTransaction, AHintAndItsPriceAreOneCommitAndEachDropIncludingTheLevelEndIsOne) {
    GameHarness s(driven());
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    Player player(s);
    player.frames(5);

    json st = s.send(R"({"cmd":"state"})");
    uint64_t before = player.commits();
    player.tap(st["buttons"]["useHintButton"][0].get<double>(), st["buttons"]["useHintButton"][1].get<double>());
    // Thirty frames of 0.02 make 0.6 seconds in which a late second commit would show in the
    // count.
    player.frames(30);
    EXPECT_EQ(player.commits() - before, 1u) << "the hint's price and its placement";
    EXPECT_EQ(s.prefRecord("UserStatistics")["hintCount"], 4);
    EXPECT_EQ(s.prefRecord("5x5_1.json")["usedHints"].size(), 1u);

    // Read again after the hint, so that the loop below sees which piece the hint placed and skips
    // it.
    st = s.send(R"({"cmd":"state"})");
    int drops = 0;
    before = player.commits();
    for (const json& piece : st["pieces"]) {
        if (piece["currentStartIndex"].get<int>() != -1 || piece["placedByHint"].get<bool>()) continue;
        json to = s.send(support_test::solvedDropPoint(st, piece));
        const uint64_t dropStart = player.commits();
        player.drag(piece["handle"][0].get<double>(), piece["handle"][1].get<double>(), to["x"].get<double>(),
                    to["y"].get<double>());
        EXPECT_EQ(player.commits() - dropStart, 1u) << "the drop of " << piece["name"];
        ++drops;
    }
    // Without a single drop the comparison below would hold as 0 == 0.
    ASSERT_GT(drops, 0);
    player.frames(10);
    EXPECT_EQ(player.commits() - before, static_cast<uint64_t>(drops)) << "the level end went in with the last drop";
    EXPECT_EQ(s.send(R"({"cmd":"state"})")["screenEnded"], true);
    EXPECT_EQ(s.prefRecord("LevelTypes")["levelTypes"][0]["solvedCount"], 1);
    EXPECT_EQ(s.prefRecord("5x5_levels")["levels"][1]["unlocked"], true);
    // Solving the level empties its record, including the hint entry that was checked above.
    EXPECT_EQ(s.pref("5x5_1.json")["text"], R"({"userMoves":[],"usedHints":[]})");
}

}  // namespace
}  // namespace e2e_test
