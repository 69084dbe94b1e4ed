// Building the pieces: the tray layout with the worked numbers, names, sizes,
// handle counts, fixed pieces and hint copies; and the tray of the shipped
// levels on the portrait screen.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/HitVolume.h"
#include "levels/model/LevelCheck.h"
#include "levels/model/TrayLimits.h"
#include "tests/table/Table.h"

namespace table_test {
namespace {

// Square cells, a tray 21 world units wide and the origin at (0, 0, 0):
// one tray unit is one world unit.
game::scenes::PuzzleLayout workedLayout() {
    game::scenes::PuzzleLayout l;
    l.tray = {500, 1200, 21, 300};
    l.origin = Vec3{0, 0, 0};
    return l;
}

void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST(Layout, WorkedExampleOfFiveColumns) {
    Table t(workedLayout());
    ASSERT_TRUE(t.open("5x5_1.json"));
    struct Case {
        const char* piece;
        Vec3 handle;
        Vec3 start;
    };
    // Six pieces in two rows of 3; D (index 3) starts the second row.
    const Case cases[] = {
        {"A", {-9, 0, 5}, {-9, 0, 0}},    {"B", {-15, 0, 5}, {-16, 0, 0}}, {"C", {-21, 0, 5}, {-21, 0, 0}},
        {"D", {-9, -6, 5}, {-9.5f, -6, 0}}, {"E", {-15, -6, 5}, {-15.5f, -6, 0}}, {"F", {-21, -6, 5}, {-22, -6, 0}},
    };
    for (const Case& c : cases) {
        const PieceGameObject& p = t.piece(c.piece);
        expectNear(p.touchHandleGameObject->position(), c.handle, std::string("handle of ") + c.piece);
        expectNear(p.gameObject->position(), c.start, std::string("start unit of ") + c.piece);
        expectNear(p.firstPosition, c.start, std::string("home of ") + c.piece);
        expectNear(p.targetPosition, c.start, std::string("target of ") + c.piece);
    }
    const PieceGameObject& b = t.piece("B");
    ASSERT_EQ(b.pieceUnits.size(), 3u);
    EXPECT_NEAR(b.pieceUnits[1]->position().x, -15, 1e-3);
    EXPECT_NEAR(b.pieceUnits[2]->position().x, -14, 1e-3);
    // The handle covers 5 x 5 tray units of its slot.
    auto* box = b.touchHandleGameObject->get<engine::BoxHitVolume>();
    EXPECT_NEAR(box->size.x, 5, 1e-4);
    EXPECT_NEAR(box->size.y, 5, 1e-4);
}

// Every board size, by what a player needs of the tray rather than by its
// arithmetic: a tray unit of the worked size (the tray's width over 7 x
// (columns / 2 + 1)), the given number of pieces per row, each row level
// with itself and below the one before, the pieces of a row in level order
// one way across at one pitch, each handle over its own piece, and no two
// pieces at home overlapping. The exact places are the worked example's.
TEST(Layout, TrayRowsAndUnitsFollowTheColumnCountOfEverySize) {
    struct Case {
        int size;
        int sevenA;  // tray units across the tray
        int perRow;
    };
    const Case cases[] = {{5, 21, 3},  {6, 28, 4},  {7, 28, 4},  {8, 35, 5},  {9, 35, 6},  {10, 42, 6},
                          {11, 42, 7}, {12, 49, 8}, {13, 49, 8}, {14, 56, 9}, {15, 56, 10}};
    game::scenes::PuzzleLayout l = fixtureLayout();
    l.origin = Vec3{900, -1100, 3};
    const float eps = 1e-3f;
    for (const Case& c : cases) {
        Table t(l);
        const std::string file = std::to_string(c.size) + "x" + std::to_string(c.size) + "_1.json";
        ASSERT_TRUE(t.open(file)) << file;
        const float sx = l.tray.width / static_cast<float>(c.sevenA);
        const float sy = sx * t.cellSize().y / t.cellSize().x;
        EXPECT_NEAR(t.manager().pieceSelectScale.x, t.cellSize().x / sx, 1e-3) << file;
        EXPECT_NEAR(t.manager().pieceSelectScale.y, t.cellSize().y / sy, 1e-3) << file;
        const auto pieces = t.creator().piecesInLevelOrder();
        ASSERT_GT(static_cast<int>(pieces.size()), c.perRow) << file << " fills more than one row";
        const auto handle = [&](size_t i) { return pieces[i]->touchHandleGameObject->position(); };
        const float pitch = std::abs(handle(1).x - handle(0).x);
        const float rowStep = handle(0).y - handle(static_cast<size_t>(c.perRow)).y;
        EXPECT_GT(pitch, 5 * sx - eps) << file << ": handles of 5 units must not overlap";
        EXPECT_GT(rowStep, 5 * sy - eps) << file << ": rows must not overlap";
        for (size_t i = 0; i < pieces.size(); ++i) {
            const PieceGameObject& p = *pieces[i];
            const std::string what = file + " piece " + p.piece.name;
            const size_t slot = i % static_cast<size_t>(c.perRow);
            const size_t row = i / static_cast<size_t>(c.perRow);
            EXPECT_NEAR(handle(i).y, handle(0).y - static_cast<float>(row) * rowStep, eps) << what << ": its row";
            EXPECT_NEAR(handle(i).x, handle(row * static_cast<size_t>(c.perRow)).x +
                                         static_cast<float>(slot) * (handle(1).x - handle(0).x), eps)
                << what << ": its slot";
            EXPECT_NEAR(p.gameObject->get<engine::Renderer>()->bounds().size().x, sx, 1e-3) << what;
            // The handle lies over the piece: its box meets one of the piece's units.
            const engine::Bounds box = p.touchHandleGameObject->get<engine::BoxHitVolume>()->worldBounds();
            bool under = false;
            for (const engine::SceneObject* unit : p.pieceUnits) {
                const engine::Bounds u = unit->get<engine::Renderer>()->bounds();
                under = under || (u.min().x < box.max().x && box.min().x < u.max().x && u.min().y < box.max().y &&
                                  box.min().y < u.max().y);
            }
            EXPECT_TRUE(under) << what << ": the handle is not over the piece";
            // No unit of an earlier piece shares ground with one of this one.
            for (size_t j = 0; j < i; ++j) {
                for (const engine::SceneObject* a : p.pieceUnits) {
                    for (const engine::SceneObject* b : pieces[j]->pieceUnits) {
                        const Vec3 d = a->position() - b->position();
                        EXPECT_TRUE(std::abs(d.x) > sx - eps || std::abs(d.y) > sy - eps)
                            << what << " overlaps piece " << pieces[j]->piece.name;
                    }
                }
            }
        }
    }
}

// Depths: pieces at home at the origin's z, handles 5 behind it, and
// everything on the board (fixed pieces, hint copies, placed pieces) at
// the board's z.
TEST(Layout, PiecesInTheTrayAndOnTheBoardLieAtTheirOwnDepths) {
    game::scenes::PuzzleLayout l = fixtureLayout();
    Table probe(l);
    ASSERT_TRUE(probe.open("5x5_1.json"));
    Vec3 O = probe.engine().scene()->find("CreateOrigin")->position();
    O.z = 3;
    l.origin = O;
    Table t(l);
    ASSERT_TRUE(t.open("5x5_1.json"));
    const float boardZ = t.board().object().position().z;
    ASSERT_NE(boardZ, O.z);
    EXPECT_FLOAT_EQ(t.piece("A").gameObject->position().z, O.z);
    EXPECT_FLOAT_EQ(t.piece("A").touchHandleGameObject->position().z, O.z + 5);
    EXPECT_FLOAT_EQ(t.creator().fixedPieceRecords().front().gameObject->position().z, boardZ);
    EXPECT_FLOAT_EQ(t.piece("A").hintObject->gameObject->position().z, boardZ);
    t.dropOnCell("A", 12);
    ASSERT_EQ(t.piece("A").currentStartIndex, 12);
    EXPECT_FLOAT_EQ(t.piece("A").gameObject->position().z, boardZ) << "dropped";
    t.waitMs(250);
    t.dropOnCell("A", 0);
    t.click("stepBackButton");
    t.frames(1, 0.1f);
    EXPECT_FLOAT_EQ(t.piece("A").gameObject->position().z, boardZ) << "glided back by undo";
    t.click("stepBackButton");
    t.frames(1, 0.1f);
    EXPECT_FLOAT_EQ(t.piece("A").gameObject->position().z, O.z) << "home again";
}

TEST(Layout, HandleCountsFollowTheOffsets) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    struct Case {
        const char* piece;
        int horizontal;
        int vertical;
    };
    const Case cases[] = {{"A", 0, 0}, {"B", 2, 0}, {"C", 0, -2}, {"D", 1, -2}, {"E", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.piece(c.piece).horizontalUnitCount, c.horizontal) << c.piece;
        EXPECT_EQ(t.piece(c.piece).verticalUnitCount, c.vertical) << c.piece;
    }
}

TEST(Layout, ObjectsAreNamedAfterTheirPieces) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    const engine::Scene& s = *t.engine().scene();
    for (const char* name : {"startA", "A", "startB", "1_B", "2_B", "B", "startD", "3_D", "startX", "1_X", "startY",
                             "4_Y"}) {
        EXPECT_NE(s.find(name), nullptr) << name;
    }
    EXPECT_EQ(s.find("X"), nullptr) << "fixed pieces get no handle";
    EXPECT_EQ(t.piece("B").pieceUnits[1]->parent(), t.piece("B").gameObject);
    // Hint copies: hidden, at board size, on the solved cells; units from 0.
    const PieceGameObject* hint = t.piece("B").hintObject;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->gameObject->name(), "h_startB");
    EXPECT_FALSE(hint->gameObject->activeSelf());
    ASSERT_EQ(hint->pieceUnits.size(), 2u);
    EXPECT_EQ(hint->pieceUnits[0]->name(), "0_B");
    EXPECT_EQ(hint->pieceUnits[1]->name(), "1_B");
    EXPECT_TRUE(hint->scaled);
    expectNear(hint->gameObject->position(), t.cellCentre(1), "hint copy of B");
    expectNear(hint->pieceUnits[1]->position(), t.cellCentre(3), "last unit of B's hint copy");
    EXPECT_EQ(hint->currentStartIndex, -1);
}

