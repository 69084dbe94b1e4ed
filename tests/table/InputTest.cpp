// Press, hold, double tap, drag and release through the pointer path and
// the real ray casts, and the glide of resting pieces.

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

using Sounds = std::vector<std::string>;

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.open("5x5_1.json"));
        t.frames();
        t.sounds();
    }
    Vec3 pos(const std::string& name) { return t.piece(name).gameObject->position(); }
    Table t;
};

TEST_F(Input, APressOnATrayPieceGrowsItAtOnceButItWaitsForThePointerToMove) {
    const Vec3 home = pos("B");
    t.press(t.grabPoint("B"));
    EXPECT_EQ(t.sounds(), Sounds{"pieceSound"});
    EXPECT_TRUE(t.piece("B").scaled);
    EXPECT_EQ(t.creator().selectedPiece(), &t.piece("B"));
    t.frames(5);  // 83 ms, pointer still
    EXPECT_FALSE(engine::differs(pos("B"), home));
    t.waitMs(150);  // now past 200 ms: the drag runs without a move
    EXPECT_TRUE(engine::differs(pos("B"), home));
}

TEST_F(Input, PressAndReleaseInTheTrayWithoutMovingGoesHomeAgain) {
    t.press(t.grabPoint("A"));
    t.release();
    EXPECT_EQ(t.sounds(), (Sounds{"pieceSound", "pieceFalseLocate"}));
    EXPECT_FALSE(t.piece("A").scaled);
    EXPECT_EQ(t.piece("A").currentStartIndex, -1);
    EXPECT_FALSE(engine::differs(t.piece("A").targetPosition, t.piece("A").firstPosition));
    EXPECT_TRUE(t.steps().empty());
}

TEST_F(Input, PressAndReleaseOnAPlacedPieceReCoversItsCellsSilently) {
    t.dropOnCell("B", 1);
    t.waitMs(300);
    t.sounds();
    t.press(t.grabPoint("B"));
    EXPECT_FALSE(t.cell(2).fff) << "cells free while held";
    EXPECT_EQ(t.sounds(), Sounds{"pieceSound"});
    t.release();
    EXPECT_TRUE(t.sounds().empty());
    EXPECT_TRUE(t.cell(1).fff && t.cell(2).fff && t.cell(3).fff);
    EXPECT_EQ(t.piece("B").currentStartIndex, 1);
    EXPECT_FALSE(t.invariant());
}

TEST_F(Input, TwoQuickPressesOnAPlacedPieceSendItHome) {
    t.dropOnCell("B", 1);
    t.waitMs(300);
    t.sounds();
    const Vec2 at = t.grabPoint("B");
    t.press(at);
    t.release();
    t.press(at);  // 33 ms after the first
    EXPECT_EQ(t.sounds(), (Sounds{"pieceSound", "pieceFalseLocate"}));
    const PieceGameObject& b = t.piece("B");
    EXPECT_EQ(b.currentStartIndex, -1);
    EXPECT_FALSE(b.scaled);
    EXPECT_TRUE(b.touchHandleGameObject->activeSelf());
    EXPECT_FALSE(t.cell(1).fff || t.cell(2).fff || t.cell(3).fff);
    t.release();
    EXPECT_TRUE(t.sounds().empty()) << "the second release does nothing";
    t.frames(1, 0.1f);
    EXPECT_FALSE(engine::differs(pos("B"), b.firstPosition));
    EXPECT_FALSE(t.invariant());
}

TEST_F(Input, AQuickSecondPressOnAnotherPieceSendsThatPieceHome) {
    t.dropOnCell("B", 1);
    t.waitMs(300);
    t.press(t.grabPoint("A"));  // a tap on A in the tray
    t.release();
    t.sounds();
    t.press(t.grabPoint("B"));  // 33 ms later, on B
    EXPECT_EQ(t.sounds(), Sounds{"pieceFalseLocate"});
    EXPECT_EQ(t.piece("B").currentStartIndex, -1);
    EXPECT_FALSE(t.piece("B").scaled);
    EXPECT_EQ(t.creator().selectedPiece(), nullptr);
    t.release();
    EXPECT_FALSE(t.invariant());
}

