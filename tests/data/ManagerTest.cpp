// The manager: first-run seeding, the second run, reading levels and stored
// records, and what it does with bad ones.

#include <gtest/gtest.h>

#include "game/data/Manager.h"
#include "tests/support/TestSupport.h"

using namespace PlixData;
using support_test::FreshGame;
using support_test::TempDir;
using nlohmann::ordered_json;

namespace {

// An asset folder whose game_data/ holds the given names, each a copy of a fixture.
class FixtureAssets {
public:
    // The name and the content are independent, so a sound level can be stored under a name that
    // does not suit it, as the stray names further down are.
    void add(const std::string& name, const std::string& fixture) {
        support_test::writeFile(dir_.path() / "game_data" / name,
                             support_test::readFile(support_test::fixturesDir() / "data" / fixture));
    }
    void addText(const std::string& name, const std::string& text) {
        support_test::writeFile(dir_.path() / "game_data" / name, text);
    }
    // The folder above game_data, which is what FreshGame takes. Tests declare the assets before
    // the game so that the folder's owner is destroyed last.
    std::filesystem::path root() const { return dir_.path(); }

private:
    TempDir dir_;
};

// Asks for the instance on each call. After game.reopen() the tests fetch it again and use no
// reference taken before.
Manager& manager() { return Manager::Instance(); }

// The text of the 5x5 fixture level after `change` has edited its JSON.
template <typename Change>
std::string edited(Change change) {
    // ordered_json keeps the keys in file order, so apart from whitespace the text differs from
    // the fixture by the edit alone. Each call parses afresh, and the edits of one case cannot
    // reach another.
    auto j = ordered_json::parse(support_test::readFile(support_test::fixturesDir() / "data" / "5x5_1.json"));
    change(j);
    return j.dump();
}

}  // namespace

TEST(ManagerSeeding, FirstRunSeedsTheWholeCatalogue) {
    FreshGame game;
    Manager& m = manager();
    auto& store = game.store();
    EXPECT_EQ(store.getInt("GameDataCreated", 0), 1);
    EXPECT_EQ(m.userStatistics.hintCount, 5);
    EXPECT_EQ(m.userSettings.sound, 1);
    EXPECT_EQ(store.getString("UserStatistics"), R"({"hintCount":5})");
    EXPECT_EQ(store.getString("UserSettings"), R"({"sound":1})");

    ASSERT_EQ(m.levelTypes.levelTypes.size(), 11u);
    for (int n = 5; n <= 15; ++n) {
        const PlixLevelType& t = m.levelTypes.levelTypes[static_cast<size_t>(n - 5)];
        std::string title = std::to_string(n) + "x" + std::to_string(n);
        EXPECT_EQ(t.title, title);
        EXPECT_EQ(t.rowCount, n);
        EXPECT_EQ(t.columnCount, n);
        EXPECT_EQ(t.count, 150);
        EXPECT_EQ(t.solvedCount, 0);

        auto list = ordered_json::parse(store.getString(title + "_levels")).get<PlixLevels>();
        ASSERT_EQ(list.levels.size(), 150u);
        for (int k = 1; k <= 150; ++k) {
            const PlixLevel& l = list.levels[static_cast<size_t>(k - 1)];
            EXPECT_EQ(l.level, k);
            EXPECT_EQ(l.fileName, title + "_" + std::to_string(k) + ".json");
            // Just the first level of each size starts open; levels 2 to 150 wait for the one
            // before them to be solved.
            EXPECT_EQ(l.unlocked, k == 1);
        }
    }
    // Nothing is current yet, and no level list is held before a size is chosen.
    EXPECT_EQ(m.currentLevelType, nullptr);
    EXPECT_EQ(m.currentLevel, nullptr);
    EXPECT_EQ(m.game, nullptr);
    EXPECT_TRUE(m.levels->levels.empty());
    EXPECT_EQ(m.fileName, "");
    EXPECT_EQ(m.pieceSelectScale.x, 1);
    EXPECT_EQ(m.boardUnitColor1.r, 34.0f / 255.0f);
    EXPECT_EQ(m.boardUnitColor2.g, 221.0f / 255.0f);
}

TEST(ManagerSeeding, SecondRunSeedsNothingAndBringsBackWhatWasStored) {
    FreshGame game;
    {
        Manager& m = manager();
        m.userStatistics.hintCount = 2;
        m.saveUserStatistics();
        m.userSettings.sound = 0;
        m.saveUserSettings();
        // The order matters: choosing the size loads its list, levelAt picks from that list, and
        // levelEnded works on the current level. The file name is set by hand because readGame,
        // which would set it, is not called here.
        m.setCurrentLevelType(m.levelTypes.levelTypes[0]);
        m.currentLevel = m.levelAt(1);
        m.fileName = "5x5_1.json";
        m.levelEnded();
    }
    game.reopen();
    Manager& m = manager();
    EXPECT_EQ(m.userStatistics.hintCount, 2);
    EXPECT_EQ(m.userSettings.sound, 0);
    EXPECT_EQ(m.levelTypes.levelTypes[0].solvedCount, 1);
    m.setCurrentLevelType(m.levelTypes.levelTypes[0]);
    // Index 1 is level 2, opened by solving level 1; level 3 at index 2 must still be locked.
    EXPECT_TRUE(m.levels->levels[1].unlocked);
    EXPECT_FALSE(m.levels->levels[2].unlocked);
}

