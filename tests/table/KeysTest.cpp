// The puzzle by keyboard: the arrows select a piece and carry a held one cell
// by cell with its landing outline, Enter takes up and lets go under the same
// drop test as a release, Escape puts a held piece back (and only that, even
// where Escape is the back key), Backspace undoes, H hints, and Enter presses a
// button the keyboard has reached instead of touching a piece.

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

using Sounds = std::vector<std::string>;

class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.open("5x5_1.json"));
        t.frames();
        t.sounds();
    }
    void press(const char* key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            t.platform().keyPress(key);
            t.frames();
        }
    }
    std::string selected() {
        const PieceGameObject* p = t.creator().keySelection();
        return p ? p->piece.name : "";
    }
    // Selects the piece by the arrows alone.
    void select(const std::string& name) {
        for (int i = 0; i < 10 && selected() != name; ++i) press("ArrowRight");
        ASSERT_EQ(selected(), name);
    }
    int heldAt() { return t.creator().heldByKeysAt(); }
    Table t;
};

TEST_F(Keys, ArrowsSelectInReadingOrderEnterCarriesAndDropsAsAReleaseDoes) {
    EXPECT_EQ(selected(), "") << "nothing shows before a key";
    press("ArrowRight");
    const std::string first = selected();
    ASSERT_FALSE(first.empty()) << "the first arrow shows the selection";
    // Right walks the pieces in reading order and round; Left walks back.
    const size_t pieces = t.creator().movablePieces().size();
    ASSERT_EQ(pieces, 6u);
    std::vector<std::string> seen{first};
    for (size_t i = 0; i < pieces; ++i) {
        press("ArrowRight");
        seen.push_back(selected());
    }
    EXPECT_EQ(seen.back(), first) << "every piece once, then round again";
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), pieces);
    press("ArrowLeft");
    EXPECT_EQ(selected(), seen[pieces - 1]);

    // B (three in a row) taken up from the tray starts at the first place it fits.
    select("B");
    t.sounds();
    press("Enter");
    EXPECT_TRUE(t.creator().heldByKeys());
    EXPECT_EQ(heldAt(), 0);
    EXPECT_TRUE(t.piece("B").scaled);
    EXPECT_EQ(t.piece("B").currentStartIndex, -1) << "held, not placed";
    EXPECT_EQ(t.sounds(), Sounds{"pieceSound"});
    EXPECT_EQ(t.creator().landingCells(), (std::vector<int32_t>{0, 1, 2})) << "the outline of a drop now";
    // Cell by cell; never past the board's edge.
    press("ArrowRight");
    EXPECT_EQ(heldAt(), 1);
    press("ArrowRight", 3);
    EXPECT_EQ(heldAt(), 2) << "its third square would leave the board";
    press("ArrowDown", 5);
    EXPECT_EQ(heldAt(), 22);
    EXPECT_TRUE(t.creator().landingCells().empty()) << "over the fixed piece: a drop there is refused";
    press("ArrowUp", 4);
    press("ArrowLeft");
    ASSERT_EQ(heldAt(), 1);
    t.sounds();
    press("Enter");
    EXPECT_FALSE(t.creator().heldByKeys());
    EXPECT_EQ(t.piece("B").currentStartIndex, 1);
    EXPECT_EQ(t.steps().size(), 1u);
    EXPECT_EQ(t.storedDetail("5x5_1.json").userMoves.size(), 1u);
    EXPECT_EQ(t.sounds(), Sounds{"pieceSound"});
    EXPECT_EQ(selected(), "B") << "the selection stays on the piece put down";
    EXPECT_FALSE(t.invariant());

    // A drop where the piece does not fit sends it home, as a release there does.
    select("E");
    press("Enter");
    EXPECT_EQ(heldAt(), 6) << "its first place that fits";
    press("ArrowUp");
    ASSERT_EQ(heldAt(), 1) << "over B";
    t.sounds();
    press("Enter");
    EXPECT_EQ(t.sounds(), Sounds{"pieceFalseLocate"});
    EXPECT_EQ(t.piece("E").currentStartIndex, -1);
    EXPECT_EQ(t.steps().size(), 1u);
    EXPECT_FALSE(t.invariant());
}

