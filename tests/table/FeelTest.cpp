// What the table shows beyond the rules: the outline of the cells a held
// piece would take (exactly when its release would be accepted), the held
// piece over the screen's controls, the settle of a snap and the wave over a
// solved board (drawing only: nothing moves, nothing waits), hint copies in
// their piece's colour, and the controls' looks.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawBounce.h"
#include "tests/table/Table.h"

namespace table_test {
namespace {

std::vector<int32_t> cellsOf(const PieceGameObject& p) {
    std::vector<int32_t> out;
    for (const BoardUnit* c : p.ocupiedBoardUnits) out.push_back(c->index);
    return out;
}

TEST(LandingOutline, ShowsExactlyTheCellsOfADropThatWouldBeAccepted) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.frames();
    // Something on the board for the outline to meet: E on its solved cells 6, 7, 8.
    t.dropOnCell("E", 7);
    t.waitMs(250);
    int accepted = 0;
    int refused = 0;
    for (const std::string name : {"B", "D", "A"}) {
        for (int cell = 0; cell < 25; ++cell) {
            for (Vec2 offset : {Vec2{0, 0}, Vec2{0.3f, 0.3f}, Vec2{-0.6f, 0.1f}}) {
                SCOPED_TRACE(name + " over cell " + std::to_string(cell));
                const Vec3 at = t.cellCentre(cell) + Vec3{offset.x * t.cellSize().x, offset.y * t.cellSize().y, 0};
                t.press(t.grabPoint(name));
                t.pointerTo(t.pointerFor(name, at));
                t.frames(2);
                ASSERT_TRUE(t.creator().holding());
                const std::vector<int32_t> outlined = t.creator().landingCells();
                int shown = 0;
                for (size_t i = 0;; ++i) {
                    auto* square = t.engine().scene()->find("landing" + std::to_string(i));
                    if (!square) break;
                    if (square->activeInHierarchy()) ++shown;
                }
                EXPECT_EQ(shown, static_cast<int>(outlined.size()));
                for (size_t k = 0; k < outlined.size(); ++k) {
                    const Vec3 square = t.engine().scene()->find("landing" + std::to_string(k))->position();
                    EXPECT_FLOAT_EQ(square.x, t.cell(outlined[k]).rect.x);
                    EXPECT_FLOAT_EQ(square.y, t.cell(outlined[k]).rect.y);
                }
                const size_t stepsBefore = t.steps().size();
                t.release();
                const bool wasAccepted = t.steps().size() > stepsBefore;
                EXPECT_EQ(!outlined.empty(), wasAccepted);
                if (wasAccepted) {
                    ++accepted;
                    EXPECT_EQ(outlined, cellsOf(t.piece(name)));
                } else {
                    ++refused;
                }
                EXPECT_TRUE(t.creator().landingCells().empty()) << "the outline goes with the release";
                EXPECT_EQ(t.engine().scene()->find("landing0"), nullptr);
                // Back home for the next try, outside the double tap.
                t.click("resetButton");
                t.dropOnCell("E", 7);
                t.waitMs(250);
            }
        }
    }
    EXPECT_GT(accepted, 10);
    EXPECT_GT(refused, 10);
}

TEST(HeldPiece, IsRaisedAboveTheInterfaceOnlyWhileHeldAndKeepsItsOrderAfter) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.frames();
    auto order = [&] { return t.piece("D").pieceUnits.back()->get<engine::Renderer>()->drawOrder; };
    const int resting = order();
    EXPECT_LT(resting, engine::Renderer::kAboveInterface);
    t.press(t.grabPoint("D"));
    t.pointerTo(t.toScreen({540, -40, 0}));  // up over the title bar
    EXPECT_GE(order(), engine::Renderer::kAboveInterface);
    t.release();
    EXPECT_EQ(order(), resting);
}