TEST(Layout, TraySizeAndBoardSizeDifferBySelectScale) {
    Table t;
    ASSERT_TRUE(t.open("7x7_1.json"));
    const Vec2 cell = t.cellSize();
    const Vec2 factor = t.manager().pieceSelectScale;
    const PieceGameObject& a = t.piece("A");
    const engine::Bounds atHome = a.gameObject->get<engine::Renderer>()->bounds();
    EXPECT_NEAR(atHome.size().x * factor.x, cell.x, 1e-3);
    EXPECT_NEAR(atHome.size().y * factor.y, cell.y, 1e-3);
    // Tray unit: the tray's width over 7 x (columns / 2 + 1).
    const float tray = t.engine().scene()->find("piecesBoardGameObject")->get<engine::Renderer>()->bounds().size().x;
    EXPECT_NEAR(atHome.size().x, tray / 28, 1e-3);
    // A fixed piece stands at board size on its cells, at the board's depth.
    const PieceGameObject& fixed = t.creator().fixedPieceRecords().front();
    EXPECT_TRUE(fixed.scaled);
    const engine::Bounds onBoard = fixed.gameObject->get<engine::Renderer>()->bounds();
    EXPECT_NEAR(onBoard.size().x, cell.x, 1e-3);
    expectNear(fixed.gameObject->position(), t.cellCentre(fixed.piece.startIndex), "fixed start unit");
    expectNear(fixed.pieceUnits.back()->position(), t.cellCentre(fixed.piece.indexes.back()), "fixed last unit");
}