TEST_F(Input, ASecondPressAfterTheWindowOnlyClearsTheFirstTap) {
    const Vec2 at = t.grabPoint("A");
    t.press(at);
    t.release();  // back home, the first tap stays pending
    t.sounds();
    t.waitMs(250);
    t.press(at);
    EXPECT_TRUE(t.sounds().empty()) << "no pieceSound and no return home";
    EXPECT_EQ(t.creator().selectedPiece(), &t.piece("A"));
    // The drag follows the pointer from the first frame.
    const Vec3 before = pos("A");
    t.pointerTo(at + Vec2{0, 1});
    EXPECT_TRUE(engine::differs(pos("A"), before));
}

TEST_F(Input, APressAnywhereInTheHandleBoxTakesThePiece) {
    // A single square: its handle box reaches two tray units beyond it.
    const PieceGameObject& a = t.piece("A");
    const Vec2 s = {t.cellSize().x / t.manager().pieceSelectScale.x, t.cellSize().y / t.manager().pieceSelectScale.y};
    const Vec3 corner = a.touchHandleGameObject->position() + Vec3{2.3f * s.x, -2.3f * s.y, 0};
    t.press(t.toScreen(corner));
    EXPECT_EQ(t.creator().selectedPiece(), &a);
}

TEST_F(Input, ADraggedPieceHangsAboveThePointer) {
    struct Case {
        const char* piece;
        float cellsAbove;
        float cellsLeft;
    };
    // C reaches two rows below its start unit, B two columns right of it.
    const Case cases[] = {{"A", 1, 0}, {"C", 3, 0}, {"B", 1, 1}, {"D", 3, 0.5f}};
    for (const Case& c : cases) {
        t.press(t.grabPoint(c.piece));
        const Vec2 pointer{500, 900};
        t.pointerTo(pointer);
        const Vec3 world = t.camera().screenToWorld(pointer, t.engine().screen());
        const Vec3 at = pos(c.piece);
        EXPECT_NEAR(at.x, world.x - c.cellsLeft * t.cellSize().x, 1e-2) << c.piece;
        EXPECT_NEAR(at.y, world.y + c.cellsAbove * t.cellSize().y, 1e-2) << c.piece;
        t.release();
        t.waitMs(300);
    }
}

TEST_F(Input, PressesOnCellsFixedPiecesAndNothingSelectNothing) {
    for (Vec3 w : {t.cellCentre(12), t.cellCentre(18), Vec3{5, -5, 0}}) {
        t.press(t.toScreen(w));
        EXPECT_EQ(t.creator().selectedPiece(), nullptr);
        t.release();
    }
    EXPECT_TRUE(t.sounds().empty());
}

TEST_F(Input, RestingPiecesGlideATenthPerHundredthOfASecond) {
    t.press(t.grabPoint("A"));
    t.pointerTo({1000, 1800});
    t.release();  // refused off the board: A glides home from where it was dropped
    const Vec3 from = pos("A");
    const Vec3 home = t.piece("A").firstPosition;
    t.frames(1, 0.05f);
    const Vec3 expected = engine::lerp(from, home, 0.5f);
    EXPECT_NEAR(pos("A").x, expected.x, 1e-2);
    EXPECT_NEAR(pos("A").y, expected.y, 1e-2);
    t.frames(1, 0.1f);  // a frame of 0.1 s or more arrives
    EXPECT_FALSE(engine::differs(pos("A"), home));
}

