/*
 * Checks the rules that decide whether a level is accepted, from its JSON text to its tray, its
 * style and its file name. Most tests start from something known to be good, a fixture level or a
 * sound piece of JSON, break one thing in a fresh copy, and look for a phrase of the expected
 * reason in the answer. The good original is also shown to pass, so a refusal can be put down to
 * the one change. The phrases are part of what is tested: rewording a message in the checks means
 * changing it here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "levels/model/LevelCheck.h"
#include "levels/LevelFiles.h"
#include "levels/model/TrayLimits.h"
#include "tests/levels/TestPaths.h"

namespace levels {
namespace {

using PlixData::Game;

// Reads the file anew on each call, so a test may spoil its copy without touching the next case.
// Cases that name pieces[0], pieces[1] or fixedPieces[0] rely on the fixture having them.
Game soundLevel() {
    std::string text;
    EXPECT_FALSE(readLevelFile(testing::fixture("sound.json"), text));
    Game game;
    EXPECT_EQ(parseLevelText(text, game), std::nullopt);
    return game;
}

TEST(LevelProblem, TheSoundFixturePassesEveryCheck) {
    const Game game = soundLevel();
    EXPECT_EQ(levelProblem(game, 5), std::nullopt);
    // An expected size of 0 accepts a board of another size, here 5x5. It doesn't lift the limits
    // on the board itself, as the zero board below shows.
    EXPECT_EQ(levelProblem(game, 0), std::nullopt);
    EXPECT_EQ(trayProblem(game), std::nullopt);
    EXPECT_EQ(styleProblem(game), std::nullopt);
}

TEST(LevelProblem, EachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Game&)> breakIt;
        int expectedSize;
        const char* reason;
    };
    // Offsets are subtracted from the start cell: on a 5x5 board {1, 0} is the cell one row up,
    // start - 5, and {0, 1} the cell one column left, start - 1. Cases that move a unit mostly
    // change its index to match, so that the edge of the board is the reason and not a
    // disagreement between the two lists.
    const Case cases[] = {
        {"other size", [](Game&) {}, 6, "expected 6x6"},
        {"not square", [](Game& g) { g.column = 6; }, 5, "not square"},
        {"zero board", [](Game& g) { g.row = g.column = 0; }, 0, "out of range"},
        {"fewer indexes than offsets", [](Game& g) { g.pieces[0].indexes.pop_back(); }, 5, "indexes for"},
        {"index off its offset", [](Game& g) { g.pieces[1].indexes[0] += 5; }, 5, "but its offset gives"},
        {"start off the board", [](Game& g) { g.pieces[0].startIndex = -1; }, 5, "off the 5x5 board"},
        {"unit above the top row", [](Game& g) {
             g.pieces[0].indexesOffset[0] = {1, 0};
             g.pieces[0].indexes[0] = g.pieces[0].startIndex - 5;
         }, 5, "off the board"},
        {"unit past the left edge", [](Game& g) {
             // A starts at column 0; one column to its left wraps to the row above.
             g.pieces[0].indexesOffset[0] = {0, 1};
             // The flat index can't show this fault, because start - 1 looks like the last cell of
             // the row above. The column has to be worked out by itself: 0 - 1 = -1.
             g.pieces[0].indexes[0] = g.pieces[0].startIndex - 1;
         }, 5, "column -1, off the board"},
        {"huge offsets do not overflow", [](Game& g) {
             // Subtracting -2147483648 means adding 2147483648, one more than an int holds, so the
             // check needs wider arithmetic. The value is written as a difference because
             // 2147483648 is no int literal.
             g.pieces[0].indexesOffset[0] = {2147483647, -2147483647 - 1};
         }, 5, "off the board"},
        {"same name twice in one list", [](Game& g) { g.pieces[1].name = g.pieces[0].name; }, 5, "used twice"},
        {"same name across the lists", [](Game& g) { g.fixedPieces[0].name = g.pieces[0].name; }, 5, "used twice"},
        {"a cell covered twice", [](Game& g) { g.fixedPieces.push_back(g.pieces[0]); g.fixedPieces.back().name = "Z"; }, 5,
         "covered twice"},
        {"a cell left bare", [](Game& g) { g.fixedPieces.pop_back(); }, 5, "is not covered"},
    };
    for (const auto& c : cases) {
        Game game = soundLevel();
        c.breakIt(game);
        const auto problem = levelProblem(game, c.expectedSize);
        // Stops here when nothing was found, since the next line reads the reason.
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.what << ": " << *problem;
    }
}

TEST(LevelTextProblem, ReportsParseErrorsAndBadValues) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The cases go from text that isn't JSON, through missing keys and wrong types, to a
    // well-formed level that breaks a board rule: with both lists empty the reading succeeds and
    // the bare cells are reported. 4294967296 is 2 to the power 32, one more than 32 bits can
    // hold.
    const Case cases[] = {
        {"", "malformed JSON"},
        {"{\"column\":5,", "malformed JSON"},
        {"{\"column\":1e999}", "malformed JSON: number overflow"},
        {"[1,2]", "is not an object"},
        {"{\"column\":5,\"row\":5,\"totalPoint\":0,\"level\":1,\"pieces\":[]}", "no key \"fixedPieces\""},
        {"{\"column\":5,\"row\":\"5\",\"totalPoint\":0,\"level\":1,\"pieces\":[],\"fixedPieces\":[]}", "row is not an integer"},
        {"{\"column\":5,\"row\":5,\"totalPoint\":0,\"level\":1,\"pieces\":[],\"fixedPieces\":[]}", "is not covered"},
        {"{\"column\":5,\"row\":5,\"totalPoint\":0,\"level\":4294967296,\"pieces\":[],\"fixedPieces\":[]}", "32 bits"},
        {"{\"column\":5,\"row\":5,\"totalPoint\":0,\"level\":1,\"pieces\":{},\"fixedPieces\":[]}", "pieces is not an array"},
        {"{\"column\":5,\"row\":5,\"totalPoint\":0,\"level\":1,\"pieces\":[7],\"fixedPieces\":[]}", "pieces[0] is not an object"},
    };
    for (const auto& c : cases) {
        const auto problem = levelTextProblem(c.text, 5);
        ASSERT_TRUE(problem.has_value()) << c.text;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.text << " -> " << *problem;
    }
}

TEST(LevelTextProblem, PieceFieldsAreTypeChecked) {
    // The smallest sound piece: a single cell at index 0, which covers a 1x1 board alone and so
    // needs no indexes or offsets.
    const std::string good =
        R"({"startIndex":0,"fixedPiece":false,"indexes":[],"indexesOffset":[],"name":"A","color":{"r":1,"g":2.5,"b":3}})";
    struct Case {
        std::string from, to;
        const char* reason;
    };
    // 1e300 is an ordinary double but far above the largest float, about 3.4e38, so it gets
    // through the JSON reader and must be caught when the colour is read. The 1e999 of the test
    // above already fails in the reader.
    const Case cases[] = {
        {"\"startIndex\":0", "\"startIndex\":0.5", "startIndex is not an integer"},
        {"\"fixedPiece\":false", "\"fixedPiece\":0", "fixedPiece is not true or false"},
        {"\"indexes\":[]", "\"indexes\":[\"1\"]", "indexes[0] is not an integer"},
        {"\"indexesOffset\":[]", "\"indexesOffset\":[{\"x\":1}]", "has no key \"y\""},
        {"\"name\":\"A\"", "\"name\":1", "name is not a string"},
        {"\"r\":1", "\"r\":\"red\"", "color.r is not a number"},
        {"\"r\":1", "\"r\":1e300", "color.r does not fit in a float"},
        {"\"b\":3", "\"b\":-1e300", "color.b does not fit in a float"},
        {",\"color\":{\"r\":1,\"g\":2.5,\"b\":3}", "", "has no key \"color\""},
    };
    for (const auto& c : cases) {
        std::string piece = good;
        // Replaces the first match. A text that doesn't occur in the good piece makes replace
        // throw, so a mistyped case can't pass unnoticed.
        piece.replace(piece.find(c.from), c.from.size(), c.to);
        const std::string text =
            "{\"column\":1,\"row\":1,\"totalPoint\":1,\"level\":1,\"pieces\":[" + piece + "],\"fixedPieces\":[]}";
        const auto problem = levelTextProblem(text, 1);
        ASSERT_TRUE(problem.has_value()) << text;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << text << " -> " << *problem;
    }
    const std::string sound =
        "{\"column\":1,\"row\":1,\"totalPoint\":1,\"level\":1,\"pieces\":[" + good + "],\"fixedPieces\":[]}";
    // The unedited piece passes, which ties each refusal above to its edit.
    EXPECT_EQ(levelTextProblem(sound, 1), std::nullopt);
}

TEST(TrayLimits, PiecesPerRowAndRowsPerSize) {
    // One entry for each size from 5 to 15. A row holds two thirds of the board's width, rounded
    // down: 5 pieces for size 8, 10 for size 15.
    const int perRow[] = {3, 4, 4, 5, 6, 6, 7, 8, 8, 9, 10};
    const int rows[] = {2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5};
    for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
        EXPECT_EQ(piecesPerTrayRow(n), perRow[n - kMinBoardSize]) << n;
        EXPECT_EQ(maxTrayRows(n), rows[n - kMinBoardSize]) << n;
        EXPECT_EQ(maxMovablePieces(n), perRow[n - kMinBoardSize] * rows[n - kMinBoardSize]) << n;
    }
    // Arguments are the number of pieces and the board size. At three to a row on a 5x5 board, 7
    // pieces start a third row, 6 fill two, and none need no row.
    EXPECT_EQ(trayRowsFor(7, 5), 3);
    EXPECT_EQ(trayRowsFor(6, 5), 2);
    EXPECT_EQ(trayRowsFor(0, 5), 0);
}

TEST(TrayProblem, WidePiecesAndCrowdedTraysAreRefused) {
    Game game = soundLevel();
    // Six movable single squares fit two rows of three on a 5-column board; a seventh does not.
    game.pieces.clear();
    // The tray check looks at the movable pieces alone, so it doesn't matter that these squares
    // leave most of the board bare.
    for (int i = 0; i < 7; ++i) game.pieces.push_back(PlixData::Piece{i, false, {}, {}, std::string(1, 'a' + i), {}});
    ASSERT_TRUE(trayProblem(game).has_value());
    EXPECT_NE(trayProblem(game)->find("need 3 tray rows"), std::string::npos);
    game.pieces.pop_back();
    EXPECT_EQ(trayProblem(game), std::nullopt);

    // A bar of five fits a slot, a bar of six does not.
    game.pieces.clear();
    PlixData::Piece bar{0, false, {}, {}, "bar", {}};
    // Negative column offsets reach to the right of the start, so k from 1 to 4 makes a bar of
    // five. The indexes stay empty because the tray check measures the shape from the offsets.
    for (int k = 1; k < 5; ++k) bar.indexesOffset.push_back({0, -k});
    game.pieces.push_back(bar);
    EXPECT_EQ(trayProblem(game), std::nullopt);
    game.pieces[0].indexesOffset.push_back({0, -5});
    ASSERT_TRUE(trayProblem(game).has_value());
    EXPECT_NE(trayProblem(game)->find("tray slot"), std::string::npos);
}

TEST(StyleProblem, GeneratorRulesAreChecked) {
    struct Case {
        const char* what;
        std::function<void(Game&)> breakIt;
        const char* reason;
    };
    // With offsets subtracted, {1, 0} puts a unit above the start and {0, 1} one to its left, and
    // either way the start is no longer the first cell in reading order. {-2, 0} leaves a gap of
    // one row. The indexes aren't changed to match, since that is levelProblem's rule and not one
    // of style.
    const Case cases[] = {
        {"start below another unit", [](Game& g) { g.pieces[0].indexesOffset[0] = {1, 0}; }, "topmost"},
        {"start right of another unit", [](Game& g) { g.pieces[0].indexesOffset[0] = {0, 1}; }, "topmost"},
        {"split piece", [](Game& g) { g.pieces[0].indexesOffset = {{-2, 0}}; }, "not one connected piece"},
        {"fixed flag on a movable piece", [](Game& g) { g.pieces[0].fixedPiece = true; }, "flagged fixed"},
        {"movable flag on a fixed piece", [](Game& g) { g.fixedPieces[0].fixedPiece = false; }, "flagged movable"},
        {"empty name", [](Game& g) { g.pieces[0].name.clear(); }, "empty name"},
        {"colour out of range", [](Game& g) { g.pieces[0].color.g = 256; }, "colour channel"},
        {"wrong total", [](Game& g) { g.totalPoint += 1; }, "totalPoint"},
    };
    for (const auto& c : cases) {
        Game game = soundLevel();
        c.breakIt(game);
        const auto problem = styleProblem(game);
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.what << ": " << *problem;
    }
}

TEST(LevelFileNames, OnlyTheGamesNamesParse) {
    EXPECT_EQ(levelFileName(5, 1), "5x5_1.json");
    EXPECT_EQ(levelFileName(12, 150), "12x12_150.json");
    const auto parsed = parseLevelFileName("12x12_150.json");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->size, 12);
    EXPECT_EQ(parsed->level, 150);
    for (int n : {kMinBoardSize, kMaxBoardSize}) {
        for (int k : {1, kLevelsPerSize}) {
            const auto edge = parseLevelFileName(levelFileName(n, k));
            ASSERT_TRUE(edge.has_value()) << levelFileName(n, k);
            EXPECT_EQ(edge->size, n);
            EXPECT_EQ(edge->level, k);
        }
    }
    // A level has one accepted spelling, so leading zeros, signs, another letter case and anything
    // after .json are refused. Well-formed names also fail outside sizes 5 to 15 and levels 1 to
    // 150, and the last number is too large for an int.
    for (const char* bad : {"5x6_1.json", "05x05_1.json", "5x5_01.json", "5x5_1.JSON", "5x5_1.json.bak", "5x5_.json",
                            "x5_1.json", "notes.txt", "", "5x5_1", "5x5_0.json", "5x5_151.json", "4x4_1.json",
                            "16x16_1.json", "-5x-5_1.json", "5x5_-1.json", "5x5_+1.json", "5x5_99999999999.json"}) {
        EXPECT_FALSE(parseLevelFileName(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace levels
