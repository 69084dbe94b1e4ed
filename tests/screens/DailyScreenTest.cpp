// The daily puzzle on the screens: the main menu's entry with today's state
// and streak, the day's puzzle played as a level of its own (its title, back
// to the menu, its progress kept with its time, its end panel with the streak
// and Share), the share text, and a game without its daily file.

#include <gtest/gtest.h>

#include "base/CivilDate.h"
#include "game/data/Manager.h"
#include "game/screens/DailyShare.h"
#include "game/screens/GameScene.h"
#include "game/table/PieceCreator.h"
#include "levels/model/DailyFile.h"
#include "tests/screens/ScreenOptions.h"

using PlixData::Manager;
using support_test::GameHarness;

namespace {

// The date has to parse, since the optional is dereferenced. Days are plain numbers, so adding 1
// gives the next day.
int64_t day(const char* iso) { return *base::parseIsoDate(iso); }

const int64_t kMonday = day("2027-01-04");

support_test::HarnessOptions daily(const std::string& platform = "Linux", const std::string& language = "English") {
    support_test::HarnessOptions o;
    o.language = language;
    o.platform = platform;
    o.frame = 0.02f;
    o.today = kMonday;
    return o;
}

void press(GameHarness& s, const char* key, int frames = 1) {
    s.platform().keyPress(key);
    s.frames(frames);
}

// Looked up anew on each call, because the table belongs to the scene and a change of scene
// replaces it. A puzzle has to be on the screen.
game::table::PieceCreator& table(GameHarness& s) { return *s.engine().scene()->findBehaviour<game::table::PieceCreator>(); }

// Carries the piece to its solved cell with the keys.
void placeByKeys(GameHarness& s, const std::string& name) {
    auto& t = table(s);
    // The arrow moves the selection on; 40 presses are the limit, so a name that never comes up
    // ends in the ASSERT below instead of an endless loop.
    for (int i = 0; i < 40 && (!t.keySelection() || t.keySelection()->piece.name != name); ++i) press(s, "ArrowRight");
    ASSERT_EQ(t.keySelection()->piece.name, name);
    press(s, "Enter");
    // Cells are numbered row by row, so dividing by the column count gives the row and the
    // remainder gives the column. On 5 columns, from cell 7 (row 1, column 2) to 13 (row 2, column
    // 3) takes one press down and one right. Of each pair of loops at most one runs.
    const int n = t.level()->column;
    const int goal = t.keySelection()->piece.startIndex;
    const int at = t.heldByKeysAt();
    for (int r = at / n; r < goal / n; ++r) press(s, "ArrowDown");
    for (int r = at / n; r > goal / n; --r) press(s, "ArrowUp");
    for (int c = at % n; c < goal % n; ++c) press(s, "ArrowRight");
    for (int c = at % n; c > goal % n; --c) press(s, "ArrowLeft");
    press(s, "Enter");
}

void solveByKeys(GameHarness& s) {
    auto& t = table(s);
    // The names are copied before the first key goes down, so the loop does not walk the table's
    // list while pieces move. It stops once the game has ended.
    std::vector<std::string> names;
    for (const auto* p : t.movablePieces()) names.push_back(p->piece.name);
    for (const auto& name : names) {
        if (t.gameEnded()) break;
        placeByKeys(s, name);
    }
    ASSERT_TRUE(t.gameEnded());
}

void openDaily(GameHarness& s) {
    s.tap("DailyButton");
    s.runFor(0.3);
    ASSERT_EQ(s.sceneName(), "SampleScene");
}

}  // namespace

