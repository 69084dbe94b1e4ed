// What must hold of every language's texts, whatever their words: every text
// there and not empty, written in the language's own script (so a set cannot
// stand under another language's name, nor come out garbled), shaped for
// where it is shown; and the chain from the system locale to the set that is
// shown. The words themselves live once, in the string table; PlixStringsTest
// pins one text per language, enough to tell which set a name gets. That
// every text draws with no missing glyph is checked with the fonts each build
// picks: tests/sdl/TextTest.cpp (the desktop's) and tests/web/PageFontsTest.cpp
// (the page's subsets).

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "engine/device/SystemLanguage.h"
#include "game/strings/PlixStrings.h"
#include "platform/sdl/text/TextRuns.h"

using PlixData::PlixStrings;

namespace {

struct Text {
    const char* field;
    std::string value;
};

std::vector<Text> textsOf(const PlixStrings& s) {
    return {{"play", s.play},
            {"hint", s.hint},
            {"level", s.level},
            {"levels", s.levels},
            {"get_free_hint", s.get_free_hint},
            {"level_complated", s.level_complated},
            {"next_level", s.next_level},
            {"shareStr", s.shareStr}};
}

// Every language that has a set, English (the fallback) first.
std::vector<std::string> everyLanguage() {
    std::vector<std::string> names{"English"};
    for (std::string_view name : PlixStrings::languageNames()) names.emplace_back(name);
    return names;
}

// Letters, not blanks, digits, punctuation or combining marks.
bool isLetter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c >= 0x0300 && c <= 0x036F) return false;  // combining accents
    if (c >= 0x064B && c <= 0x065F) return false;  // Arabic vowel marks (the tanween)
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
    if (c >= 0xFF00 && c <= 0xFF0F) return false;  // full-width punctuation
    return true;
}

bool latin(char32_t c) {
    return c < 0x80 || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}
