// Hints: the hint button's count, the choice of piece, clearing its cells,
// the 0.4 s display, and what a hint leaves alone.

#include <functional>

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

using Sounds = std::vector<std::string>;

std::string statistics(Table& t) { return t.stored("UserStatistics"); }

TEST(Hint, WithNoHintsLeftTheButtonDoesNothing) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.manager().userStatistics.hintCount = 0;
    t.manager().saveUserStatistics();
    const std::string before = statistics(t);
    t.sounds();
    t.click("useHintButton");
    EXPECT_EQ(t.manager().userStatistics.hintCount, 0);
    EXPECT_EQ(statistics(t), before);
    EXPECT_TRUE(t.creator().hintPieces().empty());
    EXPECT_TRUE(t.sounds().empty());
}

TEST(Hint, TheLastHintIsSpentSavedShownAndThenUsed) {
    Table t;
    t.manager().userStatistics.hintCount = 1;
    ASSERT_TRUE(t.open("5x5_1.json"));
    auto* counter = t.engine().scene()->find("hintCounText")->get<engine::Label>();
    EXPECT_EQ(counter->text(), "1");
    t.click("useHintButton");
    EXPECT_EQ(counter->text(), "0");
    EXPECT_EQ(statistics(t), R"({"hintCount":0})");
    EXPECT_EQ(t.creator().hintPieces().size(), 1u);
}

TEST(Hint, ThePiecePlaysItsSoundGlidesAndIsReplacedByItsCopyAfterFourTenths) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    seedFor(t, 6, 1);  // B
    t.sounds();
    t.click("useHintButton");
    const PieceGameObject& b = t.piece("B");
    EXPECT_EQ(t.sounds(), Sounds{"hintSound"});
    EXPECT_EQ(b.currentStartIndex, 1);
    EXPECT_TRUE(b.scaled);
    EXPECT_FALSE(b.touchHandleGameObject->activeSelf());
    EXPECT_TRUE(t.cell(1).fff && t.cell(2).fff && t.cell(3).fff);
    t.platform().runFor(0.38, 0.02f);
    EXPECT_TRUE(b.gameObject->activeSelf()) << "still gliding at 0.38 s";
    EXPECT_FALSE(b.hintObject->gameObject->activeSelf());
    t.platform().runFor(0.04, 0.02f);
    EXPECT_FALSE(b.gameObject->activeSelf());
    EXPECT_TRUE(b.hintObject->gameObject->activeSelf());
    // Stored as a hint; not a step.
    auto d = t.storedDetail("5x5_1.json");
    ASSERT_EQ(d.usedHints.size(), 1u);
    EXPECT_EQ(d.usedHints[0].pieceName, "B");
    EXPECT_EQ(d.usedHints[0].startIndex, 1);
    EXPECT_TRUE(t.steps().empty());
}

TEST(Hint, AHintedPieceCannotBeTakenEvenWhileItGlides) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    seedFor(t, 6, 0);  // A
    t.click("useHintButton");
    t.frames(1, 0.1f);
    t.press(t.toScreen(t.piece("A").gameObject->position()));
    EXPECT_EQ(t.creator().selectedPiece(), nullptr);
    t.release();
    t.click("stepBackButton");
    t.click("resetButton");
    EXPECT_EQ(t.piece("A").currentStartIndex, 0);
}

TEST(Hint, PiecesOnTheChosenPiecesCellsGoHomeAndLoseTheirEntries) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.dropOnCell("A", 3);  // on one of B's solved cells
    t.waitMs(250);
    t.dropOnCell("B", 0);  // B itself over part of its own cells (0, 1, 2)
    t.waitMs(250);
    t.dropOnCell("E", 12);  // clear of them
    t.waitMs(250);
    ASSERT_EQ(t.piece("B").currentStartIndex, 0);
    // Candidates: A (on 3), B (on 0), C, D, E (on 12, not its 7), F.
    seedFor(t, 6, 1);
    t.click("useHintButton");
    EXPECT_EQ(t.piece("B").currentStartIndex, 1);
    EXPECT_EQ(t.piece("A").currentStartIndex, -1) << "A covered cell 3";
    EXPECT_EQ(t.piece("E").currentStartIndex, 12);
    EXPECT_FALSE(t.cell(0).fff);
    auto d = t.storedDetail("5x5_1.json");
    ASSERT_EQ(d.userMoves.size(), 1u);
    EXPECT_EQ(d.userMoves[0].pieceName, "E");
    // B glides straight from where it lay to its solved place.
    t.frames(1, 0.1f);
    EXPECT_FALSE(engine::differs(t.piece("B").gameObject->position(), t.cellCentre(1)));
    EXPECT_FALSE(t.invariant());
}

