// Completion after drops, undo and hints; undo and reset.

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

using Sounds = std::vector<std::string>;

// Drops the named pieces of 5x5_1 on their solved cells.
void place(Table& t, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        t.dropOnCell(n, t.piece(n).piece.startIndex);
        t.waitMs(250);
    }
}

TEST(Completion, TheLastDropEndsTheLevelAndRecordsIt) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    place(t, {"A", "B", "C", "D", "E"});
    EXPECT_FALSE(t.creator().gameEnded());
    t.sounds();
    t.dropOnCell("F", 11);
    EXPECT_EQ(t.sounds(), (Sounds{"pieceSound", "pieceSound", "levelEndSound"}));  // the press, the drop, the end
    EXPECT_TRUE(t.creator().gameEnded());
    EXPECT_TRUE(t.screen().ended());
    EXPECT_TRUE(t.engine().scene()->find("endGamePanel")->activeSelf());
    // The manager recorded it: next level open, progress emptied.
    EXPECT_TRUE(t.manager().levelAt(2)->unlocked);
    EXPECT_EQ(t.manager().currentLevelType->solvedCount, 1);
    EXPECT_EQ(t.stored("5x5_1.json"), R"({"userMoves":[],"usedHints":[]})");
    // Input stops; pieces still glide.
    t.press(t.grabPoint("F"));
    EXPECT_EQ(t.creator().selectedPiece(), nullptr);
    t.release();
    EXPECT_TRUE(t.sounds().empty());
}

TEST(Completion, EveryMovablePieceOnTheBoardEndsTheLevelWithCellsStillFree) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    auto custom = std::make_shared<PlixData::Game>(*t.manager().game);
    custom->fixedPieces.erase(custom->fixedPieces.begin());  // X leaves 18 and 19 free
    t.manager().game = custom;
    t.reload();
    place(t, {"A", "B", "C", "D", "E"});
    EXPECT_FALSE(t.creator().gameEnded());
    t.dropOnCell("F", 11);
    EXPECT_TRUE(t.creator().gameEnded());
    EXPECT_FALSE(t.cell(18).fff);
}

TEST(Completion, EveryCellCoveredEndsTheLevelWithAPieceStillHome) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    auto custom = std::make_shared<PlixData::Game>(*t.manager().game);
    PlixData::Piece spare = custom->pieces.front();
    spare.name = "Z";
    custom->pieces.push_back(spare);
    t.manager().game = custom;
    t.reload();
    place(t, {"A", "B", "C", "D", "E"});
    t.dropOnCell("F", 11);
    EXPECT_TRUE(t.creator().gameEnded());
    EXPECT_EQ(t.piece("Z").currentStartIndex, -1);
}

TEST(Completion, AnUndoThatPutsBackTheLastMissingPieceEndsTheLevel) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    place(t, {"B", "C", "D", "E"});
    t.dropOnCell("A", 11);
    t.waitMs(250);
    t.dropOnCell("A", 0);
    t.waitMs(250);
    const Vec2 a = t.grabPoint("A");
    t.press(a);
    t.release();  // a tap on the board: the step (0, A)
    t.press(a);   // the second tap sends A home
    t.release();
    ASSERT_EQ(t.piece("A").currentStartIndex, -1);
    seedFor(t, 2, 1);  // the hint takes F, not A
    t.click("useHintButton");
    ASSERT_EQ(t.piece("F").currentStartIndex, 11);
    ASSERT_FALSE(t.creator().gameEnded());
    t.click("stepBackButton");
    EXPECT_EQ(t.piece("A").currentStartIndex, 0);
    EXPECT_TRUE(t.creator().gameEnded());
    EXPECT_TRUE(t.screen().ended());
    // The level has ended, and A still glides home to its cell.
    EXPECT_TRUE(engine::differs(t.piece("A").gameObject->position(), t.cellCentre(0)));
    t.frames(1, 0.1f);
    EXPECT_FALSE(engine::differs(t.piece("A").gameObject->position(), t.cellCentre(0)));
}