TEST_F(Keys, EscapePutsAHeldPieceBackAndDoesNotAlsoLeaveWhereItIsTheBackKey) {
    t.engine().device().platform = "Android";
    t.dropOnCell("F", 11);
    t.waitMs(300);
    const std::string progress = t.stored("5x5_1.json");
    select("F");
    press("Enter");
    ASSERT_EQ(heldAt(), 11) << "taken up where it lay";
    EXPECT_FALSE(t.cell(12).fff) << "its cells free while held";
    press("ArrowUp");
    t.sounds();
    // Escape held down for a while: the piece goes back, the screen stays.
    t.platform().key("Escape", true);
    t.frames(10, 0.02f);
    EXPECT_EQ(t.engine().scene()->name(), "SampleScene");
    EXPECT_FALSE(t.creator().holding());
    EXPECT_EQ(t.piece("F").currentStartIndex, 11);
    EXPECT_TRUE(t.cell(11).fff && t.cell(12).fff && t.cell(13).fff);
    EXPECT_EQ(t.sounds(), Sounds{"pieceFalseLocate"});
    EXPECT_EQ(t.stored("5x5_1.json"), progress) << "nothing moved for the record";
    EXPECT_EQ(t.steps().size(), 1u);
    t.platform().key("Escape", false);
    t.frames();
    EXPECT_EQ(t.engine().scene()->name(), "SampleScene");
    // A phone's back key is one press that a fixed step sees once; frames
    // shorter than a fixed step do not let it do both either.
    press("Enter");
    ASSERT_TRUE(t.creator().heldByKeys());
    t.platform().keyPress("Escape");
    t.frames(4, 1.0f / 120);
    EXPECT_FALSE(t.creator().holding());
    EXPECT_EQ(t.engine().scene()->name(), "SampleScene");
    // A second press, with nothing held, is the back key.
    press("Escape");
    EXPECT_EQ(t.engine().scene()->name(), "GLevelSelect");
}

TEST_F(Keys, EscapeAlsoPutsBackAPieceThePointerHolds) {
    const Vec2 grab = t.grabPoint("A");
    t.press(grab);
    t.pointerTo({grab.x - 200, grab.y - 500});
    ASSERT_TRUE(t.creator().holding());
    press("Escape");
    EXPECT_FALSE(t.piece("A").scaled) << "home in the tray";
    EXPECT_EQ(t.piece("A").currentStartIndex, -1);
    // The finger lets go over the board afterwards: the piece stays home.
    t.pointerTo(t.toScreen(t.cellCentre(0)));
    t.release();
    EXPECT_EQ(t.piece("A").currentStartIndex, -1);
    EXPECT_TRUE(t.steps().empty());
    EXPECT_EQ(t.engine().scene()->name(), "SampleScene");
}

TEST_F(Keys, BackspaceUndoesHHintsAndEnterPressesAButtonTheKeyboardReached) {
    select("A");
    press("Enter");
    press("Enter");
    ASSERT_EQ(t.piece("A").currentStartIndex, 0);
    press("Backspace");
    EXPECT_EQ(t.piece("A").currentStartIndex, -1);
    EXPECT_TRUE(t.steps().empty());
    const int hints = t.manager().userStatistics.hintCount;
    press("H");
    t.frames(40);
    EXPECT_EQ(t.manager().userStatistics.hintCount, hints - 1);
    EXPECT_EQ(t.creator().hintPieces().size(), 1u);

    // Tab reaches the back button; Enter presses it and takes up no piece.
    press("Tab");
    ASSERT_EQ(t.engine().keyboardFocus().focusedObject(t.engine())->name(), "backButton");
    press("Enter");
    EXPECT_FALSE(t.creator().holding());
    t.frames(20);
    EXPECT_EQ(t.engine().scene()->name(), "GLevelSelect");
}

TEST_F(Keys, AnUndoWhileTheKeysHoldAPieceEndsTheHold) {
    t.dropOnCell("A", 0);
    t.waitMs(300);
    select("A");
    press("Enter");
    ASSERT_TRUE(t.creator().heldByKeys());
    press("Backspace");
    EXPECT_FALSE(t.creator().heldByKeys());
    EXPECT_EQ(t.piece("A").currentStartIndex, -1) << "undone: back home";
    EXPECT_FALSE(t.invariant());
    press("Enter");
    EXPECT_TRUE(t.creator().heldByKeys()) << "the keys can take it up again";
}

}  // namespace
}  // namespace table_test