TEST(Hint, APlayerPieceOnItsSolvedCellIsPassedOver) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    for (const char* n : {"A", "B", "C", "D"}) {
        t.dropOnCell(n, t.piece(n).piece.startIndex);
        t.waitMs(250);
    }
    // Candidates are E and F only; both picks place one of them.
    for (int pick : {0, 1}) {
        Table u;
        u.store().setString("5x5_1.json", t.stored("5x5_1.json"));
        ASSERT_TRUE(u.open("5x5_1.json"));
        seedFor(u, 2, pick);
        u.click("useHintButton");
        ASSERT_EQ(u.creator().hintPieces().size(), 1u);
        EXPECT_EQ(u.creator().hintPieces()[0]->piece.name, pick == 0 ? "E" : "F");
    }
}

// A piece is passed over only when the level's record lists it as placed
// by the player and it lies on its solved start cell now; where its entry
// says it lies does not matter. B to E lie listed on their solved cells and
// F waits at home (cells 0 and 11 to 13 are free), so the hint takes A when A
// is a candidate and F when not.
TEST(Hint, ThePassedOverPieceIsListedAndLiesOnItsSolvedCellNow) {
    struct Case {
        const char* what;
        std::function<void(Table&)> setUp;
        int aAt;  // where A lies before the hint
        const char* hinted;
    };
    auto settle = [](Table& t) { t.waitMs(250); };
    const Case cases[] = {
        {"listed on 0, lying on 0", [&](Table& t) { t.dropOnCell("A", 0); }, 0, "F"},
        {"listed on 11, lying on 0 after an undo",
         [&](Table& t) {
             t.dropOnCell("A", 0);
             settle(t);
             t.dropOnCell("A", 11);
             t.click("stepBackButton");
         },
         0, "F"},
        {"listed on 0, sent home by a double tap",
         [&](Table& t) {
             t.dropOnCell("A", 0);
             settle(t);
             const Vec2 at = t.grabPoint("A");
             t.press(at);
             t.release();
             t.press(at);
             t.release();
         },
         -1, "A"},
        {"not listed, lying on 0 after an undo",
         [&](Table& t) {
             t.dropOnCell("A", 0);
             settle(t);
             t.dropOnCell("A", 11);
             settle(t);
             t.dropOnCell("A", 4, {0, 0.8f});  // off the top: home, saved without A
             t.click("stepBackButton");
         },
         0, "A"},
    };
    for (const Case& c : cases) {
        Table t;
        ASSERT_TRUE(t.open("5x5_1.json"));
        for (const char* n : {"B", "C", "D", "E"}) {
            t.dropOnCell(n, t.piece(n).piece.startIndex);
            settle(t);
        }
        c.setUp(t);
        ASSERT_EQ(t.piece("A").currentStartIndex, c.aAt) << c.what;
        ASSERT_EQ(t.piece("F").currentStartIndex, -1) << c.what;
        seedFor(t, 2, 0);  // of two candidates, the first: A when it is one
        t.click("useHintButton");
        ASSERT_EQ(t.creator().hintPieces().size(), 1u) << c.what;
        EXPECT_EQ(t.creator().hintPieces()[0]->piece.name, c.hinted) << c.what;
    }
}

TEST(Hint, WithNoCandidateTheHintOnlyStoresTheRecord) {
    Table t;
    ASSERT_TRUE(t.open("5x5_2.json"));
    t.click("useHintButton");  // the one piece, which ends the level
    ASSERT_TRUE(t.creator().movablePieces().empty());
    // Asked of the table directly: the screen ignores the button once ended.
    t.store().setString("5x5_2.json", "changed");
    t.sounds();
    t.creator().useHint();
    EXPECT_TRUE(t.sounds().empty());
    EXPECT_EQ(t.stored("5x5_2.json"), R"({"userMoves":[],"usedHints":[{"pieceName":"M","startIndex":0}]})");
}

TEST(Hint, TheHintThatSolvesTheLevelIsKeptInTheFreshRecord) {
    Table t;
    ASSERT_TRUE(t.open("5x5_2.json"));
    t.click("useHintButton");
    EXPECT_TRUE(t.creator().gameEnded());
    EXPECT_EQ(t.stored("5x5_2.json"), R"({"userMoves":[],"usedHints":[{"pieceName":"M","startIndex":0}]})");
}

}  // namespace
}  // namespace table_test