TEST(Completion, TheHintThatSolvesTheLevelStillGlidesAndShowsItsCopy) {
    Table t;
    ASSERT_TRUE(t.open("5x5_2.json"));  // one movable piece
    t.click("useHintButton");
    ASSERT_TRUE(t.creator().gameEnded());
    const PieceGameObject& m = t.piece("M");
    EXPECT_TRUE(engine::differs(m.gameObject->position(), t.cellCentre(0))) << "still in the tray";
    t.frames(1, 0.1f);
    EXPECT_FALSE(engine::differs(m.gameObject->position(), t.cellCentre(0)));
    t.platform().runFor(0.4, 0.02f);
    EXPECT_FALSE(m.gameObject->activeSelf());
    EXPECT_TRUE(m.hintObject->gameObject->activeSelf());
}

TEST(History, UndoWalksBackThroughTheAcceptedDrops) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.sounds();
    t.click("stepBackButton");
    EXPECT_TRUE(t.sounds().empty()) << "an empty history is silent";
    t.dropOnCell("A", 12);
    t.waitMs(250);
    t.dropOnCell("A", 0);
    t.sounds();
    t.click("stepBackButton");
    EXPECT_EQ(t.sounds(), Sounds{"stepBackSound"});
    EXPECT_EQ(t.piece("A").currentStartIndex, 12);
    EXPECT_TRUE(t.cell(12).fff);
    EXPECT_FALSE(t.cell(0).fff);
    t.frames(1, 0.1f);
    EXPECT_FALSE(engine::differs(t.piece("A").gameObject->position(), t.cellCentre(12)));
    t.click("stepBackButton");
    EXPECT_EQ(t.piece("A").currentStartIndex, -1);
    EXPECT_FALSE(t.piece("A").scaled);
    EXPECT_TRUE(t.piece("A").touchHandleGameObject->activeSelf());
    EXPECT_FALSE(t.invariant());
}

TEST(History, AnUndoAfterARefusalHomeTakesTheEarlierStep) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.dropOnCell("B", 1);
    t.waitMs(250);
    t.dropOnCell("B", 4, {0, 0.8f});  // off the top: home, no step
    ASSERT_EQ(t.piece("B").currentStartIndex, -1);
    ASSERT_EQ(t.steps().size(), 1u);
    t.sounds();
    t.click("stepBackButton");
    EXPECT_EQ(t.sounds(), Sounds{"stepBackSound"});
    EXPECT_EQ(t.piece("B").currentStartIndex, -1);
    EXPECT_TRUE(t.steps().empty());
}

TEST(History, ResetSendsEveryPlayerPieceHomeWithOneSoundAndEmptiesTheHistory) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.dropOnCell("A", 0);
    t.waitMs(250);
    t.dropOnCell("B", 1);
    t.waitMs(250);
    seedFor(t, 4, 3);  // candidates C, D, E, F: the hint places F
    t.click("useHintButton");
    ASSERT_EQ(t.piece("F").currentStartIndex, 11);
    t.sounds();
    t.click("resetButton");
    EXPECT_EQ(t.sounds(), Sounds{"piecesResetSound"});
    EXPECT_TRUE(t.steps().empty());
    EXPECT_EQ(t.piece("A").currentStartIndex, -1);
    EXPECT_EQ(t.piece("B").currentStartIndex, -1);
    EXPECT_EQ(t.piece("F").currentStartIndex, 11) << "the hint's piece stays";
    EXPECT_TRUE(t.cell(11).fff && t.cell(12).fff && t.cell(13).fff);
    EXPECT_FALSE(t.creator().gameEnded());
    t.click("stepBackButton");
    EXPECT_EQ(t.sounds(), Sounds{}) << "nothing to undo after a reset";
    EXPECT_FALSE(t.invariant());
    // Reset stores nothing: the last save still lists A and B.
    EXPECT_EQ(t.storedDetail("5x5_1.json").userMoves.size(), 2u);
}

TEST(History, ResetWithNoPlayerPieceLeftIsSilent) {
    Table t;
    ASSERT_TRUE(t.open("5x5_2.json"));  // one movable piece
    t.manager().userStatistics.hintCount = 3;
    // A hint places M and ends the level; the creator itself still takes a reset.
    t.click("useHintButton");
    ASSERT_TRUE(t.creator().movablePieces().empty());
    t.sounds();
    t.creator().resetPieceses();
    EXPECT_TRUE(t.sounds().empty());
}

}  // namespace
}  // namespace table_test
