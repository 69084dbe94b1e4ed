// The drop test: which cell is tried, when a piece fits, where a refused
// piece goes (the count against half the piece), the history step and the
// save of every release.

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

using Sounds = std::vector<std::string>;

class Placement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.open("5x5_1.json"));
        t.frames();
    }
    // Lets a double tap window pass between drops that are meant as drops.
    void settle() { t.waitMs(250); }
    int at(const std::string& name) { return t.piece(name).currentStartIndex; }
    bool covered(std::initializer_list<int> cells) {
        for (int c : cells) {
            if (!t.cell(c).fff) return false;
        }
        return true;
    }
    bool free(std::initializer_list<int> cells) {
        for (int c : cells) {
            if (t.cell(c).fff) return false;
        }
        return true;
    }
    Table t;
};

TEST_F(Placement, AnAcceptedDropSnapsToTheCellCentreAndRecordsTheFormerPlace) {
    t.dropOnCell("B", 1, {0.2f, -0.2f});
    EXPECT_EQ(at("B"), 1);
    const Vec3 p = t.piece("B").gameObject->position();
    EXPECT_FLOAT_EQ(p.x, t.cell(1).rect.x);
    EXPECT_FLOAT_EQ(p.y, t.cell(1).rect.y);
    EXPECT_FLOAT_EQ(p.z, t.board().object().position().z);
    EXPECT_FALSE(engine::differs(t.piece("B").targetPosition, p));
    EXPECT_TRUE(covered({1, 2, 3}));
    EXPECT_FALSE(t.piece("B").touchHandleGameObject->activeSelf());
    ASSERT_EQ(t.steps().size(), 1u);
    EXPECT_EQ(t.steps()[0].index, -1);
    EXPECT_EQ(t.steps()[0].pieceName, "B");
    settle();
    t.dropOnCell("B", 1);  // taken from 1 and put on 1 again
    ASSERT_EQ(t.steps().size(), 2u);
    EXPECT_EQ(t.steps()[1].index, 1);
}

TEST_F(Placement, TheCellUnderTheStartUnitIsChosenWithinThreeQuartersOfACell) {
    struct Case {
        Vec2 offset;  // in cells from cell 7's centre, world axes (y up)
        int cell;
    };
    const Case cases[] = {
        {{0, 0}, 7},      {{0.24f, 0.24f}, 7}, {{-0.24f, -0.24f}, 7},
        {{0.5f, 0}, 7},   // between 7 and 8: the left one first
        {{-0.5f, 0}, 6},  // between 6 and 7
        {{0, 0.5f}, 2},   // between 2 and 7: the upper one first
        {{0.7f, -0.7f}, 7}, {{0.8f, 0}, 8}, {{0, -0.8f}, 12},
    };
    for (const Case& c : cases) {
        Table fresh;
        ASSERT_TRUE(fresh.open("5x5_1.json"));
        fresh.dropOnCell("A", 7, c.offset);
        EXPECT_EQ(fresh.piece("A").currentStartIndex, c.cell) << c.offset.x << ", " << c.offset.y;
        EXPECT_FALSE(fresh.invariant());
    }
}

TEST_F(Placement, APieceRunningPastTheEdgeGoesHomeWithoutAStepButIsSaved) {
    t.dropOnCell("B", 3);  // units on columns 4 and 5
    EXPECT_EQ(at("B"), -1);
    EXPECT_FALSE(t.piece("B").scaled);
    EXPECT_TRUE(t.steps().empty());
    EXPECT_TRUE(free({3, 4}));
    EXPECT_NE(t.stored("5x5_1.json"), "") << "the release saved";
    EXPECT_EQ(t.sounds().back(), "pieceFalseLocate");
}

// Refused over covered cells only: the overlapping cells are the count, and
// the piece goes back to its cell when (units + 1) / 2 <= count, in halves.
TEST(PlacementRefused, TheCountAgainstHalfThePieceDecidesBackOrHome) {
    struct Case {
        const char* piece;
        int from;
        Vec2 offsetFrom18;  // in cells from the centre of cell 18 (X's)
        int count;
        bool back;
    };
    const Case cases[] = {
        {"A", 0, {0, 0}, 1, true},          // 1 unit: 1 <= 1
        {"B", 1, {0, 0}, 1, false},         // 3 units: 2 > 1
        {"B", 1, {0.5f, 0}, 2, true},       // 18 and 19: 2 <= 2
        {"D", 5, {0, 0}, 1, false},         // 4 units: 2.5 > 1
        {"D", 5, {0.5f, 0}, 2, false},      // 2.5 > 2
        {"D", 5, {0.5f, -0.5f}, 4, true},   // 18, 19, 23, 24
    };
    for (const Case& c : cases) {
        Table t;
        ASSERT_TRUE(t.open("5x5_1.json"));
        t.dropOnCell(c.piece, c.from);
        t.waitMs(250);
        ASSERT_EQ(t.piece(c.piece).currentStartIndex, c.from);
        t.sounds();
        t.dropOnCell(c.piece, 18, c.offsetFrom18);
        const std::string what = std::string(c.piece) + " over " + std::to_string(c.count) + " covered cells";
        EXPECT_EQ(t.piece(c.piece).currentStartIndex, c.back ? c.from : -1) << what;
        EXPECT_EQ(t.piece(c.piece).scaled, c.back) << what;
        EXPECT_EQ(t.piece(c.piece).touchHandleGameObject->activeSelf(), !c.back) << what;
        EXPECT_EQ(t.steps().size(), 1u) << what << ": a refusal adds no step";
        EXPECT_EQ(t.sounds().back(), "pieceFalseLocate") << what;
        EXPECT_FALSE(t.invariant()) << what << ": " << t.invariant().value_or("");
    }
}

