// The page's fonts are subsets cut at build time to the game's texts: every
// text the game can show, in every language, must still find each of its
// letters in them and render. Runs under node on the built page's fonts
// (PLIX_WEB_FONTS, set by scripts/web-test).

#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdlib>

#include "base/Utf8.h"
#include "game/strings/NoteTexts.h"
#include "game/strings/Phrases.h"
#include "game/strings/PlixStrings.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/sdl/text/TextRenderer.h"
#include "platform/sdl/text/TextRuns.h"

namespace {

using platform::sdl::FaceKind;

class PageFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0);
        // Node's environment is not the program's: hand the fonts' folder over.
        const char* dir = emscripten_run_script_string("process.env.PLIX_WEB_FONTS || ''");
        ASSERT_TRUE(dir && *dir) << "PLIX_WEB_FONTS names no folder (scripts/web-test sets it)";
        setenv("PLIX_WEB_FONTS", dir, 1);
    }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_F(PageFonts, EachKindIsThereInBothWeightsAndTheCjkFaceFollowsTheLanguage) {
    struct Case {
        const char* language;
        const char* cjkFamily;
    };
    for (const Case& c : {Case{"English", "Noto Sans CJK JP"}, Case{"Japanese", "Noto Sans CJK JP"},
                          Case{"Korean", "Noto Sans CJK KR"}, Case{"ChineseSimplified", "Noto Sans CJK SC"},
                          Case{"ChineseTraditional", "Noto Sans CJK TC"}}) {
        platform::sdl::FontSet set = platform::sdl::findFonts(c.language);
        ASSERT_TRUE(set.problems.empty()) << set.problems[0];
        EXPECT_EQ(set.regular[int(FaceKind::Latin)].family, "Noto Sans");
        EXPECT_EQ(set.regular[int(FaceKind::Arabic)].family, "Noto Sans Arabic");
        EXPECT_EQ(set.regular[int(FaceKind::Cjk)].family, c.cjkFamily);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(set.bold[k].bold) << c.language << " kind " << k;
    }
}

TEST_F(PageFonts, EveryTextOfEveryLanguageHasAllItsGlyphsAndRenders) {
    for (const PlixData::PlixStrings& s : PlixData::PlixStrings::allLanguages()) {
        platform::sdl::FontSet fonts = platform::sdl::findFonts(s.langCode);
        ASSERT_TRUE(fonts.problems.empty()) << fonts.problems[0];
        platform::sdl::TextRenderer text(fonts);
        std::vector<std::string> texts = {s.play, s.hint, s.level + " 150", s.levels, s.get_free_hint,
                                          s.level_complated, s.next_level, s.shareStr, "5\n" + s.hint,
                                          "15x15", "150 / 150", "Ad", "+"};
        for (PlixData::Note note : PlixData::kAllNotes) texts.emplace_back(PlixData::noteText(note, s.langCode));
        for (PlixData::Phrase phrase : PlixData::kAllPhrases) {
            texts.push_back(PlixData::phraseText(phrase, s.langCode, "15x15"));
        }
        texts.insert(texts.end(), {"1:02:03", "150/150"});
        for (const std::string& t : texts) {
            std::u32string missing = text.missingGlyphs(t);
            EXPECT_TRUE(missing.empty()) << s.langCode << ": \"" << t << "\" misses " << base::encodeUtf8(missing);
            for (bool bold : {false, true}) {
                platform::sdl::SurfacePtr surface = text.render(t, 48, bold, {1, 1, 1, 1}, engine::TextAlign::Center);
                ASSERT_TRUE(surface) << s.langCode << ": " << t;
                EXPECT_GT(surface->w, 10);
            }
        }
    }
}

TEST_F(PageFonts, TheNotesOfEveryNoteLanguageHaveAllTheirGlyphs) {
    for (std::string_view language : PlixData::noteLanguages()) {
        platform::sdl::TextRenderer text(platform::sdl::findFonts(std::string(language)));
        for (PlixData::Note note : PlixData::kAllNotes) {
            const std::string t(PlixData::noteText(note, language));
            EXPECT_TRUE(text.missingGlyphs(t).empty()) << language << ": \"" << t << "\"";
        }
    }
}

// The subsets really are cut: a letter no text of the game uses is gone, so
// the coverage above is not that of the whole fonts.
TEST_F(PageFonts, ALetterNoTextUsesIsNotInTheSubsets) {
    platform::sdl::TextRenderer text(platform::sdl::findFonts("Japanese"));
    EXPECT_EQ(text.missingGlyphs("\u9F98"), U"\u9F98");  // a rare CJK ideograph
    EXPECT_EQ(text.missingGlyphs("\u0436"), U"");         // Cyrillic zhe, in the Russian texts
}

}  // namespace