// The second press of a double tap: sent home when it comes less than
// 200 ms after the first; later it only clears the first tap, silently.
TEST_F(Input, TheDoubleTapWindowIsTwoHundredMilliseconds) {
    struct Case {
        double secondPressAfterMs;
        bool home;
    };
    const Case cases[] = {{40, true}, {150, true}, {199, true}, {201, false}, {260, false}};
    for (const Case& c : cases) {
        Table u;
        ASSERT_TRUE(u.open("5x5_1.json"));
        u.dropOnCell("B", 1);
        u.waitMs(300);
        const Vec2 at = u.grabPoint("B");
        u.press(at);
        u.sounds();
        u.platform().pointerUp();
        u.frames(1, 0.01f);
        u.platform().runFrames(1, static_cast<float>((c.secondPressAfterMs - 30) / 1000.0));
        u.platform().pointerDown();
        u.frames(1, 0.02f);  // the second press, c.secondPressAfterMs after the first
        EXPECT_EQ(u.piece("B").currentStartIndex, c.home ? -1 : 1) << c.secondPressAfterMs << " ms";
        EXPECT_EQ(u.sounds(), c.home ? Sounds{"pieceFalseLocate"} : Sounds{}) << c.secondPressAfterMs << " ms";
        EXPECT_EQ(u.creator().selectedPiece(), c.home ? nullptr : &u.piece("B")) << c.secondPressAfterMs << " ms";
    }
}

// A piece just tapped waits for the pointer to move, or for more than 200 ms.
TEST_F(Input, AJustTappedPieceWaitsTwoHundredMillisecondsForTheDrag) {
    struct Case {
        double heldMs;
        bool dragged;
    };
    const Case cases[] = {{100, false}, {199, false}, {201, true}, {300, true}};
    for (const Case& c : cases) {
        Table u;
        ASSERT_TRUE(u.open("5x5_1.json"));
        const Vec3 home = u.piece("A").gameObject->position();
        u.platform().pointerMove(u.grabPoint("A"));
        u.platform().pointerDown();
        u.frames(1, 0.01f);
        u.platform().runFrames(1, static_cast<float>(c.heldMs / 1000.0));
        EXPECT_EQ(engine::differs(u.piece("A").gameObject->position(), home), c.dragged) << c.heldMs << " ms";
    }
}

// Each frame a resting piece covers 10 x the frame's duration of the way
// left, and never more than all of it.
TEST_F(Input, TheGlideCoversTenTimesTheFramesDurationAtMostAll) {
    struct Case {
        float dt;
        float share;
    };
    const Case cases[] = {{0.02f, 0.2f}, {0.05f, 0.5f}, {0.1f, 1}, {0.25f, 1}, {1.0f, 1}};
    for (const Case& c : cases) {
        Table u;
        ASSERT_TRUE(u.open("5x5_1.json"));
        u.press(u.grabPoint("A"));
        u.pointerTo({1000, 1800});
        u.release();  // refused off the board: A glides home from there
        const Vec3 from = u.piece("A").gameObject->position();
        const Vec3 home = u.piece("A").firstPosition;
        ASSERT_TRUE(engine::differs(from, home));
        u.frames(1, c.dt);
        const Vec3 expected = engine::lerp(from, home, c.share);
        EXPECT_NEAR(u.piece("A").gameObject->position().x, expected.x, 1e-2) << c.dt;
        EXPECT_NEAR(u.piece("A").gameObject->position().y, expected.y, 1e-2) << c.dt;
    }
}

}  // namespace
}  // namespace table_test

namespace table_test {
namespace {

int highestOtherOrder(Table& t, const PieceGameObject& held) {
    int best = -1000;
    for (engine::SceneObject* o : t.engine().scene()->objects()) {
        auto* r = o->get<engine::Renderer>();
        if (!r || !o->activeInHierarchy()) continue;
        bool own = std::find(held.pieceUnits.begin(), held.pieceUnits.end(), o) != held.pieceUnits.end();
        if (!own) best = std::max(best, r->drawOrder);
    }
    return best;
}

int orderOf(const PieceGameObject& p) { return p.pieceUnits.front()->get<engine::Renderer>()->drawOrder; }

TEST(HeldPiece, IsDrawnOverEverythingWhileHeldAndTakesItsPlaceAgainAfter) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.frames();
    const int resting = orderOf(t.piece("A"));
    t.press(t.grabPoint("A"));
    for (engine::SceneObject* unit : t.piece("A").pieceUnits) {
        EXPECT_GT(unit->get<engine::Renderer>()->drawOrder, highestOtherOrder(t, t.piece("A")));
    }
    t.release();
    EXPECT_EQ(orderOf(t.piece("A")), resting);
    EXPECT_EQ(orderOf(t.piece("B")), resting);
}

}  // namespace
}  // namespace table_test