// Overlap is strict: a start unit exactly three quarters of a cell off a
// cell's centre does not reach that cell.
TEST(PlacementRefused, ThreeQuartersOfACellOffACentreMissesThatCell) {
    struct Case {
        int cell;
        Vec2 offset;
        int landsOn;  // -1: nothing found, home
    };
    const Case cases[] = {
        {12, {0.75f, 0}, 13},  {7, {0, -0.75f}, 12},  {12, {0.74f, 0}, 12}, {7, {0, -0.74f}, 7},
        {0, {-0.75f, 0}, -1},  {4, {0, 0.75f}, -1},   {0, {-0.74f, 0}, 0},
    };
    for (const Case& c : cases) {
        Table t;
        ASSERT_TRUE(t.open("5x5_1.json"));
        t.dropOnCell("A", c.cell, c.offset);
        EXPECT_EQ(t.piece("A").currentStartIndex, c.landsOn)
            << "cell " << c.cell << " offset " << c.offset.x << ", " << c.offset.y;
    }
}

TEST_F(Placement, ARefusedPieceFromTheBoardGoesBackWhenMoreThanHalfOfItWasFound) {
    // B from cell 1 onto 3: 3 is free, 4 is C's, column 5 is off (count 2 of 3).
    t.dropOnCell("C", 4);
    settle();
    t.dropOnCell("B", 1);
    settle();
    t.dropOnCell("B", 3);
    EXPECT_EQ(at("B"), 1);
    EXPECT_TRUE(t.piece("B").scaled);
    EXPECT_TRUE(covered({1, 2, 3, 4, 9, 14}));
    t.frames(1, 0.1f);
    EXPECT_FALSE(engine::differs(t.piece("B").gameObject->position(), t.cellCentre(1)));
    EXPECT_EQ(t.steps().size(), 2u);
    EXPECT_FALSE(t.invariant());
}

TEST_F(Placement, ARefusedPieceFromTheBoardGoesHomeWhenHalfOrLessWasFound) {
    // D (four squares) from its cell onto the fixed cell 18 only: count 1, threshold 2.5.
    t.dropOnCell("D", 5);
    settle();
    t.dropOnCell("D", 18);
    EXPECT_EQ(at("D"), -1);
    EXPECT_TRUE(free({5, 10, 15, 16}));
    EXPECT_FALSE(t.piece("D").scaled);
    EXPECT_TRUE(t.piece("D").touchHandleGameObject->activeSelf());
    EXPECT_FALSE(t.invariant());
}

TEST_F(Placement, ASingleSquareRefusedOverACoveredCellGoesBack) {
    t.dropOnCell("A", 0);
    settle();
    t.dropOnCell("A", 18);  // count 1, threshold 1
    EXPECT_EQ(at("A"), 0);
    EXPECT_TRUE(covered({0}));
}

TEST_F(Placement, OnlyTheFirstFreeOverlappingCellIsTried) {
    // E reaches one column to each side: on cell 10 it would leave the board,
    // on 11 it would fit. Halfway between them only 10 is tried.
    t.dropOnCell("E", 10, {0.5f, 0});
    EXPECT_EQ(at("E"), -1);
    EXPECT_TRUE(free({10, 11, 12}));
    settle();
    t.dropOnCell("E", 11);
    EXPECT_EQ(at("E"), 11);
}

TEST_F(Placement, BeyondTheEdgeByAQuarterCellNothingIsFound) {
    t.dropOnCell("A", 0);
    settle();
    t.dropOnCell("A", 0, {-0.8f, 0});  // 0.3 of a cell past the left edge
    EXPECT_EQ(at("A"), -1) << "from the board, with count 0, it goes home";
    settle();
    t.dropOnCell("A", 4, {0, 0.8f});  // past the top edge, from the tray
    EXPECT_EQ(at("A"), -1);
    EXPECT_TRUE(free({0, 4}));
}

TEST_F(Placement, EveryReleaseStoresWhereThePiecesLie) {
    t.dropOnCell("A", 0);
    auto d = t.storedDetail("5x5_1.json");
    ASSERT_EQ(d.userMoves.size(), 1u);
    EXPECT_EQ(d.userMoves[0].pieceName, "A");
    EXPECT_EQ(d.userMoves[0].startIndex, 0);
    settle();
    t.dropOnCell("A", 4, {0, 0.8f});  // refused, home
    EXPECT_TRUE(t.storedDetail("5x5_1.json").userMoves.empty());
}

}  // namespace
}  // namespace table_test
