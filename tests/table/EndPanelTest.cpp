// The end panel: it comes in once the wave over the solved board is over,
// tells what the player did (the time, the hints, the size's progress), marks
// a finished size, and the buttons it leaves without use look so.

#include <gtest/gtest.h>

#include "engine/ui/Appear.h"
#include "game/screens/Confetti.h"
#include "tests/table/Table.h"

namespace table_test {
namespace {

// Solves levels with drops or hints, then reads what the end panel and the buttons around it show
// from scene objects looked up by name. The level's end and the panel's look are separate moments:
// ended() turns true at once, while the panel's Appear times say when it comes in, so a test that
// presses its buttons as a player would must first run the clock past them. Texts and pictures are
// looked up afresh at each reading, because reloads and level changes come between them.
std::string label(Table& t, const char* name) {
    for (engine::SceneObject* o : t.engine().scene()->objects()) {
        if (o->name() == name) {
            // An object of that name without a Label is passed over and the search goes on, so a
            // shared name does no harm.
            if (auto* l = o->get<engine::Label>()) return l->text();
        }
    }
    ADD_FAILURE() << "no label " << name;
    return {};
}

engine::SceneObject& object(Table& t, const char* name) {
    for (engine::SceneObject* o : t.engine().scene()->objects()) {
        if (o->name() == name) return *o;
    }
    // The result is a reference, so a missing name cannot be reported as null; the exception ends
    // the test instead. Hidden objects must be found too, since callers check activeSelf() for
    // false.
    throw std::runtime_error(std::string("no object ") + name);
}

// A tap as a player makes it, on the middle of the control.
void tap(Table& t, const char* name) {
    const engine::Rect r = object(t, name).get<engine::UiRect>()->canvasRect();
    t.press(t.engine().screen().canvasToScreen({r.x + r.width / 2, r.y + r.height / 2}));
    t.release();
}

// Goes through the pieces in level order without skipping any, so one that a hint has already
// placed is dropped on its own solved cell again. The wait also follows the last drop, so the
// clock is a little past the level's end on return.
void solveByDrops(Table& t) {
    for (const PieceGameObject* p : t.creator().piecesInLevelOrder()) {
        t.dropOnCell(p->piece.name, p->piece.startIndex);
        t.waitMs(100);
    }
}

TEST(EndPanel, ComesInOnceTheWaveIsOverAndTakesNoPressBefore) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    solveByDrops(t);
    ASSERT_TRUE(t.screen().ended());
    engine::SceneObject& panel = object(t, "endGamePanel");
    EXPECT_TRUE(panel.activeSelf()) << "the level's end is at once; only its look waits";
    const auto* appear = panel.get<engine::Appear>();
    ASSERT_NE(appear, nullptr);
    const double waveOver = t.creator().celebrationEndsAt();
    EXPECT_GT(waveOver, t.engine().time().time);
    EXPECT_GE(appear->startsAt, waveOver);
    EXPECT_LE(appear->startsAt, waveOver + 0.05);
    // Next pressed where it will come: nothing yet.
    tap(t, "nextLevelButton");
    // Gives a press taken too early time to change the level before the file name is checked.
    t.frames(12);
    EXPECT_EQ(t.manager().fileName, "5x5_1.json");
    // Runs just the time left until the panel is fully in, plus 0.02 s. With startsAt 2.0, seconds
    // 0.3 and the clock at 1.2, that is 1.12 s.
    t.platform().runFor(appear->startsAt + appear->seconds - t.engine().time().time + 0.02, 0.02f);
    tap(t, "nextLevelButton");
    EXPECT_EQ(t.manager().fileName, "5x5_2.json");
}

TEST(EndPanel, TellsTheTimeTheHintsAndTheSizesProgress) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    // Two levels of this size solved before.
    t.store().setString("SolvedLevels", R"({"5x5":[[2,3]]})");
    // The solved levels were written straight into the store, so the game has to start again to
    // count them.
    t.restart();
    ASSERT_TRUE(t.open("5x5_1.json"));
    // Half-second steps keep each frame below the longest pause that counts; one step of 70 s
    // would be cut short and the time would read too low.
    t.platform().runFor(70, 0.5f);  // a minute and ten seconds of play
    seedFor(t, 7, 0);
    t.click("useHintButton");
    t.frames(30);
    solveByDrops(t);
    t.frames(2);
    ASSERT_TRUE(t.screen().ended());
    const double seconds = t.screen().playSeconds();
    EXPECT_GT(seconds, 70);
    EXPECT_LT(seconds, 75);
    EXPECT_EQ(label(t, "timeValue"), game::screens::GameScene::formatDuration(seconds));
    EXPECT_EQ(label(t, "timeCaption"), "Time");
    EXPECT_EQ(label(t, "hintsValue"), "1");
    EXPECT_EQ(label(t, "hintsCaption"), "Hints used");
    // Levels 2 and 3 from the store and the one just solved make three.
    EXPECT_EQ(label(t, "progressValue"), "3/150");
    EXPECT_EQ(label(t, "progressCaption"), "5x5");
    EXPECT_EQ(label(t, "nextLevelText"), "Level Completed");
    EXPECT_NEAR(object(t, "progressBar").get<engine::UiRect>()->rect.width,
                object(t, "progressTrack").get<engine::UiRect>()->rect.width * 3 / 150, 0.01);
}