TEST(DailyEntry, ShowsTodaysStateAndTheStreakAsItStandsToday) {
    GameHarness s(daily());
    EXPECT_EQ(s.text("DailyText"), "Daily");
    EXPECT_EQ(s.text("DailyStateText"), "New");
    EXPECT_EQ(s.text("DailyStreakText"), "Streak 0");
    // Begun: in progress.
    openDaily(s);
    placeByKeys(s, table(s).movablePieces().front()->piece.name);
    s.tap("backButton");
    s.runFor(0.3);
    ASSERT_EQ(s.sceneName(), "MainMenu");
    EXPECT_EQ(s.text("DailyStateText"), "In progress");
    // Solved.
    openDaily(s);
    solveByKeys(s);
    // Time for the end panel to appear with its close button.
    s.runFor(1.5);
    s.tap("closeButton");
    s.runFor(0.3);
    ASSERT_EQ(s.sceneName(), "MainMenu");
    EXPECT_EQ(s.text("DailyStateText"), "Solved");
    EXPECT_EQ(s.text("DailyStreakText"), "Streak 1");
    // The menu left open into the next day shows that day; a day missed breaks the streak.
    s.engine().device().pinToday(kMonday + 1);
    s.runFor(1.1);
    EXPECT_EQ(s.text("DailyStateText"), "New");
    EXPECT_EQ(s.text("DailyStreakText"), "Streak 1");
    s.engine().device().pinToday(kMonday + 2);
    s.runFor(1.1);
    EXPECT_EQ(s.text("DailyStreakText"), "Streak 0");
    EXPECT_EQ(s.text("DailyStateText"), "New");
}

TEST(DailyPuzzle, PlaysAsALevelOfItsOwnAndLeavesTheCampaignWhereItWas) {
    for (const char* platform : {"Linux", "Android"}) {
        SCOPED_TRACE(platform);
        GameHarness s(daily(platform));
        Manager& m = Manager::Instance();
        // A campaign level is opened first, so there is a current size and level for the daily
        // puzzle to disturb. Both are compared as pointers afterwards.
        ASSERT_TRUE(s.openLevel("5x5_1.json"));
        const auto* size = m.currentLevelType;
        const auto level = m.currentLevel;
        s.engine().loadScene("MainMenu");
        s.frames(1);
        openDaily(s);
        EXPECT_EQ(s.text("titleText"), "Daily 2027-01-04");
        EXPECT_EQ(table(s).level()->row, 8) << "Monday's board";
        EXPECT_FALSE(s.has("nextLevelButton"));
        // Back goes to the menu (the back key too, where there is one).
        if (std::string(platform) == "Android") {
            press(s, "Escape");
        } else {
            s.tap("backButton");
            s.runFor(0.3);
        }
        EXPECT_EQ(s.sceneName(), "MainMenu");
        EXPECT_EQ(m.currentLevelType, size);
        EXPECT_EQ(m.currentLevel, level);
        // The campaign level's record still has no moves, as the daily puzzle keeps its progress
        // under a key of its own.
        EXPECT_EQ(s.store().getString("5x5_1.json", ""), R"({"userMoves":[],"usedHints":[]})");
    }
}

TEST(DailyPuzzle, HalfDoneItIsKeptWithTheTimeSpentOnIt) {
    GameHarness s(daily());
    openDaily(s);
    const std::string first = table(s).movablePieces().front()->piece.name;
    placeByKeys(s, first);
    s.runFor(5);
    s.tap("backButton");
    s.runFor(0.3);
    const auto progress = nlohmann::json::parse(s.store().getString(PlixData::kDailyProgressKey, ""));
    EXPECT_EQ(progress["date"], "2027-01-04");
    // At least 5, because the clock also ran while the piece was being placed.
    EXPECT_GE(progress["seconds"].get<int>(), 5);
    ASSERT_EQ(progress["userMoves"].size(), 1u);
    EXPECT_EQ(progress["userMoves"][0]["pieceName"], first);

    // Another run of the game: the piece is back on its cell and the clock goes on.
    s.restart();
    openDaily(s);
    int placed = 0;
    // A piece counts as placed when it stands on the cell of its solution; the restored one has to
    // be alone in that.
    for (const auto* p : table(s).movablePieces()) placed += p->currentStartIndex == p->piece.startIndex ? 1 : 0;
    EXPECT_EQ(placed, 1);
    s.runFor(1);
    const auto* screen = s.engine().scene()->findBehaviour<game::screens::GameScene>();
    // 5 seconds kept and 1 more played give 6; a clock started over would show about 1.
    EXPECT_GE(screen->playSeconds(), 6);
}