TEST(ManagerSeeding, EmptyStoredStatisticsLeaveTheConstructionValue) {
    FreshGame game;
    // The mark from the first run is still in the store, so reopening reads this empty text and
    // does not seed again. The count ends at 0, the value before seeding, and not at 5.
    game.store().setString("UserStatistics", "");
    game.reopen();
    EXPECT_EQ(manager().userStatistics.hintCount, 0);
}

TEST(ManagerSeeding, UnreadableStoredRecordsCountAsAbsent) {
    FreshGame game;
    game.store().setString("UserStatistics", "{not json");
    game.store().setString("UserSettings", R"({"sound":"loud"})");
    game.store().setString("LevelTypes", "[]");
    game.reopen();
    Manager& m = manager();
    EXPECT_EQ(m.userStatistics.hintCount, 0);
    EXPECT_EQ(m.userSettings.sound, 1);
    // Without its catalogue the game falls back to the initial one.
    EXPECT_EQ(m.levelTypes.levelTypes.size(), 11u);
    int lines = 0;
    for (const auto& line : game.log().all()) {
        if (line.find("UserStatistics") != std::string::npos || line.find("UserSettings") != std::string::npos ||
            line.find("LevelTypes") != std::string::npos)
            ++lines;
    }
    EXPECT_EQ(lines, 3);
    // One line per bad record, the catalogue's fallback included.
    EXPECT_EQ(game.log().all().size(), 3u);
}

