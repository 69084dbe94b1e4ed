// Saved progress: what a save writes, how a reopened level replays it, and
// stored entries that do not fit the level.

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

using Moves = std::vector<std::pair<std::string, int>>;

Moves moves(const PlixData::PlixUserGameDetail& d, bool hints = false) {
    Moves out;
    for (const auto& l : hints ? d.usedHints : d.userMoves) out.emplace_back(l.pieceName, l.startIndex);
    return out;
}

TEST(SaveResume, AFirstOpenMovesNothing) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    for (const PieceGameObject* p : t.creator().piecesInLevelOrder()) EXPECT_EQ(p->currentStartIndex, -1);
    EXPECT_EQ(t.stored("5x5_1.json"), R"({"userMoves":[],"usedHints":[]})");
}

TEST(SaveResume, ReopeningReplaysMovesInStoredOrderAndThenHints) {
    Table t;
    t.store().setString("5x5_1.json", detailText({{"E", 12}, {"A", 0}}, {{"D", 5}}));
    ASSERT_TRUE(t.open("5x5_1.json"));
    EXPECT_EQ(t.piece("E").currentStartIndex, 12);
    EXPECT_EQ(t.piece("A").currentStartIndex, 0);
    EXPECT_TRUE(t.piece("E").scaled);
    EXPECT_FALSE(t.piece("E").touchHandleGameObject->activeSelf());
    // The pieces glide from the tray to their cells.
    EXPECT_FALSE(engine::differs(t.piece("E").gameObject->position(), t.piece("E").firstPosition));
    t.frames(1, 0.1f);
    EXPECT_FALSE(engine::differs(t.piece("E").gameObject->position(), t.cellCentre(12)));
    // The hint piece: its copy shows at once, without a sound, and it cannot be taken.
    EXPECT_FALSE(t.piece("D").gameObject->activeSelf());
    EXPECT_TRUE(t.piece("D").hintObject->gameObject->activeSelf());
    EXPECT_TRUE(t.sounds().empty());
    EXPECT_TRUE(t.steps().empty());
    t.click("stepBackButton");
    EXPECT_EQ(t.piece("E").currentStartIndex, 12) << "undo does nothing before the first drop";
    EXPECT_FALSE(t.invariant());
    // The next save writes the moves in the level's order.
    t.dropOnCell("B", 1);
    EXPECT_EQ(moves(t.storedDetail("5x5_1.json")), (Moves{{"A", 0}, {"B", 1}, {"E", 12}}));
    EXPECT_EQ(moves(t.storedDetail("5x5_1.json"), true), (Moves{{"D", 5}}));
}

TEST(SaveResume, LeavingAfterAnUndoOrAResetBringsBackTheLastSave) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.dropOnCell("A", 0);
    t.waitMs(250);
    t.dropOnCell("B", 1);
    t.click("stepBackButton");
    t.click("resetButton");
    t.reload();
    EXPECT_EQ(t.piece("A").currentStartIndex, 0);
    EXPECT_EQ(t.piece("B").currentStartIndex, 1);
}

TEST(SaveResume, AMoveReplayedBeforeItsHintLeavesOnlyTheHintsCells) {
    Table t;
    // The player had A on 12; a hint later put it on its solved cell 0.
    t.store().setString("5x5_1.json", detailText({{"A", 12}}, {{"A", 0}, {"A", 0}}));
    ASSERT_TRUE(t.open("5x5_1.json"));
    EXPECT_EQ(t.piece("A").currentStartIndex, 0);
    EXPECT_FALSE(t.cell(12).fff);
    EXPECT_EQ(t.creator().hintPieces().size(), 1u);
    EXPECT_FALSE(t.invariant());
}

// Entries that do not fit the level are skipped, each with a log line, and
// the covered cells stay those of the pieces on the board.
TEST(SaveResume, EntriesThatDoNotFitTheLevelAreSkipped) {
    struct Case {
        const char* what;
        Moves moves;
        Moves hints;
        Moves placed;  // what lies on the board afterwards
    };
    const Case cases[] = {
        {"a cell off the board", {{"A", 25}, {"B", 1}}, {}, {{"B", 1}}},
        {"a negative cell", {{"A", -7}}, {}, {}},
        {"a piece past the right edge", {{"B", 3}, {"A", 0}}, {}, {{"A", 0}}},
        {"a piece past the bottom edge", {{"C", 14}}, {}, {}},
        {"a fixed piece's cell", {{"A", 18}}, {}, {}},
        {"two pieces on one cell", {{"B", 1}, {"E", 2}}, {}, {{"B", 1}}},
        {"a hint on another piece's cells", {{"E", 12}}, {{"F", 11}}, {{"E", 12}}},
        {"a hint away from its solved place", {}, {{"A", 12}}, {}},
        {"a name the level has not", {{"Q", 0}, {"A", 0}}, {}, {{"A", 0}}},
    };
    for (const Case& c : cases) {
        Table t;
        t.store().setString("5x5_1.json", detailText(c.moves, c.hints));
        ASSERT_TRUE(t.open("5x5_1.json")) << c.what;
        Moves placed;
        for (const PieceGameObject* p : t.creator().piecesInLevelOrder()) {
            if (p->currentStartIndex != -1) placed.emplace_back(p->piece.name, p->currentStartIndex);
        }
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_FALSE(t.invariant()) << c.what << ": " << t.invariant().value_or("");
        const auto lines = t.engine().log().takeNew();
        EXPECT_EQ(lines.size(), 1u) << c.what;
        if (!lines.empty()) {
            EXPECT_NE(lines[0].find("5x5_1.json"), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
}  // namespace table_test
