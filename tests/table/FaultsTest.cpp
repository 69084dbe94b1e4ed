// Stored progress and undo must never lay two pieces on one cell, and a
// level whose saved progress already solves it must not leave a dead board.

#include <gtest/gtest.h>

#include "tests/table/TableHarness.h"

namespace table_test {
namespace {

using Sounds = std::vector<std::string>;

TEST(Faults, UndoOntoCellsThatAHintHasTakenIsSkipped) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    for (const char* n : {"B", "C", "D", "E"}) {
        t.dropOnCell(n, t.piece(n).piece.startIndex);
        t.waitMs(250);
    }
    t.dropOnCell("A", 17);  // step (-1, A)
    t.waitMs(250);
    t.dropOnCell("A", 0);  // step (17, A)
    // Candidates F and G; the hint takes G, whose solved cell is 17.
    for (uint64_t s = 0;; ++s) {
        engine::Device probe;
        probe.seed(s);
        if (probe.randomRange(0, 2) == 1) {
            t.engine().device().seed(s);
            break;
        }
    }
    t.click("useHintButton");
    ASSERT_EQ(t.piece("G").currentStartIndex, 17);
    t.engine().log().takeNew();
    t.sounds();
    t.click("stepBackButton");
    EXPECT_EQ(t.sounds(), Sounds{"stepBackSound"});
    EXPECT_EQ(t.piece("A").currentStartIndex, 0) << "A stays where it is";
    EXPECT_EQ(t.steps().size(), 5u) << "the entry is dropped";
    EXPECT_FALSE(t.invariant()) << t.invariant().value_or("");
    EXPECT_EQ(t.engine().log().takeNew().size(), 1u);
    t.click("stepBackButton");  // the next entry, (-1, A), still works
    EXPECT_EQ(t.piece("A").currentStartIndex, -1);
    EXPECT_FALSE(t.invariant());
}

TEST(Faults, ReopeningALevelThatItsSavedHintSolvesShowsTheEndPanel) {
    Table t;
    ASSERT_TRUE(t.open("5x5_2.json"));
    t.click("useHintButton");  // solves it; the record keeps the hint
    ASSERT_TRUE(t.screen().ended());
    t.reload();
    EXPECT_TRUE(t.creator().gameEnded());
    EXPECT_TRUE(t.screen().ended());
    engine::SceneObject* panel = t.engine().scene()->find("endGamePanel");
    ASSERT_NE(panel, nullptr) << "the end panel is up";
    EXPECT_TRUE(panel->activeInHierarchy());
    // The solved level is recorded again, so a third visit starts afresh.
    EXPECT_EQ(t.stored("5x5_2.json"), R"({"userMoves":[],"usedHints":[]})");
    t.reload();
    EXPECT_FALSE(t.creator().gameEnded());
    EXPECT_EQ(t.piece("M").currentStartIndex, -1);
}

}  // namespace
}  // namespace table_test
