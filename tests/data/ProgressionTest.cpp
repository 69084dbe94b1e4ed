// Which level comes next, what solving a level unlocks and counts.

#include <gtest/gtest.h>

#include <cstdio>

#include "game/data/Manager.h"
#include "tests/support/TestSupport.h"

using namespace PlixData;
using nlohmann::ordered_json;

namespace {

// An asset folder where every level file of the given sizes exists (all copies
// of one fixture per size), so that any level can be opened.
class AllLevels {
public:
    explicit AllLevels(std::initializer_list<int> sizes) {
        for (int n : sizes) {
            std::string fixture = n == 5 ? "5x5_1.json" : "6x6_1.json";
            std::string text = plix_test::readFile(plix_test::fixturesDir() / "data" / fixture);
            if (n > 6) text = squareOfMonominoes(n);
            for (int k = 1; k <= 150; ++k) {
                plix_test::writeFile(dir_.path() / "game_data" / (std::to_string(n) + "x" + std::to_string(n) + "_" +
                                                                  std::to_string(k) + ".json"),
                                     text);
            }
        }
    }
    std::filesystem::path root() const { return dir_.path(); }

private:
    // A sound level of any size: every cell a fixed single square but one.
    static std::string squareOfMonominoes(int n) {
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
        return ordered_json(g).dump();
    }
    plix_test::TempDir dir_;
};

// What the level selection screen does for an unlocked level.
void open(Manager& m, int sizeIndex, int k) {
    m.setCurrentLevelType(m.levelTypes.levelTypes[static_cast<size_t>(sizeIndex)]);
    m.currentLevel = m.levelAt(k);
    ASSERT_TRUE(m.readGame(m.currentLevel->fileName));
}

PlixLevels storedList(plix_test::FreshGame& game, const std::string& title) {
    return ordered_json::parse(game.store().getString(title + "_levels")).get<PlixLevels>();
}

}  // namespace

TEST(Progression, SolvingLevelOneUnlocksLevelTwoAndStoresIt) {
    AllLevels assets{5};
    plix_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    open(m, 0, 1);
    game.store().setString("5x5_1.json", R"({"userMoves":[{"pieceName":"A","startIndex":0}],"usedHints":[]})");
    m.levelEnded();
    EXPECT_TRUE(m.levels->levels[1].unlocked);
    EXPECT_EQ(m.levelTypes.levelTypes[0].solvedCount, 1);
    EXPECT_TRUE(storedList(game, "5x5").levels[1].unlocked);
    auto stored = ordered_json::parse(game.store().getString("LevelTypes")).get<PlixLevelTypes>();
    EXPECT_EQ(stored.levelTypes[0].solvedCount, 1);
    EXPECT_EQ(game.store().getString("5x5_1.json"), R"({"userMoves":[],"usedHints":[]})");
    EXPECT_TRUE(m.userGameDetail->userMoves.empty());
}

TEST(Progression, ReplayingAnEarlierLevelSetsTheCountBackAndLocksNothing) {
    AllLevels assets{5};
    plix_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    m.levelTypes.levelTypes[0].solvedCount = 10;
    open(m, 0, 3);
    for (int k = 1; k <= 11; ++k) m.levels->levels[static_cast<size_t>(k - 1)].unlocked = true;
    m.levelEnded();
    EXPECT_EQ(m.levelTypes.levelTypes[0].solvedCount, 3);
    auto list = storedList(game, "5x5");
    for (int k = 1; k <= 11; ++k) EXPECT_TRUE(list.levels[static_cast<size_t>(k - 1)].unlocked) << k;
    EXPECT_FALSE(list.levels[11].unlocked);
}

TEST(Progression, NextLevelWalksAlongASize) {
    AllLevels assets{5};
    plix_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    open(m, 0, 1);
    m.levelEnded();
    ASSERT_TRUE(m.nextLevel());
    EXPECT_EQ(m.currentLevel->level, 2);
    EXPECT_EQ(m.currentLevel.get(), &m.levels->levels[1]);
    EXPECT_EQ(m.fileName, "5x5_2.json");
    EXPECT_EQ(game.store().getString("5x5_2.json"), R"({"userMoves":[],"usedHints":[]})");
}

