// Which level comes next, what solving a level unlocks and counts.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/data/Manager.h"
#include "tests/support/TestSupport.h"

using namespace PlixData;
using nlohmann::ordered_json;

namespace {

// An asset folder where every level file of the given sizes exists (all copies
// of one fixture per size, each with the level number of its name), so that
// any level can be opened.
class AllLevels {
public:
    // Writes 150 files per size. Size 5 uses the 5x5 fixture and size 6 the 6x6 one; a larger size
    // gets a built level, and the fixture name worked out for it is not read because the
    // conditional takes the other branch. A size below 5 would get the 6x6 fixture, so pass 5 to
    // 15.
    explicit AllLevels(const std::vector<int>& sizes) {
        for (int n : sizes) {
            std::string fixture = n == 5 ? "5x5_1.json" : "6x6_1.json";
            ordered_json level = n > 6 ? squareOfMonominoes(n)
                                       : ordered_json::parse(support_test::readFile(support_test::fixturesDir() / "data" / fixture));
            for (int k = 1; k <= 150; ++k) {
                // Each copy needs its own number, because readGame refuses a file whose level
                // differs from the number in its name.
                level["level"] = k;
                support_test::writeFile(dir_.path() / "game_data" / (std::to_string(n) + "x" + std::to_string(n) + "_" +
                                                                  std::to_string(k) + ".json"),
                                     level.dump());
            }
        }
    }
    std::filesystem::path root() const { return dir_.path(); }

private:
    // A sound level of any size: every cell a fixed single square but one.
    static ordered_json squareOfMonominoes(int n) {
        Game g;
        g.row = g.column = n;
        // One movable piece at cell 0 and the rest fixed: size 15 gives 1 and 224. That stays
        // within the tray's limit on movable pieces, which a board of movable squares would break.
        for (int i = 0; i < n * n; ++i) {
            Piece p;
            p.startIndex = i;
            char name[16];
            std::snprintf(name, sizeof name, "P%d", i);
            p.name = name;
            (i == 0 ? g.pieces : g.fixedPieces).push_back(p);
        }
        return ordered_json(g);
    }
    support_test::TempDir dir_;
};

// What the level selection screen does for an unlocked level.
void open(Manager& m, int sizeIndex, int k) {
    // The steps depend on each other: choosing the size loads its list, levelAt picks from that
    // list, and readGame takes the picked level's file name.
    m.setCurrentLevelType(m.levelTypes.levelTypes[static_cast<size_t>(sizeIndex)]);
    m.currentLevel = m.levelAt(k);
    // A failed ASSERT leaves this function and not the test that called it, so the test runs on
    // with whatever state the failed open left.
    ASSERT_TRUE(m.readGame(m.currentLevel->fileName));
}

PlixLevels storedList(support_test::FreshGame& game, const std::string& title) {
    // Reads the store and not the manager, so it shows what was saved.
    return ordered_json::parse(game.store().getString(title + "_levels")).get<PlixLevels>();
}

std::vector<int> unlockedLevels(const PlixLevels& list) {
    std::vector<int> out;
    for (const PlixLevel& l : list.levels) {
        if (l.unlocked) out.push_back(l.level);
    }
    return out;
}

}  // namespace

