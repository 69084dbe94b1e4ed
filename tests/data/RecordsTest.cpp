// The JSON forms of the level model and the saved records.

#include <gtest/gtest.h>

#include <functional>

#include "levels/model/Game.h"
#include "game/data/PlixRecords.h"
#include "tests/support/TestSupport.h"

using namespace PlixData;
using nlohmann::ordered_json;

// The expected texts are compared as whole strings, so a key that is renamed, added or moved fails
// its case.
TEST(RecordJson, KeysComeInFieldOrder) {
    PlixLevelTypes types;
    types.levelTypes.push_back({5, 5, "5x5", 150, 3});
    PlixLevels levels;
    levels.levels.push_back({"5x5_1.json", true, 1});
    PlixUserGameDetail detail;
    detail.userMoves.push_back({"A", 7});
    // A negative index is written as a plain number: -1 must come out as "startIndex":-1, as the
    // detail case expects.
    detail.usedHints.push_back({"B", -1});

    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {toJsonText(PlixUserStatistics{5}), R"({"hintCount":5})"},
        {toJsonText(PlixUserSettings{0}), R"({"sound":0})"},
        {toJsonText(types),
         R"({"levelTypes":[{"rowCount":5,"columnCount":5,"title":"5x5","count":150,"solvedCount":3}]})"},
        {toJsonText(levels), R"({"levels":[{"fileName":"5x5_1.json","unlocked":true,"level":1}]})"},
        {toJsonText(detail),
         R"({"userMoves":[{"pieceName":"A","startIndex":7}],"usedHints":[{"pieceName":"B","startIndex":-1}]})"},
        {toJsonText(PlixUserGameDetail{}), R"({"userMoves":[],"usedHints":[]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

// One object serves two checks: the dumped text pins the key order and the form of the numbers,
// and reading the same JSON back must give an equal Game.
TEST(RecordJson, GameKeysComeInFieldOrderAndRoundTrip) {
    Game g;
    g.column = 2;
    g.row = 2;
    Piece p;
    p.startIndex = 0;
    p.indexes = {1};
    // The offset belongs to index 1 in the list above: with 2 columns and startIndex 0, 0 - 0 * 2
    // - (-1) = 1.
    p.indexesOffset = {{0, -1}};
    p.name = "A";
    // 12.5 has an exact binary form, so it dumps without rounding digits. The whole values are
    // floating-point too and come out as 255.0 and 0.0.
    p.color = {255, 0, 12.5f};
    g.pieces.push_back(p);
    // ordered_json keeps the order of insertion. Plain json would sort the keys by name and put
    // "fixedPieces" before "level".
    ordered_json j = g;
    EXPECT_EQ(j.dump(),
              R"({"column":2,"row":2,"totalPoint":0,"level":0,"pieces":[{"startIndex":0,"fixedPiece":false,)"
              R"("indexes":[1],"indexesOffset":[{"x":0,"y":-1}],"name":"A","color":{"r":255.0,"g":0.0,"b":12.5}}],)"
              R"("fixedPieces":[]})");
    EXPECT_EQ(j.get<Game>(), g);
}

TEST(RecordJson, MissingKeysKeepDefaultsAndKeyOrderDoesNotMatter) {
    auto type = ordered_json::parse(R"({"solvedCount":4,"title":"7x7"})").get<PlixLevelType>();
    EXPECT_EQ(type.title, "7x7");
    EXPECT_EQ(type.solvedCount, 4);
    EXPECT_EQ(type.count, 0);
    // The default here is 1, so a reader that filled absent keys with zero would fail.
    auto settings = ordered_json::parse("{}").get<PlixUserSettings>();
    EXPECT_EQ(settings.sound, 1);
}

TEST(RecordJson, ValuesOfTheWrongTypeAreRefused) {
    // These are well-formed JSON texts, so the exception comes from the conversion and not from
    // the parser. Null counts as a wrong value; it is not treated like an absent key, which would
    // keep the default.
    const char* bad[] = {R"({"hintCount":"five"})", R"([1,2])", R"("text")", R"({"hintCount":null})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ordered_json::parse(text).get<PlixUserStatistics>(), nlohmann::json::exception);
    }
}

TEST(RecordJson, NumbersMustBeIntegersThatFitTheirField) {
    struct Case {
        const char* text;
        std::function<void(const ordered_json&)> read;
    };
    // Each lambda fixes one target type behind a common signature, so a single table can hold
    // readers for different records.
    auto statistics = [](const ordered_json& j) { j.get<PlixUserStatistics>(); };
    auto type = [](const ordered_json& j) { j.get<PlixLevelType>(); };
    auto detail = [](const ordered_json& j) { j.get<PlixUserGameDetail>(); };
    auto game = [](const ordered_json& j) { j.get<Game>(); };
    // Several values would turn into plausible numbers under a careless cast: 4294967301 is 2^32 +
    // 5 and would wrap to 5 in 32 bits, and 2^64 - 1 would become -1. -2147483649 is one below the
    // smallest 32-bit integer, and 1e300 is beyond the range of a float.
    const Case bad[] = {
        {R"({"hintCount":2.5})", statistics},
        {R"({"hintCount":1e300})", statistics},
        {R"({"hintCount":4294967301})", statistics},
        {R"({"hintCount":-2147483649})", statistics},
        {R"({"hintCount":18446744073709551615})", statistics},
        {R"({"hintCount":true})", statistics},
        {R"({"solvedCount":1e20})", type},
        {R"({"usedHints":[{"pieceName":"A","startIndex":3.5}]})", detail},
        {R"({"pieces":[{"color":{"r":1e300}}]})", game},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW(c.read(ordered_json::parse(c.text)), nlohmann::json::exception);
    }
    EXPECT_EQ(ordered_json::parse(R"({"hintCount":2147483647})").get<PlixUserStatistics>().hintCount, 2147483647);
    // The expected value is written as a difference because 2147483648 does not fit an int, so the
    // minus sign would apply to a wider type.
    EXPECT_EQ(ordered_json::parse(R"({"hintCount":-2147483648})").get<PlixUserStatistics>().hintCount,
              -2147483647 - 1);
    // Colour fields take whole numbers as well as fractions; the integer rule is for the integer
    // fields.
    EXPECT_EQ(ordered_json::parse(R"({"r":12,"g":0.5,"b":255})").get<PlixColor>(), (PlixColor{12, 0.5f, 255}));
}

TEST(RecordJson, ShippedFixtureParsesIntoTheModel) {
    auto text = support_test::readFile(support_test::fixturesDir() / "data" / "5x5_1.json");
    auto game = ordered_json::parse(text).get<Game>();
    EXPECT_EQ(game.row, 5);
    EXPECT_EQ(game.column, 5);
    ASSERT_FALSE(game.pieces.empty());
    // The size is asserted before the elements are read, since indexing a shorter vector is
    // undefined.
    ASSERT_EQ(game.fixedPieces.size(), 2u);
    EXPECT_EQ(game.fixedPieces[0].name, "H");
    EXPECT_EQ(game.fixedPieces[1].name, "G");
    // A further unit at offset (x, y) lies at startIndex - x * column - y.
    for (const auto& p : game.pieces) {
        ASSERT_EQ(p.indexes.size(), p.indexesOffset.size());
        for (size_t k = 0; k < p.indexes.size(); ++k) {
            // x steps by whole rows and y by single cells, both counted backwards. With 5 columns
            // and startIndex 7, offset (0, -1) gives 7 - 0 + 1 = 8 and offset (-1, 0) gives 7 + 5
            // = 12.
            EXPECT_EQ(p.indexes[k], p.startIndex - p.indexesOffset[k].x * game.column - p.indexesOffset[k].y);
        }
    }
}
