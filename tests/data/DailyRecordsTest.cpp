// The daily puzzle's records: the streak's rules as a table, the stored texts
// read defensively, and the manager's daily (its puzzle, its progress under a
// key of its own, its end) leaving the campaign alone.

#include <gtest/gtest.h>

#include "base/CivilDate.h"
#include "game/data/Manager.h"
#include "tests/support/TestSupport.h"

using namespace PlixData;
using support_test::FreshGame;

namespace {

// The parse result is dereferenced unchecked, so pass real calendar dates only. The number counts
// days, which lets the tests below write d + 1 for the day after.
int64_t day(const char* iso) { return *base::parseIsoDate(iso); }

// Runs each row twice: day by day through streakAfterSolving in the order solved, then from the
// finished results through streakOfResults. Both ways have to agree.
TEST(DailyStreak, SurvivesASolvedDayAndBreaksOnAMissedOne) {
    struct Case {
        const char* what;
        std::vector<const char*> solved;  // in the order solved
        const char* today;
        int shown;    // the streak as it stands today
        int longest;
    };
    // A streak still stands on the day after the last solved one and reads 0 from the second day
    // on, while longest stays. In "a day missed starts again", the 5th and 6th make 2, the gap on
    // the 7th makes the 8th start at 1, so 1 is shown and 2 is the longest.
    const Case cases[] = {
        {"nothing solved", {}, "2027-01-10", 0, 0},
        {"today solved", {"2027-01-10"}, "2027-01-10", 1, 1},
        {"yesterday solved, today not yet", {"2027-01-09"}, "2027-01-10", 1, 1},
        {"the day before yesterday: broken", {"2027-01-08"}, "2027-01-10", 0, 1},
        {"three days in a row", {"2027-01-08", "2027-01-09", "2027-01-10"}, "2027-01-10", 3, 3},
        {"three in a row, today still open", {"2027-01-07", "2027-01-08", "2027-01-09"}, "2027-01-10", 3, 3},
        {"a day missed starts again", {"2027-01-05", "2027-01-06", "2027-01-08"}, "2027-01-08", 1, 2},
        {"a missed day breaks a long run", {"2027-01-01", "2027-01-02", "2027-01-03", "2027-01-04"}, "2027-01-06", 0, 4},
        {"the longest is kept past a new run", {"2027-01-01", "2027-01-02", "2027-01-03", "2027-01-05", "2027-01-06"},
         "2027-01-06", 2, 3},
        {"a day solved twice counts once", {"2027-01-09", "2027-01-09", "2027-01-10"}, "2027-01-10", 2, 2},
        {"an earlier day (the clock set back) changes nothing", {"2027-01-09", "2027-01-10", "2027-01-08"}, "2027-01-10", 2, 2},
        {"over a month's end", {"2027-01-31", "2027-02-01"}, "2027-02-01", 2, 2},
        {"over a leap day", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3, 3},
        {"over a year's end", {"2027-12-31", "2028-01-01"}, "2028-01-02", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DailyStreak streak;
        DailyResults results;
        for (const char* d : c.solved) {
            streak = streakAfterSolving(streak, day(d));
            // emplace leaves an existing entry as it is, so a day solved twice stays one result,
            // matching the streak that counts it once. The 60 seconds play no part in the streak.
            results.emplace(day(d), DailyResult{60, 0});
        }
        EXPECT_EQ(streakOn(streak, day(c.today)), c.shown);
        EXPECT_EQ(streak.longest, c.longest);
        // The days solved in date order tell the same (the clock set back aside).
        if (std::string(c.what).find("clock") == std::string::npos) {
            // The row with the clock set back has to be left out: solving the 9th, 10th and then
            // the 8th gives 2, but the same days read in date order are three in a row.
            EXPECT_EQ(streakOfResults(results), streak);
        }
    }
}

TEST(DailyRecordTexts, ReadBackWhatWasWritten) {
    // 3600 * 30 is 108000 seconds, more than a full day, so a long solving time must survive the
    // round trip uncut.
    const DailyResults results = {{day("2027-01-04"), {184, 0}}, {day("2027-01-05"), {3600 * 30, 2}}};
    // The exact text is pinned, field order and spacing included, because records already stored
    // have to stay readable.
    EXPECT_EQ(dailyResultsText(results),
              R"({"2027-01-04":{"seconds":184,"hints":0},"2027-01-05":{"seconds":108000,"hints":2}})");
    // One list collects the complaints of every parse in this test and is checked once at the end,
    // so a value that reads back right but with a complaint still fails.
    std::vector<std::string> problems;
    EXPECT_EQ(parseDailyResults(dailyResultsText(results), problems), results);

    const DailyStreak streak{3, 7, day("2027-01-05")};
    EXPECT_EQ(dailyStreakText(streak), R"({"current":3,"longest":7,"lastSolved":"2027-01-05"})");
    EXPECT_EQ(parseDailyStreak(dailyStreakText(streak), problems), streak);
    // The streak of a player who has solved nothing must come back as a value, not as absent: an
    // empty optional would not equal DailyStreak{}.
    EXPECT_EQ(parseDailyStreak(dailyStreakText(DailyStreak{}), problems), DailyStreak{});

    DailyProgress progress{day("2027-01-05"), 95, {{{"A", 12}}, {{"C", 3}}}};
    EXPECT_EQ(dailyProgressText(progress),
              R"({"date":"2027-01-05","seconds":95,"userMoves":[{"pieceName":"A","startIndex":12}],)"
              R"("usedHints":[{"pieceName":"C","startIndex":3}]})");
    const auto back = parseDailyProgress(dailyProgressText(progress), problems);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->day, progress.day);
    EXPECT_EQ(back->seconds, 95);
    // The moves and hints are compared through their JSON text, which covers both lists at once.
    EXPECT_EQ(toJsonText(back->detail), toJsonText(progress.detail));
    EXPECT_TRUE(problems.empty());
}

TEST(DailyRecordTexts, BadValuesCountAsAbsentWithAReason) {
    struct Case {
        const char* key;
        std::string text;
        bool kept;  // results: how many entries survive stands in `entries`
        int entries;
    };
    // For results, a text that is broken as a whole yields no entries, while a bad entry is
    // dropped and its good neighbours stay: 2027-02-30 goes, 2027-01-04 is kept. Streak and
    // progress are taken whole or not at all, so a current of 3 above a longest of 2 refuses the
    // record. The seconds value 18446744073709551615 is the largest unsigned 64-bit number, too
    // big for a signed one.
    const Case cases[] = {
        {kDailyResultsKey, "", false, 0},
        {kDailyResultsKey, "not json", false, 0},
        {kDailyResultsKey, "[1,2]", false, 0},
        {kDailyResultsKey, std::string(kMostDailyRecordBytes + 1, ' '), false, 0},
        {kDailyResultsKey, "{\"2027-01-04\":{\"seconds\":\"\xff\"}}", false, 0},
        {kDailyResultsKey, R"({"2027-01-04":{"seconds":10,"hints":0},"2027-02-30":{"seconds":1,"hints":0}})", true, 1},
        {kDailyResultsKey, R"({"2027-01-04":{"seconds":-1,"hints":0},"2027-01-05":{"seconds":1,"hints":0}})", true, 1},
        {kDailyResultsKey, R"({"2027-01-04":{"seconds":1,"hints":1001},"2027-01-05":{"seconds":1}})", true, 0},
        {kDailyResultsKey, R"({"2027-01-04":{"seconds":18446744073709551615,"hints":0}})", true, 0},
        {kDailyResultsKey, R"({"2027-01-04":7})", true, 0},
        {kDailyStreakKey, R"({"current":3,"longest":2,"lastSolved":"2027-01-04"})", false, 0},
        {kDailyStreakKey, R"({"current":3,"longest":5})", false, 0},
        {kDailyStreakKey, R"({"current":0,"longest":5,"lastSolved":"2027-01-04"})", false, 0},
        {kDailyStreakKey, R"({"current":1,"longest":5,"lastSolved":"yesterday"})", false, 0},
        {kDailyStreakKey, R"({"current":1.5,"longest":5,"lastSolved":"2027-01-04"})", false, 0},
        {kDailyStreakKey, R"({"current":1,"longest":1000001,"lastSolved":"2027-01-04"})", false, 0},
        {kDailyProgressKey, R"({"seconds":5,"userMoves":[],"usedHints":[]})", false, 0},
        {kDailyProgressKey, R"({"date":"2027-01-04","seconds":604801,"userMoves":[],"usedHints":[]})", false, 0},
        {kDailyProgressKey, R"({"date":"2027-01-04","seconds":5,"userMoves":7,"usedHints":[]})", false, 0},
    };
    for (const Case& c : cases) {
        // The text is cut to 80 characters because one row is longer than kMostDailyRecordBytes.
        SCOPED_TRACE(std::string(c.key) + " " + c.text.substr(0, 80));
        // A fresh list for each row, since the check below counts one complaint per text, not per
        // bad entry: the row with 1001 hints has two bad entries and still gives one.
        std::vector<std::string> problems;
        const std::string key = c.key;
        if (key == kDailyResultsKey) {
            // Results come back as a map even when the text is refused, so the size is compared
            // here and the row's kept flag is not read.
            EXPECT_EQ(static_cast<int>(parseDailyResults(c.text, problems).size()), c.entries);
        } else if (key == kDailyStreakKey) {
            EXPECT_EQ(parseDailyStreak(c.text, problems).has_value(), c.kept);
        } else {
            EXPECT_EQ(parseDailyProgress(c.text, problems).has_value(), c.kept);
        }
        // Only an empty text is absent without a word.
        EXPECT_EQ(problems.size(), c.text.empty() ? 0u : 1u);
    }
}

// --- the manager's daily ----------------------------------------------------

Manager& dailyManager() { return Manager::Instance(); }

TEST(ManagerDaily, ThePuzzleAndItsProgressLiveUnderKeysOfTheirOwn) {
    FreshGame game;
    Manager& m = dailyManager();
    const int64_t d = day("2027-01-04");
    // Taken before the daily is touched, to be compared at the end of the test.
    const std::string campaign = game.store().getString("LevelTypes");
    EXPECT_EQ(m.dailyState(d), Manager::DailyState::New);
    ASSERT_TRUE(m.readDaily(d));
    ASSERT_TRUE(m.game);
    // 2027-01-04 is a Monday, and the board's size goes with the weekday, so another date here may
    // need another number of rows.
    EXPECT_EQ(m.game->row, 8) << "Monday's board";
    EXPECT_EQ(m.dailyDay, d);
    EXPECT_EQ(m.fileName, "daily 2027-01-04");
    EXPECT_EQ(m.dailyState(d), Manager::DailyState::New) << "opening alone is not progress";
    EXPECT_EQ(game.store().getString(kDailyProgressKey), "");

    // A drop, as the table saves it.
    m.userGameDetail->userMoves.push_back({"A", m.game->pieces[0].startIndex});
    // Set before the save, which stores the seconds together with the moves; the 42 is looked for
    // again after the reopening.
    m.dailySeconds = 42;
    m.saveUserGameDetail();
    EXPECT_EQ(m.dailyState(d), Manager::DailyState::InProgress);
    // The progress record carries its date, so it counts for that day alone.
    EXPECT_EQ(m.dailyState(d + 1), Manager::DailyState::New);
    EXPECT_FALSE(game.store().contains("daily 2027-01-04"));

    // A second run finds it half done and puts it back.
    game.reopen();
    // Asked before readDaily, so the answer has to come from the stored record and not from an
    // open puzzle.
    EXPECT_EQ(dailyManager().dailyState(d), Manager::DailyState::InProgress);
    ASSERT_TRUE(dailyManager().readDaily(d));
    EXPECT_EQ(dailyManager().dailySeconds, 42);
    ASSERT_EQ(dailyManager().userGameDetail->userMoves.size(), 1u);
    // The next day's puzzle starts afresh, and a campaign level clears the daily.
    ASSERT_TRUE(dailyManager().readDaily(d + 1));
    // The move and the 42 seconds saved for the day before must not carry over.
    EXPECT_TRUE(dailyManager().userGameDetail->userMoves.empty());
    EXPECT_EQ(dailyManager().dailySeconds, 0);
    ASSERT_TRUE(dailyManager().readGame("5x5_1.json"));
    EXPECT_EQ(dailyManager().dailyDay, std::nullopt);
    EXPECT_EQ(game.store().getString("LevelTypes"), campaign);
}

TEST(ManagerDaily, TheEndRecordsTheDayAndTheStreakAndLeavesTheCampaignAlone) {
    FreshGame game;
    const int64_t d = day("2027-01-04");
    const std::vector<std::string> campaignKeys = {"LevelTypes", "5x5_levels", "SolvedLevels", "LastPlayedLevels",
                                                   "UserStatistics"};
    std::vector<std::string> before;
    for (const auto& k : campaignKeys) before.push_back(game.store().getString(k));
    // The earlier day goes first, because a day before the last solved one would not lengthen the
    // streak. Solving d - 1 and then d makes it 2.
    for (int64_t solved : {d - 1, d}) {
        ASSERT_TRUE(dailyManager().readDaily(solved));
        // Differs from the 184 passed to dailyEnded, so the checks below show that the result
        // takes the argument and that the running seconds go back to 0.
        dailyManager().dailySeconds = 30;
        dailyManager().dailyEnded(184, 1);
    }
    EXPECT_EQ(dailyManager().dailyState(d), Manager::DailyState::Solved);
    EXPECT_EQ(dailyManager().dailyResults().at(d), (DailyResult{184, 1}));
    EXPECT_EQ(streakOn(dailyManager().dailyStreak(), d), 2);
    EXPECT_EQ(game.store().getString(kDailyStreakKey), R"({"current":2,"longest":2,"lastSolved":"2027-01-04"})");
    // The end empties the progress but keeps its date. The day still reads as Solved above, so a
    // result outweighs a progress record of the same day.
    EXPECT_EQ(game.store().getString(kDailyProgressKey),
              R"({"date":"2027-01-04","seconds":0,"userMoves":[],"usedHints":[]})");
    // Solved again: the first result stands.
    ASSERT_TRUE(dailyManager().readDaily(d));
    // Quicker and without a hint, yet it must not replace the 184 seconds and 1 hint already
    // recorded.
    dailyManager().dailyEnded(20, 0);
    EXPECT_EQ(dailyManager().dailyResults().at(d), (DailyResult{184, 1}));
    for (size_t i = 0; i < campaignKeys.size(); ++i) EXPECT_EQ(game.store().getString(campaignKeys[i]), before[i]) << campaignKeys[i];

    game.reopen();
    EXPECT_EQ(dailyManager().dailyResults().size(), 2u);
    // With the last solved day at d, the streak of 2 still stands on d + 1 and is gone on d + 2.
    EXPECT_EQ(streakOn(dailyManager().dailyStreak(), d + 1), 2);
    EXPECT_EQ(streakOn(dailyManager().dailyStreak(), d + 2), 0);
}

TEST(ManagerDaily, BadRecordsAreOneLineEachAndTheStreakComesFromTheDays) {
    FreshGame game;
    // Two good days in a row and one bad key: the good ones must survive and are what the streak
    // is rebuilt from.
    game.store().setString(kDailyResultsKey, R"({"2027-01-03":{"seconds":60,"hints":0},"2027-01-04":{"seconds":60,"hints":0},"bad":1})");
    // Refused on two counts: current is above longest, and lastSolved is missing.
    game.store().setString(kDailyStreakKey, R"({"current":99,"longest":1})");
    game.store().setString(kDailyProgressKey, "{");
    // Empties the log first, so that the three lines counted below come from the reopening alone.
    game.log().takeNew();
    game.reopen();
    const auto lines = game.log().takeNew();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("DailyResults"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("DailyStreak"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("DailyProgress"), std::string::npos) << lines[2];
    EXPECT_EQ(dailyManager().dailyResults().size(), 2u);
    // Neither number of the refused record is used: the 3rd and 4th give a current and longest of
    // 2, last solved on the 4th.
    EXPECT_EQ(dailyManager().dailyStreak(), (DailyStreak{2, 2, day("2027-01-04")}));
    EXPECT_EQ(dailyManager().dailyState(day("2027-01-05")), Manager::DailyState::New);
}

TEST(ManagerDaily, NoDailyFileOrABadOneIsOneLineAndNoPuzzle) {
    // The empty text stands for no file at all. In the other, the second line is broken, and that
    // refuses the whole file, even for the date on its first line.
    for (const char* text : {"", "2027-01-04 5 2 AABBBAACCCDDCCCDDEEEDDEEE 01234\n2027-01-04 5 2 x 0\n"}) {
        // Declared before the game so that it is destroyed after it, and made anew for each text
        // so that no file is left over from the last round.
        support_test::TempDir assets;
        std::filesystem::create_directories(assets.path() / "game_data");
        if (*text) support_test::writeFile(assets.path() / levels::kDailyFileName, text);
        FreshGame game(assets.path());
        game.log().takeNew();
        EXPECT_FALSE(dailyManager().readDaily(day("2027-01-04")));
        EXPECT_FALSE(dailyManager().readDaily(day("2027-01-05")));
        const auto lines = game.log().takeNew();
        // Two failed reads, one line: the failure is logged once, not at every attempt.
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find("The daily puzzles do not open: daily-puzzles.txt: "), std::string::npos) << lines[0];
        // A refused daily must leave neither a puzzle nor a day behind.
        EXPECT_EQ(dailyManager().game, nullptr);
        EXPECT_EQ(dailyManager().dailyDay, std::nullopt);
    }
}

}  // namespace