TEST(TableFeel, ASnapSettlesAndASolvedBoardPopsInAWaveWithoutMovingAnythingOrDelayingInput) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.frames();
    t.dropOnCell("B", 1);
    const PieceGameObject& b = t.piece("B");
    const auto* settle = b.gameObject->get<engine::DrawBounce>();
    ASSERT_NE(settle, nullptr);
    EXPECT_LT(settle->depth, 0) << "a settle gives a little, then comes back";
    EXPECT_NEAR(settle->startsAt, t.engine().time().time, 0.05);
    EXPECT_LE(settle->seconds, 0.2);
    // The piece lies on its cell at board size, as without the settle.
    EXPECT_FLOAT_EQ(b.gameObject->position().x, t.cell(1).rect.x);
    EXPECT_TRUE(b.scaled);

    // Solve with drops on the solved cells; input is taken at once after every snap.
    t.waitMs(250);
    for (const std::string name : {"A", "C", "D", "E", "F"}) {
        t.dropOnCell(name, t.piece(name).piece.startIndex);
        EXPECT_NE(t.piece(name).currentStartIndex, -1) << name << " taken and placed in the frames right after a snap";
        t.waitMs(250);
    }
    ASSERT_TRUE(t.creator().gameEnded());
    ASSERT_TRUE(t.screen().ended()) << "the end panel does not wait for the wave";
    const double now = t.engine().time().time;
    double first = 1e9;
    double last = -1e9;
    for (const PieceGameObject* p : t.creator().piecesInLevelOrder()) {
        // Each piece pops whole, about its middle, so that its squares stay joined.
        const auto* pop = p->gameObject->get<engine::DrawBounce>();
        ASSERT_NE(pop, nullptr) << p->piece.name;
        EXPECT_GT(pop->depth, 0);
        EXPECT_TRUE(pop->hasPivot);
        first = std::min(first, pop->startsAt);
        last = std::max(last, pop->startsAt + pop->seconds);
    }
    EXPECT_DOUBLE_EQ(t.creator().celebrationEndsAt(), last);
    EXPECT_GE(first, now - 0.3);
    EXPECT_GT(last - first, 0.3) << "a wave, not all at once";
    EXPECT_LT(last - now, 0.8) << "a few hundred milliseconds";
    // The top-left piece pops before the lowest one.
    auto startOf = [&](const std::string& name) {
        return t.piece(name).gameObject->get<engine::DrawBounce>()->startsAt;
    };
    EXPECT_LT(startOf("A"), startOf("F"));
    bool running = false;
    t.frames(60);
    for (const PieceGameObject* p : t.creator().piecesInLevelOrder()) {
        EXPECT_EQ(p->gameObject->get<engine::DrawBounce>()->scaleAt(t.engine().time().time, running), 1);
    }
    EXPECT_FALSE(running) << "nothing keeps the loop awake once the wave is over";
}

TEST(HintCopies, KeepTheirTemplateAndNamesButTakeTheirPiecesColourAndMark) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.frames();
    for (const PieceGameObject* p : t.creator().piecesInLevelOrder()) {
        const PieceGameObject& copy = *p->hintObject;
        SCOPED_TRACE(p->piece.name);
        EXPECT_EQ(copy.gameObject->name(), "h_start" + p->piece.name);
        EXPECT_FALSE(copy.gameObject->activeSelf());
        const engine::Color expected{p->piece.color.r / 255.0f, p->piece.color.g / 255.0f, p->piece.color.b / 255.0f, 1};
        auto check = [&](engine::SceneObject& unit, const char* look) {
            const engine::Material& m = unit.get<engine::Renderer>()->sharedMaterial();
            ASSERT_NE(m.look, nullptr) << unit.name();
            EXPECT_EQ(m.look->name, look) << unit.name();
            const engine::Color c = m.color("_Color");
            EXPECT_TRUE(c.r == expected.r && c.g == expected.g && c.b == expected.b) << unit.name();
        };
        check(*copy.gameObject, "hint_start");
        for (size_t i = 0; i < copy.pieceUnits.size(); ++i) {
            EXPECT_EQ(copy.pieceUnits[i]->name(), std::to_string(i) + "_" + p->piece.name);
            check(*copy.pieceUnits[i], "hint");
        }
    }
    // The fixed pieces keep the fixed look.
    for (const PieceGameObject& f : t.creator().fixedPieceRecords()) {
        EXPECT_EQ(f.gameObject->get<engine::Renderer>()->sharedMaterial().look->name, "fixed");
    }
}

TEST(Controls, UndoLooksFaintWithNothingToUndoAndHintLooksSpentAtZero) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.frames();
    auto picture = [&](const char* button) {
        return t.engine().scene()->find(button)->get<engine::Image>()->picture;
    };
    EXPECT_EQ(picture("stepBackButton"), "undo_dim");
    EXPECT_EQ(picture("resetButton"), "tray");
    EXPECT_EQ(picture("useHintButton"), "hint");
    t.dropOnCell("B", 1);
    t.frames();
    EXPECT_EQ(picture("stepBackButton"), "undo");
    t.click("stepBackButton");
    t.frames();
    EXPECT_EQ(picture("stepBackButton"), "undo_dim");

    t.manager().userStatistics.hintCount = 1;
    t.click("useHintButton");
    t.frames();
    EXPECT_EQ(picture("useHintButton"), "hint_dim");
    // A press on the spent button still does what it always did: nothing.
    t.click("useHintButton");
    t.frames();
    EXPECT_EQ(t.manager().userStatistics.hintCount, 0);
    EXPECT_EQ(t.creator().hintPieces().size(), 1u);
}

}  // namespace
}  // namespace table_test
