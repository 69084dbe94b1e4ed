// Stored progress and undo must never lay two pieces on one cell, and a
// level whose saved progress already solves it must not leave a dead board.

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

using Sounds = std::vector<std::string>;

TEST(Faults, UndoOntoCellsThatAHintHasTakenIsSkipped) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    for (const char* n : {"B", "C", "D"}) {
        t.dropOnCell(n, t.piece(n).piece.startIndex);
        t.waitMs(250);
    }
    t.dropOnCell("A", 11);  // step (-1, A)
    t.waitMs(250);
    t.dropOnCell("A", 0);  // step (11, A)
    // Candidates E and F; the hint takes F, whose solved cells are 11 to 13.
    seedFor(t, 2, 1);
    t.click("useHintButton");
    ASSERT_EQ(t.piece("F").currentStartIndex, 11);
    t.engine().log().takeNew();
    t.sounds();
    t.click("stepBackButton");
    EXPECT_EQ(t.sounds(), Sounds{"stepBackSound"});
    EXPECT_EQ(t.piece("A").currentStartIndex, 0) << "A stays where it is";
    EXPECT_EQ(t.steps().size(), 4u) << "the entry is dropped";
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

namespace table_test {
namespace {

// A button pressed with a second finger while a piece is held: whatever the
// button did to the held piece stands, and the release runs no drop test.
TEST(Faults, AReleaseAfterAButtonMovedTheHeldPieceRunsNoDropTest) {
    struct Case {
        const char* what;
        const char* button;
        bool fromBoard;    // B was on its cell 1 before it was taken
        int expectedAt;    // where B lies after the release
        bool hinted;
    };
    const Case cases[] = {
        {"reset of a piece taken from the tray", "resetButton", false, -1, false},
        {"reset of a piece taken from the board", "resetButton", true, -1, false},
        {"undo sending the held piece home", "stepBackButton", true, -1, false},
        {"a hint taking the held piece", "useHintButton", false, 1, true},
    };
    for (const Case& c : cases) {
        Table t;
        ASSERT_TRUE(t.open("5x5_1.json"));
        if (c.fromBoard) {
            t.dropOnCell("B", 1);
            t.waitMs(250);
        }
        const size_t steps = t.steps().size();
        seedFor(t, 6, 1);  // a hint takes B
        t.press(t.grabPoint("B"));
        t.pointerTo(t.pointerFor("B", t.cellCentre(12)));
        t.pointerTo(t.pointerFor("B", t.cellCentre(12)));
        t.click(c.button);
        const std::string storedBefore = t.stored("5x5_1.json");
        t.sounds();
        t.release();
        const PieceGameObject& b = t.piece("B");
        EXPECT_TRUE(t.sounds().empty()) << c.what << ": the release plays nothing";
        EXPECT_EQ(b.currentStartIndex, c.expectedAt) << c.what;
        EXPECT_EQ(b.scaled, c.expectedAt != -1) << c.what << ": size follows the place";
        EXPECT_EQ(b.touchHandleGameObject->activeSelf(), c.expectedAt == -1) << c.what;
        EXPECT_EQ(t.creator().hintPieces().size(), c.hinted ? 1u : 0u) << c.what;
        EXPECT_LE(t.steps().size(), steps) << c.what << ": no step from the release";
        EXPECT_EQ(t.stored("5x5_1.json"), storedBefore) << c.what << ": the release saves nothing";
        EXPECT_FALSE(t.invariant()) << c.what << ": " << t.invariant().value_or("");
        t.frames(1, 0.1f);
        EXPECT_FALSE(engine::differs(b.gameObject->position(), b.targetPosition)) << c.what;
    }
}

}  // namespace
}  // namespace table_test
