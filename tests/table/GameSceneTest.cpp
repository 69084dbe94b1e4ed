// The game screen: its start, its buttons before and after the level's end,
// the next level, leaving, and the platform back key.

#include <gtest/gtest.h>

#include "tests/table/Table.h"

namespace table_test {
namespace {

// Also on hidden objects, which find() does not see.
std::string labelOf(Table& t, const char* name) {
    // The walk goes over the scene's whole object list. An object that bears the name but has no
    // Label does not end the search, so the first one with a Label gives the text.
    for (engine::SceneObject* o : t.engine().scene()->objects()) {
        if (o->name() == name) {
            if (auto* l = o->get<engine::Label>()) return l->text();
        }
    }
    // This marks the test as failed without stopping it. The empty text goes back to the caller,
    // whose own comparison still runs.
    ADD_FAILURE() << "no label " << name;
    return {};
}

// A player's tap on the middle of the named control, through the screen.
void tapOn(Table& t, const char* name) {
    engine::SceneObject* o = t.engine().scene()->find(name);
    // A failed ASSERT leaves only this helper. The calling test goes on without the tap having
    // happened.
    ASSERT_NE(o, nullptr) << name;
    const engine::Rect r = o->get<engine::UiRect>()->canvasRect();
    // The rectangle is in canvas units and the press wants screen ones, so the middle is converted
    // first. For x 100 and width 40 the canvas point has x 120.
    t.press(t.engine().screen().canvasToScreen({r.x + r.width / 2, r.y + r.height / 2}));
    t.release();
}

// Puts each piece on its solved start cell by a real drop. The 250 ms after each drop outlast the
// 200 ms double tap window; without them the press on the next piece would count as a second tap
// and send that piece home.
void solve(Table& t) {
    for (const PieceGameObject* p : t.creator().piecesInLevelOrder()) {
        t.dropOnCell(p->piece.name, p->piece.startIndex);
        t.waitMs(250);
    }
}

TEST(GameScreen, StartShowsTheTitleTheCounterAndTheTextsAndHidesThePanel) {
    Table t;
    ASSERT_TRUE(t.open("6x6_1.json"));
    EXPECT_EQ(labelOf(t, "titleText"), "Level 1");
    EXPECT_EQ(labelOf(t, "hintCounText"), "5");
    EXPECT_FALSE(t.engine().scene()->find("endGamePanel") != nullptr) << "hidden panels are not found";
    EXPECT_FALSE(t.screen().ended());
    const auto& s = t.manager().plixStrings;
    EXPECT_EQ(labelOf(t, "nextLevelText"), s.level_complated);
    EXPECT_EQ(labelOf(t, "getHintButtonText"), s.get_free_hint);
    EXPECT_EQ(labelOf(t, "nextLevelButtonText"), s.next_level);
}

TEST(GameScreen, TheTitleIsTheLevelWordABlankAndTheLevelNumber) {
    struct Case {
        const char* language;
        int level;
    };
    for (const Case& c : {Case{"English", 7}, Case{"English", 12}, Case{"German", 150}}) {
        SCOPED_TRACE(c.level);
        Table t;
        t.manager().plixStrings = PlixData::PlixStrings(c.language);
        ASSERT_TRUE(t.open("5x5_1.json"));
        // The level is swapped after opening, so the title changes only with the reload below. For
        // level 12 it must be the language's level word, a blank and 12.
        t.manager().currentLevel = t.manager().levelAt(c.level);
        t.reload();
        EXPECT_EQ(labelOf(t, "titleText"), PlixData::PlixStrings(c.language).level + " " + std::to_string(c.level));
    }
}

TEST(GameScreen, TextsComeInTheDevicesLanguage) {
    Table t;
    t.manager().plixStrings = PlixData::PlixStrings("Turkish");
    ASSERT_TRUE(t.open("5x5_1.json"));
    const PlixData::PlixStrings turkish("Turkish");
    EXPECT_EQ(labelOf(t, "titleText"), turkish.level + " 1");
    EXPECT_EQ(labelOf(t, "nextLevelButtonText"), turkish.next_level);
    // Without this the checks above would also pass if Turkish merely gave the English texts.
    EXPECT_NE(turkish.next_level, PlixData::PlixStrings("English").next_level);
}

TEST(GameScreen, AfterTheEndHintResetAndUndoDoNothing) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    solve(t);
    ASSERT_TRUE(t.screen().ended());
    const int hints = t.manager().userStatistics.hintCount;
    // Reading the sounds also empties the list, so those from solving do not count below.
    t.sounds();
    for (const char* b : {"useHintButton", "resetButton", "stepBackButton"}) t.click(b);
    EXPECT_EQ(t.manager().userStatistics.hintCount, hints);
    EXPECT_TRUE(t.sounds().empty());
    // A's solved cell is 0. A reset or an undo that still worked could have sent it home, which
    // shows as -1.
    EXPECT_EQ(t.piece("A").currentStartIndex, 0);
}

TEST(GameScreen, NextLevelLoadsThePuzzleAgainAfterTheWait) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    solve(t);
    // A marker of the solved level's scene: a new scene may take the old one's
    // address, but not its objects.
    t.engine().scene()->create("solvedSceneMarker");
    t.click("nextLevelButton");
    // The manager moves on to the next file at the press itself; only the scene load waits.
    EXPECT_EQ(t.manager().fileName, "5x5_2.json");
    // Nine frames of 0.02 s stop just short of the 0.2 s wait, and the two further frames below
    // bring the total to 0.22 s.
    t.platform().runFor(0.18, 0.02f);
    EXPECT_TRUE(t.engine().scene()->find("solvedSceneMarker")) << "the load waits 0.2 s";
    t.platform().runFor(0.04, 0.02f);
    EXPECT_FALSE(t.engine().scene()->find("solvedSceneMarker"));
    EXPECT_EQ(labelOf(t, "titleText"), "Level 2");
    EXPECT_EQ(t.creator().piecesInLevelOrder().size(), 1u);
}