// The pieces at home of one level: inside the tray's height and on screen,
// and inside the tray as it is drawn. The pieces can be wider than the tray
// whose width sets their size (rows of 6 or 10 slots of 6 units against a
// tray of 35 or 56 units, on 9x9 and 15x15): they are centred on it then,
// and the drawn tray is widened round them. Returns whether they were wider.
bool expectTrayFits(Table& t, const std::string& file) {
    const engine::Bounds tray =
        t.engine().scene()->find("piecesBoardGameObject")->get<engine::Renderer>()->bounds();
    Vec3 lo{1e9f, 1e9f, 0};
    Vec3 hi{-1e9f, -1e9f, 0};
    for (const PieceGameObject* p : t.creator().piecesInLevelOrder()) {
        for (const engine::SceneObject* unit : p->pieceUnits) {
            const engine::Bounds b = unit->get<engine::Renderer>()->bounds();
            lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), 0};
            hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), 0};
        }
        const engine::Bounds handle = p->touchHandleGameObject->get<engine::BoxHitVolume>()->worldBounds();
        EXPECT_GE(handle.min().x, 0) << file << " handle " << p->piece.name << " off screen";
        EXPECT_LE(handle.max().x, engine::Screen::kReferenceWidth) << file << " handle " << p->piece.name;
        EXPECT_GE(handle.min().y, tray.min().y) << file << " handle " << p->piece.name << " below the tray";
        EXPECT_LE(handle.max().y, tray.max().y) << file << " handle " << p->piece.name << " above the tray";
    }
    const float eps = 1e-3f;
    const engine::Bounds drawn = t.engine().scene()->find("trayPanel")->get<engine::Renderer>()->bounds();
    EXPECT_GE(lo.x, drawn.min().x - eps) << file << ": pieces left of the drawn tray";
    EXPECT_LE(hi.x, drawn.max().x + eps) << file << ": pieces right of the drawn tray";
    EXPECT_GE(lo.y, drawn.min().y - eps) << file << ": pieces below the drawn tray";
    EXPECT_LE(hi.y, drawn.max().y + eps) << file << ": pieces above the drawn tray";
    EXPECT_GE(drawn.min().x, 0) << file << ": the drawn tray off the screen";
    EXPECT_LE(drawn.max().x, engine::Screen::kReferenceWidth) << file << ": the drawn tray off the screen";
    EXPECT_GE(lo.y, tray.min().y - eps) << file << ": pieces below the tray";
    EXPECT_LE(hi.y, tray.max().y + eps) << file << ": pieces above the tray";
    EXPECT_GE(lo.x, 0) << file << ": pieces off the left of the screen";
    EXPECT_LE(hi.x, engine::Screen::kReferenceWidth) << file << ": pieces off the right of the screen";
    const bool wider = hi.x - lo.x > tray.size().x + eps;
    if (wider) {
        EXPECT_NEAR((lo.x + hi.x) / 2, tray.center.x, 0.01) << file << ": pieces not centred on the tray";
    } else {
        EXPECT_GE(lo.x, tray.min().x - eps) << file << ": pieces left of the tray";
        EXPECT_LE(hi.x, tray.max().x + eps) << file << ": pieces right of the tray";
    }
    return wider;
}

TEST(Layout, EveryShippedTrayRowLiesInsideTheTrayAndOnScreen) {
    // Every piece of every shipped level, at home in the real puzzle scene.
    Table t(std::nullopt, support_test::assetsDir());
    int opened = 0;
    int wider = 0;
    for (int n = levels::kMinBoardSize; n <= levels::kMaxBoardSize; ++n) {
        for (int k = 1; k <= levels::kLevelsPerSize; ++k) {
            const std::string file = levels::levelFileName(n, k);
            if (!std::filesystem::exists(support_test::assetsDir() / "game_data" / file)) continue;
            ASSERT_TRUE(t.open(file)) << file;
            ++opened;
            if (expectTrayFits(t, file)) {
                EXPECT_TRUE(n == 9 || n == 15) << file << " has pieces wider than its tray";
                ++wider;
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_EQ(opened, 1650);
    RecordProperty("levels_wider_than_the_tray", wider);
}

}  // namespace
}  // namespace table_test
