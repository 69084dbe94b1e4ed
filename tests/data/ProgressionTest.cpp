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
    explicit AllLevels(const std::vector<int>& sizes) {
        for (int n : sizes) {
            std::string fixture = n == 5 ? "5x5_1.json" : "6x6_1.json";
            ordered_json level = n > 6 ? squareOfMonominoes(n)
                                       : ordered_json::parse(support_test::readFile(support_test::fixturesDir() / "data" / fixture));
            for (int k = 1; k <= 150; ++k) {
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
    m.setCurrentLevelType(m.levelTypes.levelTypes[static_cast<size_t>(sizeIndex)]);
    m.currentLevel = m.levelAt(k);
    ASSERT_TRUE(m.readGame(m.currentLevel->fileName));
}

PlixLevels storedList(support_test::FreshGame& game, const std::string& title) {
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
        for (int k = 1; k <= c.unlockedBefore; ++k) m.levels->levels[static_cast<size_t>(k - 1)].unlocked = true;
        const std::string file = m.currentLevel->fileName;
        game.store().setString(file, R"({"userMoves":[{"pieceName":"A","startIndex":0}],"usedHints":[]})");

        m.levelEnded();

        EXPECT_EQ(m.levelTypes.levelTypes[type].solvedCount, c.level);
        const std::string title = m.levelTypes.levelTypes[type].title;
        const PlixLevels stored = storedList(game, title);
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
        if (c.nextSizeList) game.store().setString("6x6_levels", c.nextSizeList);
        Manager& m = Manager::Instance();
        open(m, c.sizeIndex, c.level);
        if (c.solved) m.levelEnded();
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
    PlixLevelType& unknown = m.levelTypes.levelTypes.emplace_back(PlixLevelType{20, 20, "20x20", 150, 0});
    m.setCurrentLevelType(unknown);
    EXPECT_EQ(m.currentLevelType, &unknown);
    EXPECT_TRUE(m.levels->levels.empty());
}