TEST(Progression, SolvingALevelSetsItsSizesCountUnlocksTheNextAndClearsItsProgress) {
    struct Case {
        const char* what;
        std::vector<int> sizes;         // of the level files present
        int sizeIndex;                  // of the size played
        int level;                      // the level solved
        int solvedBefore;               // the size's count before
        int unlockedBefore;             // levels 1 to this unlocked before (0: as seeded)
        std::vector<int> unlockedAfter;  // the size's unlocked levels afterwards, as stored
    };
    const std::vector<int> firstEleven = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const Case cases[] = {
        {"the first level of a size", {5}, 0, 1, 0, 0, {1, 2}},
        {"an earlier level, replayed: the count goes back, nothing locks", {5}, 0, 3, 10, 11, firstEleven},
        {"the last level of a size: nothing left to unlock", {5}, 0, 150, 149, 0, {1}},
        {"the first level of the next size", {6}, 1, 1, 0, 0, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AllLevels assets(c.sizes);
        support_test::FreshGame game(assets.root());
        Manager& m = Manager::Instance();
        const auto type = static_cast<size_t>(c.sizeIndex);
        m.levelTypes.levelTypes[type].solvedCount = c.solvedBefore;
        open(m, c.sizeIndex, c.level);
        // Done after open, since choosing the size loads the stored list and would undo these
        // unlocks. A 0 skips the loop and leaves level 1 open alone.
        for (int k = 1; k <= c.unlockedBefore; ++k) m.levels->levels[static_cast<size_t>(k - 1)].unlocked = true;
        const std::string file = m.currentLevel->fileName;
        // Written straight to the store after the level was opened, so that the record is not
        // already empty when levelEnded is expected to clear it.
        game.store().setString(file, R"({"userMoves":[{"pieceName":"A","startIndex":0}],"usedHints":[]})");

        m.levelEnded();

        // The count becomes the number of the level just solved, not a tally: replaying level 3
        // takes it from 10 to 3, and level 1 from 0 to 1.
        EXPECT_EQ(m.levelTypes.levelTypes[type].solvedCount, c.level);
        const std::string title = m.levelTypes.levelTypes[type].title;
        const PlixLevels stored = storedList(game, title);
        // Solving level 3 would open level 4, already open among the eleven, so the list stays the
        // same. Level 150 has no successor, so just the seeded level 1 is open.
        EXPECT_EQ(unlockedLevels(stored), c.unlockedAfter);
        EXPECT_EQ(unlockedLevels(*m.levels), c.unlockedAfter);
        const auto storedTypes = ordered_json::parse(game.store().getString("LevelTypes")).get<PlixLevelTypes>();
        for (size_t t = 0; t < storedTypes.levelTypes.size(); ++t) {
            EXPECT_EQ(storedTypes.levelTypes[t].solvedCount, t == type ? c.level : 0) << storedTypes.levelTypes[t].title;
        }
        EXPECT_EQ(game.store().getString(file), R"({"userMoves":[],"usedHints":[]})");
        EXPECT_TRUE(m.userGameDetail->userMoves.empty());
    }
}

TEST(Progression, NextLevelWalksAlongASizeThenOnToTheFirstOfTheNext) {
    struct Case {
        const char* what;
        std::vector<int> sizes;
        int fromIndex, fromLevel;
        int toIndex, toLevel;
        const char* toFile;
        int toRow;
    };
    // Index 10 is 15x15, as the sizes start at 5. The last case needs files of both sizes, because
    // nextLevel opens the level it reaches.
    const Case cases[] = {
        {"along a size", {5}, 0, 1, 0, 2, "5x5_2.json", 5},
        {"onto the very last level", {15}, 10, 149, 10, 150, "15x15_150.json", 15},
        {"from the last of a size to the first of the next", {5, 6}, 0, 150, 1, 1, "6x6_1.json", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AllLevels assets(c.sizes);
        support_test::FreshGame game(assets.root());
        Manager& m = Manager::Instance();
        open(m, c.fromIndex, c.fromLevel);
        m.levelEnded();
        ASSERT_TRUE(m.nextLevel());
        // Addresses are compared, here and for the level below: both pointers must lead to the
        // entries inside the manager's own catalogue and list, so that a change made through one
        // is seen in the other.
        EXPECT_EQ(m.currentLevelType, &m.levelTypes.levelTypes[static_cast<size_t>(c.toIndex)]);
        ASSERT_NE(m.currentLevel, nullptr);
        EXPECT_EQ(m.currentLevel->level, c.toLevel);
        EXPECT_EQ(m.currentLevel.get(), &m.levels->levels[static_cast<size_t>(c.toLevel - 1)]);
        EXPECT_EQ(m.currentLevel->fileName, c.toFile);
        EXPECT_EQ(m.fileName, c.toFile);
        ASSERT_NE(m.game, nullptr);
        EXPECT_EQ(m.game->row, c.toRow);
        EXPECT_EQ(game.store().getString(c.toFile), R"({"userMoves":[],"usedHints":[]})");

        // Solving the level reached counts in its own size.
        m.levelEnded();
        EXPECT_EQ(m.levelTypes.levelTypes[static_cast<size_t>(c.toIndex)].solvedCount, c.toLevel);
        // The index toLevel is the level after it, as the list counts from 0: from level 2,
        // levels[2] is level 3. Level 150 would index past the end.
        if (c.toLevel < 150) {
            const std::string title = m.levelTypes.levelTypes[static_cast<size_t>(c.toIndex)].title;
            EXPECT_TRUE(storedList(game, title).levels[static_cast<size_t>(c.toLevel)].unlocked);
        }
    }
}

TEST(Progression, WithoutANextLevelThatOpensTypeLevelAndListStayAsTheyWere) {
    struct Case {
        const char* what;
        std::vector<int> sizes;
        int sizeIndex, level;
        bool solved;              // levelEnded before asking for the next
        const char* nextSizeList;  // stored for 6x6; nullptr: as seeded
    };
    const Case cases[] = {
        {"the very last level", {15}, 10, 150, true, nullptr},
        {"the next size's level files are absent", {5}, 0, 150, false, nullptr},
        {"the next size's stored list is empty", {5, 6}, 0, 150, false, R"({"levels":[]})"},
        {"the next size's first level has no level file name", {5, 6}, 0, 150, false,
         R"({"levels":[{"fileName":"../5x5_1.json","unlocked":true,"level":1}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AllLevels assets(c.sizes);
        support_test::FreshGame game(assets.root());
        // The list is read when a size is chosen or tried, so replacing the stored one after the
        // game has started is enough.
        if (c.nextSizeList) game.store().setString("6x6_levels", c.nextSizeList);
        Manager& m = Manager::Instance();
        open(m, c.sizeIndex, c.level);
        if (c.solved) m.levelEnded();
        // What must still hold when nextLevel gives up. Trying the next size may not leave the
        // type on 6x6 with the level still on 5x5.
        auto* type = m.currentLevelType;
        const auto level = m.currentLevel;
        const std::string file = m.fileName;
        EXPECT_FALSE(m.nextLevel());
        EXPECT_EQ(m.currentLevelType, type);
        EXPECT_EQ(m.currentLevel, level);
        EXPECT_EQ(m.fileName, file);
        ASSERT_EQ(m.levels->levels.size(), 150u);
        EXPECT_EQ(m.levels->levels[0].fileName, type->title + "_1.json");
    }
}

TEST(Progression, TheLevelPlayedLastOutlivesAReloadOfItsList) {
    AllLevels assets({5});
    support_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    open(m, 0, 7);
    // currentLevel points at an entry of the list loaded by open, and choosing the size again
    // loads the list anew. The old entry has to stay readable, or the next lines would use a
    // dangling pointer.
    m.setCurrentLevelType(m.levelTypes.levelTypes[0]);  // back on the selection screen
    ASSERT_NE(m.currentLevel, nullptr);
    EXPECT_EQ(m.currentLevel->level, 7);
}

TEST(Progression, ChoosingASizeLoadsItsStoredListOrAFreshOne) {
    struct Case {
        const char* what;
        const char* storedList;  // nullptr: the seeded list stays
        int unlockedLevels;      // of the list loaded
        bool logged;
    };
    const Case cases[] = {
        {"the stored list", nullptr, 1, false},
        {"a stored list with two unlocked", R"({"levels":[{"fileName":"5x5_1.json","unlocked":true,"level":1},)"
                                            R"({"fileName":"5x5_2.json","unlocked":true,"level":2}]})", 2, false},
        {"an empty text", "", 1, true},
        {"a text that does not parse", "{\"levels\":", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support_test::FreshGame game;
        if (c.storedList) game.store().setString("5x5_levels", c.storedList);
        Manager& m = Manager::Instance();
        // Another size first, so that levels holds a 6x6 list and the 5x5 name checked below
        // cannot be left over.
        m.setCurrentLevelType(m.levelTypes.levelTypes[1]);
        game.log().takeNew();
        m.setCurrentLevelType(m.levelTypes.levelTypes[0]);
        EXPECT_EQ(m.currentLevelType, &m.levelTypes.levelTypes[0]);
        ASSERT_FALSE(m.levels->levels.empty());
        EXPECT_EQ(m.levels->levels[0].fileName, "5x5_1.json");
        int unlocked = 0;
        for (const auto& l : m.levels->levels) unlocked += l.unlocked ? 1 : 0;
        EXPECT_EQ(unlocked, c.unlockedLevels);
        EXPECT_EQ(game.log().takeNew().size(), c.logged ? 1u : 0u);
    }
}

TEST(Progression, ASizeWithoutLevelsDoesNotKeepThePreviousSizesList) {
    support_test::FreshGame game;
    Manager& m = Manager::Instance();
    m.setCurrentLevelType(m.levelTypes.levelTypes[0]);
    // The reference returned is to the entry in the catalogue, which the pointer is compared with
    // below. The store holds no 20x20_levels, and the manager must come out with an empty list,
    // not the 5x5 one.
    PlixLevelType& unknown = m.levelTypes.levelTypes.emplace_back(PlixLevelType{20, 20, "20x20", 150, 0});
    m.setCurrentLevelType(unknown);
    EXPECT_EQ(m.currentLevelType, &unknown);
    EXPECT_TRUE(m.levels->levels.empty());
}

TEST(Progression, AReplayedLevelKeepsTheSizesSolvedLevelsWhileTheCountGoesBackAsBefore) {
    AllLevels assets({5});
    support_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    const PlixLevelType& fives = m.levelTypes.levelTypes[0];
    // Replaying level 2 at the end is the point: the count runs 1, 2, 3, 2 while the solved set
    // grows to three and stays there.
    for (int k : {1, 2, 3, 2}) {
        open(m, 0, k);
        m.levelEnded();
    }
    EXPECT_EQ(fives.solvedCount, 2) << "the catalogue's count is the level solved last";
    EXPECT_EQ(m.solvedLevelCount(fives), 3);
    for (int k : {1, 2, 3}) EXPECT_TRUE(m.levelSolved(fives, k)) << k;
    EXPECT_FALSE(m.levelSolved(fives, 4));
    // Solved levels are stored as runs of first and last, so 1, 2 and 3 become the one pair [1,3].
    EXPECT_EQ(game.store().getString("SolvedLevels"), R"({"5x5":[[1,3]]})");
    EXPECT_EQ(unlockedLevels(storedList(game, "5x5")), (std::vector<int>{1, 2, 3, 4}));

    // Level 150 solved, then level 3 replayed: the size stays finished.
    game.store().setString("SolvedLevels", R"({"5x5":[[1,150]]})");
    // The manager takes the changed record in on restart. m and fives belong to the one before and
    // are not used past here.
    game.reopen();
    Manager& again = Manager::Instance();
    open(again, 0, 3);
    again.levelEnded();
    EXPECT_EQ(again.solvedLevelCount(again.levelTypes.levelTypes[0]), 150);
    EXPECT_TRUE(again.levelSolved(again.levelTypes.levelTypes[0], 150));
}

TEST(Progression, EveryLevelOpenedIsItsSizesLevelPlayedLastAcrossARestart) {
    AllLevels assets({5, 6});
    support_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    EXPECT_EQ(m.lastPlayedLevel(m.levelTypes.levelTypes[0]), 0);
    open(m, 0, 24);
    open(m, 1, 3);
    // Moves from level 3 to 4 of 6x6 with nothing solved. Opening alone is what counts, and the
    // later level replaces the 3.
    ASSERT_TRUE(m.nextLevel());
    EXPECT_EQ(game.store().getString("LastPlayedLevels"), R"({"5x5":24,"6x6":4})");
    game.reopen();
    Manager& again = Manager::Instance();
    EXPECT_EQ(again.lastPlayedLevel(again.levelTypes.levelTypes[0]), 24);
    EXPECT_EQ(again.lastPlayedLevel(again.levelTypes.levelTypes[1]), 4);
    EXPECT_EQ(again.lastPlayedLevel(again.levelTypes.levelTypes[2]), 0);
}

TEST(Progression, ProgressFromBeforeTheSolvedRecordCountsFromTheStoredUnlocks) {
    PlixLevels levels;
    for (int k = 1; k <= 4; ++k) levels.levels.push_back({"5x5_" + std::to_string(k) + ".json", k <= 3, k});
    PlixLevelType type;
    type.count = 4;
    type.solvedCount = 2;
    // A level counts as solved when the one after it is open: 2 and 3 are open, so 1 and 2 were
    // solved.
    EXPECT_EQ(solvedFromUnlocks(levels, type), (LevelSet{1, 2}));
    // Every level open: the last counts only when it was solved last.
    levels.levels[3].unlocked = true;
    // Now 4 is open and brings in 3. Level 4 has no successor, and the solvedCount of 2 is not 4,
    // so it stays out.
    EXPECT_EQ(solvedFromUnlocks(levels, type), (LevelSet{1, 2, 3}));
    type.solvedCount = 4;
    EXPECT_EQ(solvedFromUnlocks(levels, type), (LevelSet{1, 2, 3, 4}));

    // In the game: a size the record does not speak of, its first 24 solved.
    AllLevels assets({5});
    support_test::FreshGame game(assets.root());
    PlixLevels stored = storedList(game, "5x5");
    for (int k = 1; k <= 25; ++k) stored.levels[static_cast<size_t>(k - 1)].unlocked = true;
    game.store().setString("5x5_levels", toJsonText(stored));
    game.reopen();
    EXPECT_EQ(Manager::Instance().solvedLevelCount(Manager::Instance().levelTypes.levelTypes[0]), 24);
}

TEST(Progression, DamagedSizeRecordsAreOneLogLineAndCountAsAbsent) {
    struct Case {
        const char* what;
        const char* solved;
        const char* lastPlayed;
        int solvedCount;  // of 5x5, afterwards
        int last;         // of 5x5
        int last6;        // of 6x6
    };
    // The runs [1,3] and [5,6] hold 3 and 2 levels, which makes 5. In the out-of-range case 151
    // costs 5x5 its entry while 6x6 keeps its 2: one bad size does not spoil the rest of the
    // last-played record.
    const Case cases[] = {
        {"sound", R"({"5x5":[[1,3],[5,6]]})", R"({"5x5":9,"6x6":2})", 5, 9, 2},
        {"not JSON", "{[", "seven", 0, 0, 0},
        {"not objects", "[1,2]", "[9]", 0, 0, 0},
        {"levels out of range", R"({"5x5":[[0,3]]})", R"({"5x5":151,"6x6":2})", 0, 0, 2},
        {"a run backwards, a level not a number", R"({"5x5":[[4,2]]})", R"({"5x5":"9"})", 0, 0, 0},
        {"a run of three", R"({"5x5":[[1,2,3]]})", R"({"5x5":1.5})", 0, 0, 0},
        {"huge numbers", R"({"5x5":[[1,99999999999999999999]]})", R"({"5x5":-1})", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AllLevels assets({5});
        support_test::FreshGame game(assets.root());
        game.store().setString("SolvedLevels", c.solved);
        game.store().setString("LastPlayedLevels", c.lastPlayed);
        // Counted before the restart, so that just the lines from reading the two records remain
        // in the difference.
        const size_t linesBefore = game.log().all().size();
        game.reopen();
        Manager& m = Manager::Instance();
        EXPECT_EQ(m.solvedLevelCount(m.levelTypes.levelTypes[0]), c.solvedCount);
        EXPECT_EQ(m.lastPlayedLevel(m.levelTypes.levelTypes[0]), c.last);
        EXPECT_EQ(m.lastPlayedLevel(m.levelTypes.levelTypes[1]), c.last6);
        const bool sound = std::string(c.what) == "sound";
        EXPECT_EQ(game.log().all().size() - linesBefore, sound ? 0u : 2u) << "one line per damaged record";
    }
}