TEST(GameScreen, ASecondQuickNextLevelPressDoesNotSkipALevel) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    solve(t);
    t.click("nextLevelButton");
    t.click("nextLevelButton");  // before the 0.2 s wait is over
    t.platform().runFor(0.3, 0.02f);
    // Had the second press counted too, the manager would stand on level 3 by now.
    EXPECT_EQ(t.manager().fileName, "5x5_2.json");
    EXPECT_EQ(t.manager().currentLevel->level, 2);
    EXPECT_EQ(labelOf(t, "titleText"), "Level 2");
}

TEST(GameScreen, NextLevelOnTheVeryLastLevelDoesNothing) {
    Table t;
    ASSERT_TRUE(t.open("15x15_1.json"));
    // Taken by reference, so that the pointer set below points into the manager's own list and not
    // into a copy.
    auto& types = t.manager().levelTypes.levelTypes;
    t.manager().currentLevelType = &types.back();
    t.manager().currentLevel = t.manager().levelAt(150);
    for (engine::SceneObject* o : t.engine().scene()->objects()) {
        if (o->name() == "endGamePanel") o->setActive(true);  // as after solving it
    }
    t.click("nextLevelButton");
    engine::Scene* before = t.engine().scene();
    // Half a second is well past the 0.2 s wait, so a load that had been started would have
    // happened by now.
    t.platform().runFor(0.5, 0.02f);
    EXPECT_EQ(t.engine().scene(), before);
    EXPECT_EQ(t.manager().fileName, "15x15_1.json");
}

TEST(GameScreen, BackAndCloseLeaveForTheLevelSelectionAfterTheWait) {
    for (const char* button : {"backButton", "closeButton"}) {
        Table t;
        ASSERT_TRUE(t.open("5x5_1.json"));
        // The std::string makes this compare the text; two char pointers would compare addresses.
        if (std::string(button) == "closeButton") solve(t);
        t.click(button);
        t.platform().runFor(0.18, 0.02f);
        EXPECT_EQ(t.engine().scene()->name(), "SampleScene") << button;
        t.platform().runFor(0.04, 0.02f);
        EXPECT_EQ(t.engine().scene()->name(), "GLevelSelect") << button;
    }
}

TEST(GameScreen, AfterTheEndBackAndCloseStillLeaveAndNextLevelActsUnsolvedToo) {
    // Pressed as a player presses them: nothing on the end panel may cover them.
    struct Case {
        const char* button;
        bool solved;
        const char* scene;
    };
    // The unsolved case ends in a scene of the same name it began in, so the name alone could not
    // show that a load took place. The marker does.
    for (const Case& c : {Case{"backButton", true, "GLevelSelect"}, Case{"closeButton", true, "GLevelSelect"},
                          Case{"nextLevelButton", false, "SampleScene"}}) {
        SCOPED_TRACE(std::string(c.button) + (c.solved ? " solved" : " unsolved"));
        Table t;
        ASSERT_TRUE(t.open("5x5_1.json"));
        engine::Scene* first = t.engine().scene();
        first->create("firstSceneMarker");  // a new scene may take the old one's address, not its objects
        if (c.solved) {
            solve(t);
            ASSERT_TRUE(t.screen().ended());
            t.platform().runFor(0.7, 0.02f);  // the panel comes in after the wave
        } else {
            // The level is unsolved, so the panel is shown by hand; tapOn looks its control up
            // with find(), which passes over hidden objects.
            for (engine::SceneObject* o : first->objects()) {
                if (o->name() == "endGamePanel") o->setActive(true);
            }
        }
        tapOn(t, c.button);
        // The tap runs frames of its own, which may use up part of the wait. So this run is
        // shorter than 0.18 s, and the 0.06 s after it bring the total past 0.2 s.
        t.platform().runFor(0.15, 0.02f);
        EXPECT_TRUE(t.engine().scene()->find("firstSceneMarker")) << "the load waits 0.2 s";
        t.platform().runFor(0.06, 0.02f);
        EXPECT_FALSE(t.engine().scene()->find("firstSceneMarker"));
        EXPECT_EQ(t.engine().scene()->name(), c.scene);
    }
}

TEST(GameScreen, TheBackKeyLeavesAtOnceOnAndroidOnly) {
    struct Case {
        const char* platform;
        const char* after;
    };
    for (const Case& c : {Case{"Linux", "SampleScene"}, Case{"Android", "GLevelSelect"}}) {
        Table t;
        ASSERT_TRUE(t.open("5x5_1.json"));
        // A placed piece gives the level some stored progress, so that the comparison at the end
        // has something to lose.
        t.dropOnCell("A", 0);
        const std::string progress = t.stored("5x5_1.json");
        const auto level = t.manager().currentLevel;
        t.engine().device().platform = c.platform;
        t.platform().key("Escape", true);
        // A single frame of 0.02 s is enough here, far less than the 0.2 s the buttons wait.
        t.frames(1, 0.02f);
        EXPECT_EQ(t.engine().scene()->name(), c.after) << c.platform;
        // Left as it stands: the current level kept, nothing stored.
        EXPECT_EQ(t.manager().currentLevel, level);
        EXPECT_EQ(t.manager().fileName, "5x5_1.json");
        EXPECT_EQ(t.stored("5x5_1.json"), progress);
    }
}

}  // namespace
}  // namespace table_test