TEST(DailyPuzzle, SolvedItsPanelTellsTheStreakAndSharesAPictureThatHidesTheSolution) {
    GameHarness s(daily());
    // Yesterday solved already: today makes two.
    Manager& m = Manager::Instance();
    // readDaily makes Sunday's puzzle the current one, so dailyEnded records the solve for that
    // day. openDaily then moves on to Monday, and its solve makes the streak 2.
    ASSERT_TRUE(m.readDaily(kMonday - 1));
    m.dailyEnded(200, 0);
    openDaily(s);
    s.tap("useHintButton");
    s.runFor(1);
    solveByKeys(s);
    s.runFor(1.5);
    EXPECT_EQ(s.text("nextLevelText"), "Level Completed");
    EXPECT_EQ(s.text("hintsValue"), "1");
    EXPECT_EQ(s.text("progressCaption"), "Streak");
    EXPECT_EQ(s.text("progressValue"), "2");
    EXPECT_EQ(s.text("longestCaption"), "Longest streak");
    EXPECT_EQ(s.text("longestValue"), "2");
    EXPECT_EQ(s.text("shareButtonText"), "Share");
    // The time depends on how long the keys took, so it is read from the panel and expected again
    // in the shared text.
    const std::string time = s.text("timeValue");

    s.tap("shareButton");
    const auto& requests = s.session().headlessServices().shareSheet.requests;
    ASSERT_EQ(requests.size(), 1u);
    const std::string& text = requests[0].text;
    EXPECT_EQ(text, "Plix · Daily 2027-01-04\nTime " + time + " · Hints used 1 · Streak 2\n" +
                        game::screens::dailyBoardPicture(*m.game));
    EXPECT_EQ(requests[0].copiedNote, "Copied to the clipboard");
    EXPECT_TRUE(s.logHas("Share result: Shared, selected app: "));
    // Recorded once, under its own keys; the hint cost a hint as usual.
    EXPECT_EQ(m.dailyResults().at(kMonday).hints, 1);
    EXPECT_EQ(m.userStatistics.hintCount, 4);
}

TEST(DailyShare, TheTextNamesTheGameTheDayTheTimeTheHintsAndTheStreakAndShowsOnlyThePreFilledCells) {
    // 5 x 5, the last row and a cell of the first fixed.
    const auto line = levels::parseDailyLine("2027-01-04 5 2 AABBBAABBBAABBBAABBBCCCCC 012");
    ASSERT_TRUE(line);
    PlixData::Game g = line->game;
    g.fixedPieces.front().fixedPiece = true;
    // 192.4 seconds are 3 minutes and 12.4 seconds, shown as 3:12; then come 2 hints and a streak
    // of 5.
    game::screens::DailyResultFacts facts{kMonday, 192.4, 2, 5};
    const std::string picture = game::screens::dailyBoardPicture(g);
    const std::string open = "\U0001F7E9", filled = "\u2B1B";
    std::string expected;
    // Four rows of open cells and one of filled ones: the picture tells which cells were given,
    // and the letters of the pieces do not appear.
    for (int r = 0; r < 4; ++r) expected += open + open + open + open + open + "\n";
    expected += filled + filled + filled + filled + filled + "\n";
    EXPECT_EQ(picture, expected);
    EXPECT_EQ(game::screens::dailyShareText(facts, g, "German"),
              "Plix · Tagesrätsel 2027-01-04\nZeit 3:12 · Genutzte Hinweise 2 · Serie 5\n" + expected);
    // rfind with position 0 tests for a prefix, so the rest of the Japanese text is left open.
    EXPECT_EQ(game::screens::dailyShareText(facts, g, "Japanese").rfind("Plix · デイリーパズル 2027-01-04\nタイム 3:12 · ", 0), 0u);
}

TEST(DailyEntry, WithoutItsFileTheEntrySaysTheDayDoesNotOpen) {
    GameHarness s(screens_test::screens());
    s.tap("DailyButton");
    s.runFor(0.3);
    EXPECT_EQ(s.sceneName(), "MainMenu");
    EXPECT_EQ(s.text("ToastText"), "This level could not be opened");
    int lines = 0;
    // The comparison adds 1 for a line that starts with this text. One such line is expected,
    // although the entry was both shown and tapped.
    for (const std::string& line : s.log()) lines += line.rfind("The daily puzzles do not open: daily-puzzles.txt: ", 0) == 0;
    EXPECT_EQ(lines, 1);
}