bool cyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }
bool arabic(char32_t c) { return c >= 0x0600 && c <= 0x06FF; }
bool han(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool kana(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }
bool hangul(char32_t c) { return c >= 0xAC00 && c <= 0xD7AF; }

using Script = std::function<bool(char32_t)>;

// The script each language writes its own words in.
Script scriptOf(const std::string& language) {
    if (language == "Arabic") return arabic;
    if (language == "Russian") return cyrillic;
    if (language == "Japanese") return [](char32_t c) { return han(c) || kana(c); };
    if (language == "Korean") return hangul;
    if (language == "ChineseSimplified" || language == "ChineseTraditional") return han;
    return latin;
}

TEST(LanguageTexts, EveryLanguageHasEveryTextAndNoneIsEmpty) {
    const std::vector<std::string> names = everyLanguage();
    ASSERT_EQ(names.size(), 19u);
    for (const std::string& name : names) {
        const PlixStrings strings(name);
        EXPECT_EQ(strings.langCode, name);
        for (const Text& t : textsOf(strings)) EXPECT_FALSE(t.value.empty()) << name << " " << t.field;
        if (name != "English") {
            // A set of its own: not the English one left in place.
            EXPECT_NE(strings.level_complated, PlixStrings("English").level_complated) << name;
            EXPECT_NE(strings.play, PlixStrings("English").play) << name;
        }
    }
    EXPECT_EQ(PlixStrings::allLanguages().size(), names.size());
}

// The labels are all in the language's script; the share text is a sentence
// in it too, though it may carry the game's name in Latin letters.
TEST(LanguageTexts, EachLanguageWritesItsWordsInItsOwnScript) {
    for (const std::string& name : everyLanguage()) {
        const Script script = scriptOf(name);
        const bool latinLanguage = script(U'a');
        for (const Text& t : textsOf(PlixStrings(name))) {
            const std::u32string letters = base::decodeUtf8(t.value);
            int own = 0;
            for (char32_t c : letters) {
                ASSERT_NE(c, 0xFFFD) << name << " " << t.field << ": not UTF-8";
                if (!isLetter(c)) continue;
                const bool isOwn = script(c);
                own += isOwn ? 1 : 0;
                const bool allowedLatin = std::string(t.field) == "shareStr" && c < 0x80;
                EXPECT_TRUE(isOwn || allowedLatin)
                    << name << " " << t.field << ": U+" << std::hex << static_cast<unsigned>(c) << " in \""
                    << t.value << "\"";
            }
            if (!latinLanguage) {
                EXPECT_GT(own, 0) << name << " " << t.field << ": \"" << t.value << "\"";
            }
        }
    }
}

// Labels are single short lines without a full stop; the share text is the
// one sentence, naming the game and ending with a full stop.
TEST(LanguageTexts, LabelsAreShortLinesAndTheShareTextIsOneSentenceNamingTheGame) {
    for (const PlixStrings& strings : PlixStrings::allLanguages()) {
        for (const Text& t : textsOf(strings)) {
            const std::u32string letters = base::decodeUtf8(t.value);
            const bool share = std::string(t.field) == "shareStr";
            const bool fullStop = !letters.empty() && (letters.back() == U'.' || letters.back() == U'。');
            EXPECT_EQ(fullStop, share) << strings.langCode << " " << t.field << ": \"" << t.value << "\"";
            EXPECT_EQ(t.value.find('\n'), std::string::npos) << strings.langCode << " " << t.field;
            if (share) {
                EXPECT_NE(t.value.find("Plix"), std::string::npos) << strings.langCode << ": \"" << t.value << "\"";
            } else {
                EXPECT_LE(letters.size(), 40u) << strings.langCode << " " << t.field << ": \"" << t.value << "\"";
            }
        }
    }
}

// The chain the game runs at start: the system locale names a language, and
// the name picks the set. A locale of a language without a set, plain
// Chinese and the C locale all get the English texts under their own name.
TEST(LanguageTexts, TheSystemLocalePicksTheSetOfItsLanguage) {
    struct Case {
        const char* locale;
        const char* language;  // the name the locale gives
        const char* set;       // the language whose texts are shown
    };
    const Case cases[] = {
        {"en_US.UTF-8", "English", "English"},
        {"tr_TR.UTF-8", "Turkish", "Turkish"},
        {"af_ZA", "Afrikaans", "Afrikaans"},
        {"ar_EG.UTF-8", "Arabic", "Arabic"},
        {"de_AT@euro", "German", "German"},
        {"es-419", "Spanish", "Spanish"},
        {"fr_CA.UTF-8", "French", "French"},
        {"hu_HU", "Hungarian", "Hungarian"},
        {"in_ID", "Indonesian", "Indonesian"},
        {"it_IT", "Italian", "Italian"},
        {"ja_JP.eucJP", "Japanese", "Japanese"},
        {"ko_KR.UTF-8", "Korean", "Korean"},
        {"nl_BE", "Dutch", "Dutch"},
        {"pl_PL", "Polish", "Polish"},
        {"pt_BR", "Portuguese", "Portuguese"},
        {"ru_RU.KOI8-R", "Russian", "Russian"},
        {"vi_VN", "Vietnamese", "Vietnamese"},
        {"zh_CN.UTF-8", "ChineseSimplified", "ChineseSimplified"},
        {"zh-Hant-HK", "ChineseTraditional", "ChineseTraditional"},
        {"zh_TW.Big5", "ChineseTraditional", "ChineseTraditional"},
        {"zh", "Chinese", "English"},
        {"cs_CZ", "Czech", "English"},
        {"el_GR.UTF-8", "Greek", "English"},
        {"C", "English", "English"},
        {"", "English", "English"},
    };
    std::set<std::string> setsShown;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.locale + "\"");
        const std::string name = engine::languageFromLocale(c.locale);
        EXPECT_EQ(name, c.language);
        const PlixStrings strings(name);
        EXPECT_EQ(strings.langCode, name);
        const PlixStrings expected(c.set);
        for (size_t i = 0; i < textsOf(strings).size(); ++i) {
            EXPECT_EQ(textsOf(strings)[i].value, textsOf(expected)[i].value) << textsOf(strings)[i].field;
        }
        setsShown.insert(strings.level_complated);
    }
    // Every one of the 19 sets is reached from some locale.
    EXPECT_EQ(setsShown.size(), everyLanguage().size());
}

}  // namespace
