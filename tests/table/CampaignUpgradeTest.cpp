// A player's store written by the previous campaign, opened over the levels
// shipped now: a half-done level whose pieces changed loses the entries that
// no longer fit, with one log line, and nothing breaks; solved counts and
// unlocks, which go by level number, stay as stored.

#include <gtest/gtest.h>

#include "levels/model/LevelCheck.h"
#include "tests/table/Table.h"

namespace table_test {
namespace {

namespace fs = std::filesystem;

fs::path previousLevel(const std::string& file) { return support_test::fixturesDir() / "levels" / "previous-set" / file; }
fs::path shippedLevel(const std::string& file) { return support_test::assetsDir() / "game_data" / file; }

// An asset folder that holds the previous version of some levels until
// ship() puts the version shipped now in its place.
class Assets {
public:
    explicit Assets(const std::vector<std::string>& files) {
        fs::create_directories(dir_.path() / "game_data");
        for (const auto& f : files) fs::copy_file(previousLevel(f), dir_.path() / "game_data" / f);
    }
    fs::path root() const { return dir_.path(); }
    void ship(const std::string& file) {
        fs::copy_file(shippedLevel(file), dir_.path() / "game_data" / file, fs::copy_options::overwrite_existing);
    }

private:
    support_test::TempDir dir_;
};

PlixData::Game readLevel(const fs::path& path) {
    PlixData::Game game;
    EXPECT_EQ(levels::parseLevelText(support_test::readFile(path), game), std::nullopt) << path;
    return game;
}

std::vector<std::string> progressLines(Table& t) {
    std::vector<std::string> lines;
    for (auto& line : t.engine().log().takeNew()) {
        if (line.find("Saved progress") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

int placedCount(Table& t) {
    int placed = 0;
    for (const PieceGameObject* p : t.creator().movablePieces()) placed += p->currentStartIndex != -1;
    return placed + static_cast<int>(t.creator().hintPieces().size());
}

TEST(CampaignUpgrade, HalfDoneLevelsOfThePreviousSetOpenAndLoseOnlyWhatNoLongerFits) {
    const std::vector<std::string> files = {"5x5_1.json", "5x5_2.json", "6x6_1.json", "8x8_1.json",
                                            "10x10_75.json", "12x12_150.json", "15x15_150.json"};
    int levelsThatDroppedEntries = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        Assets assets({file});
        Table t(std::nullopt, assets.root());
        // Half the pieces of the previous level on their solved places, and the
        // last of those shown by a hint, as the previous game stored them.
        const PlixData::Game before = readLevel(previousLevel(file));
        std::vector<std::pair<std::string, int>> moves, hints;
        const std::size_t half = (before.pieces.size() + 1) / 2;
        for (std::size_t i = 0; i + 1 < half; ++i) moves.emplace_back(before.pieces[i].name, before.pieces[i].startIndex);
        hints.emplace_back(before.pieces[half - 1].name, before.pieces[half - 1].startIndex);
        const int stored = static_cast<int>(moves.size() + hints.size());
        t.store().setString(file, detailText(moves, hints));

        // The previous game replays all of it.
        ASSERT_TRUE(t.open(file));
        EXPECT_EQ(placedCount(t), stored);
        EXPECT_TRUE(progressLines(t).empty());

        // The update: the same store, the level shipped now.
        assets.ship(file);
        ASSERT_TRUE(t.open(file));
        EXPECT_EQ(*t.manager().game, readLevel(shippedLevel(file)));
        EXPECT_FALSE(t.invariant()) << t.invariant().value_or("");
        const int kept = placedCount(t);
        const auto lines = progressLines(t);
        if (kept < stored) {
            ++levelsThatDroppedEntries;
            ASSERT_EQ(lines.size(), 1u) << "one line for all the entries dropped";
            EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(std::to_string(stored - kept) + (stored - kept == 1 ? " entry" : " entries")),
                      std::string::npos)
                << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }

        // What was dropped is gone from the store: the next visit replays the
        // rest without a word, and the level can still be finished.
        ASSERT_TRUE(t.open(file));
        EXPECT_EQ(placedCount(t), kept);
        EXPECT_TRUE(progressLines(t).empty());
        EXPECT_FALSE(t.invariant()) << t.invariant().value_or("");
    }
    EXPECT_GT(levelsThatDroppedEntries, 0) << "the previous set's progress fitted every new level; the test shows nothing";
}

TEST(CampaignUpgrade, SolvedCountsAndUnlocksStayAsStored) {
    const std::vector<std::string> files = {"5x5_1.json", "5x5_2.json", "5x5_3.json"};
    Assets assets(files);
    Table t(std::nullopt, assets.root());
    // Levels 1 and 2 solved in the previous set.
    for (const char* file : {"5x5_1.json", "5x5_2.json"}) {
        ASSERT_TRUE(t.open(file));
        t.manager().levelEnded();
    }
    auto fiveByFive = [&]() -> PlixData::PlixLevelType& {
        for (auto& type : t.manager().levelTypes.levelTypes) {
            if (type.rowCount == 5) return type;
        }
        throw std::runtime_error("no 5x5 size");
    };
    ASSERT_EQ(fiveByFive().solvedCount, 2);

    for (const auto& f : files) assets.ship(f);
    t.restart();
    EXPECT_EQ(fiveByFive().solvedCount, 2);
    t.manager().setCurrentLevelType(fiveByFive());
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(t.manager().levelAt(k));
        EXPECT_EQ(t.manager().levelAt(k)->unlocked, k <= 3) << "level " << k;
    }
    // The next level to play is the shipped one now.
    ASSERT_TRUE(t.open("5x5_3.json"));
    EXPECT_EQ(*t.manager().game, readLevel(shippedLevel("5x5_3.json")));
    EXPECT_FALSE(t.invariant());
}

}  // namespace
}  // namespace table_test