TEST(EndPanel, AHintThatSolvesTheLevelCountsAmongTheHintsUsed) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.manager().userStatistics.hintCount = 20;
    for (int i = 0; i < 20 && !t.screen().ended(); ++i) {
        t.click("useHintButton");
        t.frames(30);
    }
    ASSERT_TRUE(t.screen().ended());
    t.frames(2);
    // No piece was dropped by hand, so the hints used must equal the pieces: six here. A count
    // that missed the solving hint would show 5.
    EXPECT_EQ(label(t, "hintsValue"), std::to_string(t.creator().piecesInLevelOrder().size()));
}

TEST(EndPanel, ATimeReadsAsMinutesAndSecondsAndALongPauseCountsAsHalfAMinute) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // Seconds are rounded before they are split, so 59.6 becomes 60 and reads 1:00, not 0:60. 3723
    // is 3600 + 2 * 60 + 3, and a negative time reads as zero.
    for (const Case& c : {Case{0, "0:00"}, Case{9.4, "0:09"}, Case{59.6, "1:00"}, Case{725, "12:05"},
                          Case{3723, "1:02:03"}, Case{-3, "0:00"}}) {
        EXPECT_EQ(game::screens::GameScene::formatDuration(c.seconds), c.shown) << c.seconds;
    }
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.frames(1);
    const double before = t.screen().playSeconds();
    t.frames(1, 600);  // the window left alone for ten minutes
    EXPECT_NEAR(t.screen().playSeconds() - before, game::screens::GameScene::kLongestCountedPause, 0.01);
}

TEST(EndPanel, TheButtonsItLeavesWithoutUseLookSo) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    // Gives undo a step to take back; with an empty history its picture would be dim before the
    // level ended.
    t.dropOnCell("A", 0);
    t.frames(2);
    auto picture = [&](const char* name) { return object(t, name).get<engine::Image>()->picture; };
    EXPECT_EQ(picture("useHintButton"), "hint");
    EXPECT_EQ(picture("stepBackButton"), "undo");
    EXPECT_EQ(picture("resetButton"), "tray");
    solveByDrops(t);
    t.frames(2);
    ASSERT_TRUE(t.screen().ended());
    for (const char* name : {"useHintButton", "stepBackButton", "resetButton"}) {
        EXPECT_TRUE(picture(name).ends_with("_dim")) << name << " does nothing now and looks it";
    }
    EXPECT_EQ(picture("gainButton"), "") << "the rewarded hint still acts";
}

TEST(EndPanel, TheLastLevelOfASizeIsCelebratedAndTheNextSizeIsNamedAsItsFirstLevelOpens) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    t.manager().currentLevel = t.manager().levelAt(150);  // level 150, drawn from the fixture
    t.reload();
    solveByDrops(t);
    ASSERT_TRUE(t.screen().ended());
    EXPECT_EQ(label(t, "nextLevelText"), "5x5 completed!");
    auto* confetti = object(t, "sizeConfetti").get<game::screens::Confetti>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->bursting());
    EXPECT_TRUE(object(t, "sizeConfetti").activeSelf());
    t.platform().runFor(game::screens::Confetti::kSeconds + 0.1, 0.05f);
    EXPECT_FALSE(object(t, "sizeConfetti").activeSelf()) << "a short celebration";
    // This is the only level solved in this store, so the size counts as completed because its
    // last level was solved, not because all 150 were.
    EXPECT_EQ(label(t, "progressValue"), "1/150");

    t.click("nextLevelButton");
    // Long enough for the new level to open, short enough that the banner has not gone yet.
    t.platform().runFor(0.3, 0.02f);
    EXPECT_EQ(t.manager().fileName, "6x6_1.json");
    EXPECT_EQ(label(t, "titleText"), "Level 1") << "the title stays the level's";
    engine::SceneObject& banner = object(t, "sizeBanner");
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(label(t, "sizeBannerTitle"), "6x6");
    EXPECT_EQ(label(t, "sizeBannerText"), "New board size");
    const auto* appear = banner.get<engine::Appear>();
    ASSERT_NE(appear, nullptr);
    EXPECT_GT(appear->hidesAt, appear->startsAt) << "it goes again";

    // Opening the next size's level again (back, and in from the grid) names nothing.
    t.reload();
    EXPECT_FALSE(object(t, "sizeBanner").activeSelf());
}

}  // namespace
}  // namespace table_test
