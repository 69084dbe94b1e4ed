/*
 * Follows text from strings to pixels: decoding UTF-8, splitting lines, cutting each line into
 * runs of one face and direction, finding the fonts, and drawing. The run tests use pretend fonts,
 * so their results do not depend on what is installed. The Fonts tests use fontconfig and SDL_ttf
 * and need the Noto families on the machine. SDL_ttf is started once for that whole group, and
 * each TextRenderer is local to a test, so it is gone before TTF_Quit.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "base/Utf8.h"
#include "game/strings/PlixStrings.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/sdl/text/TextRenderer.h"
#include "platform/sdl/text/TextRuns.h"

using namespace platform::sdl;

namespace {

// Pretend fonts: Latin has ASCII and Latin letters, Arabic has Arabic and
// spaces, CJK has CJK and ASCII.
bool fakeCovers(FaceKind f, char32_t c) {
    // The overlaps matter: a space is in all three faces and a digit in both Latin and CJK, so
    // layoutLine has to choose by context and not merely by coverage.
    switch (f) {
    case FaceKind::Latin: return !isArabicLetter(c) && !isCjkLetter(c);
    case FaceKind::Arabic: return isArabicLetter(c) || c == ' ' || c == '.';
    case FaceKind::Cjk: return isCjkLetter(c) || c < 0x80;
    }
    return false;
}

std::vector<TextRun> runs(const std::string& s) { return layoutLine(s, fakeCovers); }

}  // namespace

TEST(TextRuns, SplitsLinesAtLineFeeds) {
    EXPECT_EQ(splitLines("5\nHint"), (std::vector<std::string>{"5", "Hint"}));
    EXPECT_EQ(splitLines("a"), (std::vector<std::string>{"a"}));
    // A line feed at the end opens one more, empty line, which keeps its place in the layout.
    EXPECT_EQ(splitLines("a\n"), (std::vector<std::string>{"a", ""}));
}

TEST(TextRuns, DecodesAndEncodesUtf8RoundTrip) {
    for (std::string s : {"Level", "İpucu", "مستوى", "ヒント", "힌트", "Cấp độ", "😀"}) {
        EXPECT_EQ(base::encodeUtf8(base::decodeUtf8(s)), s);
    }
    // A byte that cannot start a UTF-8 sequence becomes U+FFFD, and decoding goes on with the next
    // byte. The literal is in two parts because "\xffa" would be read as one longer hex escape.
    EXPECT_EQ(base::decodeUtf8("\xff" "a"), (std::u32string{0xFFFD, 'a'}));
}

TEST(TextRuns, LatinAndCyrillicTextIsOneLeftToRightRun) {
    EXPECT_EQ(runs("Next Level"), (std::vector<TextRun>{{"Next Level", FaceKind::Latin, false}}));
    EXPECT_EQ(runs("Уровень 7"), (std::vector<TextRun>{{"Уровень 7", FaceKind::Latin, false}}));
}

TEST(TextRuns, ArabicReadsRightToLeftWithNumbersLeftToRight) {
    // "Level 12": the number stands at the left of the word, in its own order.
    std::vector<TextRun> r = runs("مستوى 12");
    ASSERT_EQ(r.size(), 2u);
    // Runs are listed as they stand on screen from the left, so the number typed last comes first.
    // The space stays with the Arabic word, whose face has it.
    EXPECT_EQ(r[0], (TextRun{"12", FaceKind::Latin, false}));
    EXPECT_EQ(r[1], (TextRun{"مستوى ", FaceKind::Arabic, true}));
}

TEST(TextRuns, LatinWordsInsideArabicKeepTheirOrderAndThePlaceInTheSentence) {
    std::vector<TextRun> r = runs("يمكنك تنزيل Plix - Zaved مجانًا.");
    // The spaces and the hyphen within the Latin name stay in its run, while the spaces around the
    // name go to the Arabic runs. Inside a run the text keeps its reading order; only the runs are
    // rearranged.
    ASSERT_EQ(r.size(), 3u);
    // Visual order, left to right: the last Arabic words, the Latin name, the first Arabic words.
    EXPECT_EQ(r[0], (TextRun{" مجانًا.", FaceKind::Arabic, true}));
    EXPECT_EQ(r[1], (TextRun{"Plix - Zaved", FaceKind::Latin, false}));
    EXPECT_EQ(r[2], (TextRun{"يمكنك تنزيل ", FaceKind::Arabic, true}));
}

TEST(TextRuns, CjkTextUsesTheCjkFaceAndLatinNamesTheLatinFace) {
    std::vector<TextRun> r = runs("Plix-ブロック");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (TextRun{"Plix-", FaceKind::Latin, false}));
    EXPECT_EQ(r[1], (TextRun{"ブロック", FaceKind::Cjk, false}));
}

TEST(TextRuns, ALetterTheNaturalFaceLacksFallsBackToOneThatHasIt) {
    // The fake Arabic face has no digits: a digit inside Arabic goes to Latin.
    std::vector<TextRun> r = runs("مستوى7");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].face, FaceKind::Latin);
    EXPECT_EQ(r[1].face, FaceKind::Arabic);
}

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() {
        TTF_Quit();
        // This comes after TTF_Quit and after the last test of the group, when no font search can
        // still be using fontconfig.
        FcFini();  // fontconfig's caches, so that the leak checker sees only our allocations
    }
};

TEST_F(Fonts, FontconfigFindsEachFamilyWithTheLettersItNeeds) {
    struct Case {
        std::string language;
        std::string cjkFamily;
        int cjkIndex;
    };
    // The Chinese, Japanese and Korean families cover the same characters with different regional
    // shapes, so the language decides which is taken. English has no preference of its own and
    // gets the Japanese one.
    for (const Case& c : {Case{"Japanese", "Noto Sans CJK JP", 0}, Case{"Korean", "Noto Sans CJK KR", 1},
                          Case{"ChineseSimplified", "Noto Sans CJK SC", 2},
                          Case{"ChineseTraditional", "Noto Sans CJK TC", 3}, Case{"English", "Noto Sans CJK JP", 0}}) {
        FontSet set = findFonts(c.language);
        EXPECT_TRUE(set.problems.empty()) << (set.problems.empty() ? "" : set.problems[0]);
        EXPECT_EQ(set.regular[int(FaceKind::Latin)].family, "Noto Sans");
        EXPECT_EQ(set.regular[int(FaceKind::Arabic)].family, "Noto Sans Arabic");
        EXPECT_EQ(set.regular[int(FaceKind::Cjk)].family, c.cjkFamily);
        EXPECT_EQ(set.regular[int(FaceKind::Cjk)].index, c.cjkIndex) << c.language;
        EXPECT_TRUE(set.bold[int(FaceKind::Latin)].bold);
    }
}

TEST_F(Fonts, AFamilyThatIsNotInstalledIsNotReplacedByAnother) {
    // Fontconfig's own matching answers with the nearest font it has, so findFont must compare the
    // result with the request and return nothing when they differ.
    EXPECT_FALSE(findFont("No Such Family Plix", "en", false, U"A").has_value());
    // Noto Sans has no Arabic letters: asking it for them finds nothing.
    EXPECT_FALSE(findFont("Noto Sans", "ar", false, U"ل").has_value());
}

TEST_F(Fonts, EveryTextOfEveryLanguageHasAllItsGlyphsAndRenders) {
    for (const PlixData::PlixStrings& s : PlixData::PlixStrings::allLanguages()) {
        TextRenderer text(findFonts(s.langCode));
        const std::string texts[] = {s.play, s.hint, s.level + " 150", s.levels, s.get_free_hint,
                                     s.level_complated, s.next_level, s.shareStr, "5\n" + s.hint,
                                     "15x15", "150/150"};
        for (const std::string& t : texts) {
            // Drawing alone would not prove this: SDL_ttf draws a placeholder for a missing glyph
            // and still returns a surface.
            std::u32string missing = text.missingGlyphs(t);
            EXPECT_TRUE(missing.empty()) << s.langCode << ": \"" << t << "\" misses " << base::encodeUtf8(missing);
            for (bool bold : {false, true}) {
                SurfacePtr surface = text.render(t, 48, bold, {1, 1, 1, 1}, engine::TextAlign::Center);
                ASSERT_TRUE(surface) << s.langCode << ": " << t;
                EXPECT_GT(surface->w, 10);
                EXPECT_GT(surface->h, 30);
            }
        }
    }
}

TEST_F(Fonts, LineHeightsComeFromTheFontsOfEachLine) {
    TextRenderer text(findFonts("Japanese"));
    // Face, weight and size must equal those of the render calls below, or the line skips could
    // not be compared with the surface heights.
    TTF_Font* latin = text.font(FaceKind::Latin, false, 40);
    TTF_Font* cjk = text.font(FaceKind::Cjk, false, 40);
    ASSERT_TRUE(latin && cjk);
    SurfacePtr one = text.render("5", 40, false, {1, 1, 1, 1}, engine::TextAlign::Center);
    SurfacePtr two = text.render("5\nHint", 40, false, {1, 1, 1, 1}, engine::TextAlign::Center);
    SurfacePtr mixed = text.render("5\nヒント", 40, false, {1, 1, 1, 1}, engine::TextAlign::Center);
    ASSERT_TRUE(one && two && mixed);
    EXPECT_EQ(one->h, TTF_FontLineSkip(latin));
    EXPECT_EQ(two->h, 2 * TTF_FontLineSkip(latin));
    // The second line has only Japanese letters, yet the Latin skip is its least height. If the
    // skips were 54 for Latin and 58 for CJK, the surface would be 54 + 58 = 112 high; with a CJK
    // skip of 50 it would be 108.
    EXPECT_EQ(mixed->h, TTF_FontLineSkip(latin) + std::max(TTF_FontLineSkip(cjk), TTF_FontLineSkip(latin)));
}

TEST_F(Fonts, ArabicIsShapedJoinedRatherThanLetterByLetter) {
    TextRenderer text(findFonts("Arabic"));
    TTF_Font* arabic = text.font(FaceKind::Arabic, false, 40);
    ASSERT_TRUE(arabic);
    // Joined (shaped) letters are narrower than the same letters drawn alone.
    int joined = 0;
    int h = 0;
    // Direction and script stay set on the font, so the single letters below are measured under
    // the same settings as the word.
    TTF_SetFontDirection(arabic, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(arabic, "Arab");
    TTF_SizeUTF8(arabic, "تلميح", &joined, &h);
    int apart = 0;
    // These are the five letters of the word in order, each measured in its isolated form, which
    // is what unshaped drawing would show.
    for (const char* letter : {"ت", "ل", "م", "ي", "ح"}) {
        int w = 0;
        TTF_SizeUTF8(arabic, letter, &w, &h);
        apart += w;
    }
    EXPECT_LT(joined, apart);
}