TEST(Progression, AfterTheLastLevelOfASizeComesTheFirstOfTheNext) {
    AllLevels assets{5, 6};
    plix_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    open(m, 0, 150);
    m.levelEnded();
    EXPECT_EQ(m.levelTypes.levelTypes[0].solvedCount, 150);
    // After the last level of a size there is nothing to unlock.
    const auto fiveList = storedList(game, "5x5");
    for (int k = 2; k <= 150; ++k) EXPECT_FALSE(fiveList.levels[static_cast<size_t>(k - 1)].unlocked) << k;
    ASSERT_TRUE(m.nextLevel());
    EXPECT_EQ(m.currentLevelType, &m.levelTypes.levelTypes[1]);
    EXPECT_EQ(m.currentLevel->fileName, "6x6_1.json");
    EXPECT_EQ(m.fileName, "6x6_1.json");
    EXPECT_EQ(m.game->row, 6);
    m.levelEnded();
    EXPECT_TRUE(storedList(game, "6x6").levels[1].unlocked);
    EXPECT_EQ(m.levelTypes.levelTypes[1].solvedCount, 1);
}

TEST(Progression, TheVeryLastLevelHasNoNext) {
    AllLevels assets{15};
    plix_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    open(m, 10, 150);
    m.levelEnded();
    auto* type = m.currentLevelType;
    auto level = m.currentLevel;
    EXPECT_FALSE(m.nextLevel());
    EXPECT_EQ(m.currentLevelType, type);
    EXPECT_EQ(m.currentLevel, level);
    EXPECT_EQ(m.fileName, "15x15_150.json");
}

TEST(Progression, ANextLevelThatDoesNotOpenChangesNothing) {
    AllLevels assets{5};
    plix_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    open(m, 0, 150);  // 6x6 files are absent
    auto level = m.currentLevel;
    EXPECT_FALSE(m.nextLevel());
    EXPECT_EQ(m.currentLevelType, &m.levelTypes.levelTypes[0]);
    EXPECT_EQ(m.currentLevel, level);
    EXPECT_EQ(m.levels->levels.size(), 150u);
    EXPECT_EQ(m.levels->levels[0].fileName, "5x5_1.json");
}

TEST(Progression, TheLevelPlayedLastOutlivesAReloadOfItsList) {
    AllLevels assets{5};
    plix_test::FreshGame game(assets.root());
    Manager& m = Manager::Instance();
    open(m, 0, 7);
    m.setCurrentLevelType(m.levelTypes.levelTypes[0]);  // back on the selection screen
    ASSERT_NE(m.currentLevel, nullptr);
    EXPECT_EQ(m.currentLevel->level, 7);
}

TEST(Progression, ANextSizeWithoutAnOpenableFirstLevelLeavesTypeAndLevelAsTheyWere) {
    struct Case {
        const char* what;
        const char* storedSixList;
    };
    const Case cases[] = {
        {"an empty list", R"({"levels":[]})"},
        {"a first level whose name is no level file name", R"({"levels":[{"fileName":"../5x5_1.json","unlocked":true,"level":1}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AllLevels assets{5, 6};
        plix_test::FreshGame game(assets.root());
        game.store().setString("6x6_levels", c.storedSixList);
        Manager& m = Manager::Instance();
        open(m, 0, 150);
        auto level = m.currentLevel;
        EXPECT_FALSE(m.nextLevel());
        EXPECT_EQ(m.currentLevelType, &m.levelTypes.levelTypes[0]);
        EXPECT_EQ(m.currentLevel, level);
        ASSERT_EQ(m.levels->levels.size(), 150u);
        EXPECT_EQ(m.levels->levels[0].fileName, "5x5_1.json");
    }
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
        plix_test::FreshGame game;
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
    plix_test::FreshGame game;
    Manager& m = Manager::Instance();
    m.setCurrentLevelType(m.levelTypes.levelTypes[0]);
    PlixLevelType& unknown = m.levelTypes.levelTypes.emplace_back(PlixLevelType{20, 20, "20x20", 150, 0});
    m.setCurrentLevelType(unknown);
    EXPECT_EQ(m.currentLevelType, &unknown);
    EXPECT_TRUE(m.levels->levels.empty());
}