// A record far longer than anything the game writes is a bad record, though
// its text would parse: one line each, and it counts as absent.
TEST(ManagerSeeding, StoredRecordsBeyondTheirBoundCountAsAbsent) {
    struct Case {
        const char* key;
        std::string text;
        const char* says;
    };
    // 300 * 1024 is 307200 spaces, more than the largest bound of 262144, while 5000 is enough to
    // pass 4096. The spaces sit inside the braces, where JSON allows them, so length is the one
    // thing wrong.
    const std::string padding(300 * 1024, ' ');
    const Case cases[] = {
        {"UserStatistics", R"({"hintCount":3)" + std::string(5000, ' ') + "}", "larger than 4096 bytes"},
        {"LevelTypes", R"({"levelTypes":[])" + padding + "}", "larger than 65536 bytes"},
        {"SolvedLevels", R"({"5x5":[[1,2]])" + padding + "}", "larger than 262144 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FreshGame game;
        game.store().setString(c.key, c.text);
        game.reopen();
        Manager& m = manager();
        // Damaged statistics fall to 0; in the other two cases that record is untouched and keeps
        // the seeded 5.
        EXPECT_EQ(m.userStatistics.hintCount, std::string(c.key) == "UserStatistics" ? 0 : 5);
        EXPECT_EQ(m.levelTypes.levelTypes.size(), 11u) << "the catalogue falls back to the initial one";
        EXPECT_EQ(m.solvedLevelCount(m.levelTypes.levelTypes[0]), 0);
        const auto lines = game.log().all();
        // Each case has its own game, so the line belongs to this record alone. The rest of the
        // start must add none.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.key), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

TEST(ManagerReadGame, AFirstOpenStoresAnEmptyProgressRecord) {
    FixtureAssets assets;
    assets.add("5x5_1.json", "5x5_1.json");
    FreshGame game(assets.root());
    Manager& m = manager();
    // The default "absent" tells a missing record from one that holds an empty text.
    EXPECT_EQ(game.store().getString("5x5_1.json", "absent"), "absent");
    ASSERT_TRUE(m.readGame("5x5_1.json"));
    EXPECT_EQ(game.store().getString("5x5_1.json"), R"({"userMoves":[],"usedHints":[]})");
    EXPECT_EQ(m.fileName, "5x5_1.json");
    ASSERT_NE(m.game, nullptr);
    EXPECT_EQ(m.game->row, 5);
    ASSERT_NE(m.userGameDetail, nullptr);
    EXPECT_TRUE(m.userGameDetail->userMoves.empty());
}

TEST(ManagerReadGame, StoredProgressComesBack) {
    FixtureAssets assets;
    assets.add("5x5_1.json", "5x5_1.json");
    FreshGame game(assets.root());
    game.store().setString("5x5_1.json", R"({"userMoves":[{"pieceName":"A","startIndex":0}],"usedHints":[]})");
    Manager& m = manager();
    ASSERT_TRUE(m.readGame("5x5_1.json"));
    ASSERT_EQ(m.userGameDetail->userMoves.size(), 1u);
    EXPECT_EQ(m.userGameDetail->userMoves[0].pieceName, "A");
}

TEST(ManagerReadGame, UnreadableProgressCountsAsAbsent) {
    FixtureAssets assets;
    assets.add("5x5_1.json", "5x5_1.json");
    FreshGame game(assets.root());
    // A number stands where the array belongs. The level still opens, and the empty record written
    // over this one is checked below.
    game.store().setString("5x5_1.json", R"({"userMoves":7})");
    ASSERT_TRUE(manager().readGame("5x5_1.json"));
    EXPECT_TRUE(manager().userGameDetail->userMoves.empty());
    EXPECT_EQ(game.store().getString("5x5_1.json"), R"({"userMoves":[],"usedHints":[]})");
}

TEST(ManagerReadGame, BadLevelFilesDoNotOpen) {
    struct Case {
        std::string name;
        std::string text;  // empty: no file at all
    };
    const Case cases[] = {
        {"missing file", ""},
        {"not json", "{\"column\": 5,"},
        {"not an object", "[1,2,3]"},
        {"wrong size", edited([](auto& j) { j["row"] = 4; })},
        {"index does not match offset", edited([](auto& j) { j["pieces"][0]["indexes"][0] = 3; })},
        {"cell off the board", edited([](auto& j) { j["pieces"][0]["startIndex"] = 99; })},
        {"unit wraps past an edge", edited([](auto& j) {
             // For a piece that starts at cell 0 the pair agrees with itself: offset y 1 means one
             // column to the left, which is index -1. Checking that index and offset match would
             // therefore not catch it; a check against the board is needed.
             j["pieces"][0]["indexesOffset"][0]["y"] = 1;
             j["pieces"][0]["indexes"][0] = -1;
         })},
        {"duplicate names", edited([](auto& j) { j["pieces"][1]["name"] = "A"; })},
        {"cell covered twice", edited([](auto& j) { j["fixedPieces"].push_back(j["pieces"][0]); j["fixedPieces"].back()["name"] = "Z"; })},
        {"cell not covered", edited([](auto& j) { j["fixedPieces"] = ordered_json::array(); })},
        {"field of the wrong type", edited([](auto& j) { j["pieces"][0]["name"] = 5; })},
        {"number too large for a double", "{\"column\": 1e999}"},
        {"colour too large for a float", edited([](auto& j) { j["pieces"][0]["color"]["r"] = 1e300; })},
        {"a level number other than the file name's", edited([](auto& j) { j["level"] = 2; })},
        {"more movable pieces than the tray holds", edited([](auto& j) {
             // Every cell a movable single square: 25 pieces for a tray of 6.
             auto square = j["pieces"][0];
             square["indexes"] = ordered_json::array();
             square["indexesOffset"] = ordered_json::array();
             j["pieces"] = ordered_json::array();
             // Both lists are emptied so that the 25 squares cover each cell of the board once.
             // Coverage and names are then in order, and the number of movable pieces is what
             // breaks the rule.
             j["fixedPieces"] = ordered_json::array();
             for (int cell = 0; cell < 25; ++cell) {
                 square["startIndex"] = cell;
                 square["name"] = "S" + std::to_string(cell);
                 j["pieces"].push_back(square);
             }
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureAssets assets;
        if (!c.text.empty()) assets.addText("5x5_1.json", c.text);
        FreshGame game(assets.root());
        Manager& m = manager();
        // Drops what was logged so far, so the takeNew further down returns just the lines of this
        // readGame.
        game.log().takeNew();
        EXPECT_FALSE(m.readGame("5x5_1.json"));
        EXPECT_EQ(m.game, nullptr);
        EXPECT_EQ(m.fileName, "");
        // No progress record is made for a level that did not open.
        EXPECT_EQ(game.store().getString("5x5_1.json", "absent"), "absent");
        auto lines = game.log().takeNew();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("5x5_1.json"), std::string::npos);
    }
}

TEST(ManagerReadGame, NamesThatAreNotLevelFileNamesAreRefused) {
    FixtureAssets assets;
    assets.add("5x5_1.json", "5x5_1.json");
    FreshGame game(assets.root());
    // Sound level files under names outside the catalogue stay closed too.
    for (const char* stray : {"5x5_151.json", "4x4_1.json", "-5x-5_1.json"}) assets.add(stray, "5x5_1.json");
    // Folder parts, an empty name, level 0 and 151 on either side of 1 to 150, a size below 5 and
    // negative sizes. The last three exist on disk, so their refusal comes from the name and not
    // from a missing file.
    for (const char* name : {"../game_data/5x5_1.json", "/etc/passwd", "5x5_1.json/..", "", "5x5_0.json",
                             "5x5_151.json", "4x4_1.json", "-5x-5_1.json"}) {
        SCOPED_TRACE(name);
        game.log().takeNew();
        EXPECT_FALSE(manager().readGame(name));
        EXPECT_EQ(manager().game, nullptr);
        const auto lines = game.log().takeNew();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("not a level file name"), std::string::npos) << lines[0];
    }
}

TEST(ManagerReadGame, ALevelThatDoesNotOpenLeavesTheOpenOneAsItWas) {
    FixtureAssets assets;
    assets.add("5x5_1.json", "5x5_1.json");
    assets.addText("5x5_2.json", "{\"column\": 5,");
    FreshGame game(assets.root());
    Manager& m = manager();
    game.store().setString("5x5_1.json", R"({"userMoves":[{"pieceName":"A","startIndex":0}],"usedHints":[]})");
    ASSERT_TRUE(m.readGame("5x5_1.json"));
    // Kept to compare the pointer afterwards: the detail must be the same object, not an equal one
    // read again.
    const auto detail = m.userGameDetail;
    // Three different failures: a file cut short, a file that is not there, and a name outside the
    // catalogue.
    for (const char* name : {"5x5_2.json", "5x5_3.json", "5x5_151.json"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m.readGame(name));
        // game is the exception: a failed open leaves it null, while the file name and the
        // progress still belong to level 1.
        EXPECT_EQ(m.game, nullptr);
        EXPECT_EQ(m.fileName, "5x5_1.json");
        EXPECT_EQ(m.userGameDetail, detail);
        ASSERT_EQ(m.userGameDetail->userMoves.size(), 1u);
        EXPECT_EQ(game.store().getString(name, "absent"), "absent");
    }
}

TEST(ManagerReadGame, LevelsThatBendNoRuleOpenAsWritten) {
    struct Case {
        std::string name;
        std::string text;
    };
    const Case cases[] = {
        {"no fixed pieces", edited([](auto& j) {
             // Five movable bars, one per row.
             auto bar = j["pieces"][0];
             j["pieces"] = ordered_json::array();
             j["fixedPieces"] = ordered_json::array();
             for (int row = 0; row < 5; ++row) {
                 // Row 2, for example, starts at cell 10 and lists 11 to 14, with offsets y -1 to
                 // -4.
                 bar["startIndex"] = 5 * row;
                 bar["indexes"] = ordered_json::array();
                 bar["indexesOffset"] = ordered_json::array();
                 for (int k = 1; k < 5; ++k) {
                     bar["indexes"].push_back(5 * row + k);
                     // An offset is the start minus the unit: x counts rows and stays 0 along a
                     // bar, y counts columns and falls by one per cell. A sign the other way would
                     // contradict the index, and the level would be refused.
                     bar["indexesOffset"].push_back({{"x", 0}, {"y", -k}});
                 }
                 bar["name"] = "R" + std::to_string(row);
                 j["pieces"].push_back(bar);
             }
         })},
        {"a movable piece flagged fixed", edited([](auto& j) { j["pieces"][0]["fixedPiece"] = true; })},
        {"any totalPoint", edited([](auto& j) { j["totalPoint"] = -3; })},
        {"single squares", edited([](auto& j) {
             // H's three cells as three single squares.
             auto h = j["fixedPieces"][0];
             // h is a copy, so removing the piece from the array leaves it usable as a template.
             // The piece must go, since its cells would otherwise be covered twice.
             j["fixedPieces"].erase(0);
             for (int cell : {20, 21, 22}) {
                 auto square = h;
                 square["startIndex"] = cell;
                 square["indexes"] = ordered_json::array();
                 square["indexesOffset"] = ordered_json::array();
                 square["name"] = "S" + std::to_string(cell);
                 j["fixedPieces"].push_back(square);
             }
         })},
        {"keys in another order", edited([](auto& j) {
             ordered_json reordered;
             // Assigning into an empty ordered_json fixes the order of the text; a plain nlohmann
             // json would write the keys sorted.
             for (const char* key : {"fixedPieces", "pieces", "level", "totalPoint", "row", "column"}) reordered[key] = j[key];
             j = reordered;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureAssets assets;
        assets.addText("5x5_1.json", c.text);
        FreshGame game(assets.root());
        Manager& m = manager();
        ASSERT_TRUE(m.readGame("5x5_1.json"));
        ASSERT_NE(m.game, nullptr);
        // The opened level must equal the text parsed directly, so the odd flag or total is kept
        // and not corrected on the way.
        EXPECT_EQ(*m.game, ordered_json::parse(c.text).get<Game>());
    }
}
