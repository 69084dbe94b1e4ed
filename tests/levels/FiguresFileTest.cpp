// The file of both player models' figures of every shipped level: a line
// reads back as the very figures written, anything else is refused with its
// reason, and a level file changed in any way no longer matches its line.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "levels/FiguresFile.h"

namespace levels {
namespace {

// Most values differ from one another, so two fields swapped in the written line would show in the
// text expected below. The steps add up to the pieces: 15 forced, 2 region and 1 look-ahead make
// 18.
LevelFigures sampleFigures() {
    LevelFigures f;
    f.name = "12x12_107.json";
    // The key starts with zeros, so the writer has to pad it to the 16 digits that the parser
    // demands.
    f.key = 0x00ab00cd00ef0012ull;
    StrongPlayerReport& s = f.measure.strong;
    s.solved = true;
    s.pieces = 18;
    s.forcedSteps = 15;
    s.regionSteps = 2;
    s.lookaheadSteps = 1;
    s.lookaheadTrials = 3;
    s.longestChain = 4;
    s.guesses = 1;
    s.wrongGuesses = 0.5;
    s.seconds = 146.13333333333333;
    s.firstStuckCell = 37;
    s.firstGuessCell = 101;
    f.measure.casual = {201, 199, 44.5, 17};
    f.measure.preFilledPerMille = 479;
    return f;
}

// The three texts are well-known test values of this hash. Stored keys are compared with freshly
// computed ones, so a different hash would make the lines already written stale.
TEST(LevelTextKey, IsSixtyFourBitFnv1aOfTheBytes) {
    EXPECT_EQ(levelTextKey(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(levelTextKey("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(levelTextKey("foobar"), 0x85944171f73967e8ull);
    // One space more is another file.
    EXPECT_NE(levelTextKey("{\"level\":1}"), levelTextKey("{\"level\":1} "));
}

TEST(FiguresLine, ReadsBackAsTheVeryFiguresWritten) {
    const LevelFigures f = sampleFigures();
    // Twenty fields parted by single spaces: name, key, solved and capped as 1 and 0, then the
    // other figures. Counted from 0, seconds are field 12 and the pre-filled share is field 19;
    // the refusal cases below use these places.
    EXPECT_EQ(figuresLine(f), "12x12_107.json 00ab00cd00ef0012 1 0 18 15 2 1 3 4 1 0.5 146.13333333333333 37 101 201 199 44.5 17 479");
    // Numbers that take all seventeen digits, or none after the point, and a
    // report cut short.
    const double awkward[] = {0.1 + 0.2, 1.0 / 3, 2.0 / 3 * 1e6, 21.0, 1e-7, 123456789.125, 0.0};
    for (double x : awkward) {
        LevelFigures g = f;
        g.measure.strong.seconds = x;
        // The quotient and the product are further doubles with long fractions, so each round
        // tries three different values in three fields.
        g.measure.strong.wrongGuesses = x / 7;
        g.measure.casual.medianDrops = x * 3;
        g.measure.strong.capped = true;
        g.measure.strong.solved = false;
        g.measure.strong.firstGuessCell = -1;
        std::string problem;
        const auto back = parseFiguresLine(figuresLine(g), &problem);
        ASSERT_TRUE(back) << figuresLine(g) << ": " << problem;
        EXPECT_EQ(back->name, g.name);
        EXPECT_EQ(back->key, g.key);
        EXPECT_EQ(back->measure, g.measure) << figuresLine(g);
        EXPECT_EQ(figuresLine(*back), figuresLine(g));
    }
}

TEST(FiguresLine, LinesThatAreNoFiguresAreRefusedWithTheirReason) {
    const std::string good = figuresLine(sampleFigures());
    // Copies the good line field by field and puts the value in place of the field at that index.
    // The last field has no space after it, which ends the loop. An empty value keeps its
    // separators, so the line still has 20 fields and the parser must name the bad field, not the
    // count.
    auto withField = [&](int index, const std::string& value) {
        std::string line;
        std::size_t from = 0;
        for (int i = 0;; ++i) {
            const std::size_t at = good.find(' ', from);
            const std::string field = good.substr(from, at == std::string::npos ? std::string::npos : at - from);
            line += (i ? " " : "") + (i == index ? value : field);
            if (at == std::string::npos) return line;
            from = at + 1;
        }
    };
    struct Case {
        std::string line;
        const char* why;
    };
    // Field 2 is a flag and takes 0 or 1, field 4 is a whole number, and fields 12 and 17 may have
    // a fraction. Spellings such as nan, inf and 0x1p3, which C's strtod would take, are refused;
    // 1e999 is too large for a double and 99999999999 for 32 bits.
    const Case cases[] = {
        {"", "1 fields where 20 are due"},
        {good + " 7", "21 fields where 20 are due"},
        {good.substr(0, good.rfind(' ')), "19 fields where 20 are due"},
        {withField(0, ""), "no level name"},
        {withField(1, "00ab00cd00ef001"), "the key is not 16 hexadecimal digits"},
        {withField(1, "00ab00cd00ef00zz"), "the key is not 16 hexadecimal digits"},
        {withField(2, "2"), "a figure is not a number of its kind"},
        {withField(4, "18.5"), "a figure is not a number of its kind"},
        {withField(12, "nan"), "a figure is not a number of its kind"},
        {withField(12, "inf"), "a figure is not a number of its kind"},
        {withField(12, "1e999"), "a figure is not a number of its kind"},
        {withField(12, "0x1p3"), "a figure is not a number of its kind"},
        {withField(17, "44,5"), "a figure is not a number of its kind"},
        {withField(19, ""), "a figure is not a number of its kind"},
        {withField(19, "99999999999"), "a figure is not a number of its kind"},
    };
    ASSERT_TRUE(parseFiguresLine(good));
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(parseFiguresLine(c.line, &problem)) << c.line;
        EXPECT_NE(problem.find(c.why), std::string::npos) << c.line << ": " << problem;
    }
}

TEST(FiguresFile, AWrittenFileReadsBackSkippingCommentsAndANameTwiceIsRefused) {
    LevelFigures a = sampleFigures(), b = sampleFigures();
    b.name = "5x5_1.json";
    b.measure.strong.seconds = 21.066666666666666;
    const std::string text = figuresFileText({a, b});
    EXPECT_EQ(text.front(), '#');
    const auto back = parseFiguresFile(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].name, a.name);
    EXPECT_EQ((*back)[1].measure, b.measure);
    EXPECT_TRUE(parseFiguresFile("# nothing yet\n\n"));

    std::string problem;
    EXPECT_FALSE(parseFiguresFile(text + figuresLine(a) + "\n", &problem));
    // Comment lines count too: four lines that hold no figures and the two levels come first, so
    // the repeated line is the seventh. A longer or shorter header in the written file changes
    // this number.
    EXPECT_EQ(problem, "line 7: 12x12_107.json comes twice");
    EXPECT_FALSE(parseFiguresFile("# one\n\n" + figuresLine(b) + " 3\n", &problem));
    EXPECT_EQ(problem, "line 3: 21 fields where 20 are due");
}

TEST(StaleFigures, NameALevelWithoutALineAChangedFileAndALineOfNoLevel) {
    const std::string one = "{\"level\":1}", two = "{\"level\":2}";
    LevelFigures first = sampleFigures(), second = sampleFigures(), gone = sampleFigures();
    first.name = "5x5_1.json";
    first.key = levelTextKey(one);
    second.name = "5x5_2.json";
    second.key = levelTextKey(two);
    gone.name = "5x5_3.json";
    EXPECT_TRUE(staleFigures({{"5x5_1.json", one}, {"5x5_2.json", two}}, {first, second}).empty());
    // Problems of the given level files come first, in their order, then lines left without a
    // level. The added space changes the first file's key, while the second still matches and is
    // not named.
    const std::vector<std::string> expected = {"5x5_1.json: the figures are of another version of the file",
                                               "5x5_4.json: no figures", "5x5_3.json: figures of a level that is not there"};
    EXPECT_EQ(staleFigures({{"5x5_1.json", one + " "}, {"5x5_2.json", two}, {"5x5_4.json", two}}, {first, second, gone}),
              expected);
}

}  // namespace
}  // namespace levels
