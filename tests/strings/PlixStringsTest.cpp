/*
 * Checks the language table behind PlixStrings: which set of texts a name gets, what a name
 * without a set gets, and how the records of allLanguages() agree with sets built by name. A table
 * of expected headings drives the checks; the heading shows which set was chosen, while langCode
 * only repeats the name that was asked for. The tests share no mutable state and can run in any
 * order.
 */
#include "game/strings/PlixStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using PlixData::PlixStrings;

namespace {

// Each language's end-panel heading: a text no two languages share, so it
// tells which set a name was given.
struct LanguageCase {
    std::string name;
    // Compared byte by byte as UTF-8, so an accented letter stored in another Unicode form would
    // not match.
    std::string levelCompleted;
};

// The order counts: the allLanguages() test compares entry i here with record i there, so a new
// language must take the same position in both.
const std::vector<LanguageCase> kLanguageTable = {
    {"English", "Level Completed"},
    {"Turkish", "Seviye tamamlandı"},
    {"Afrikaans", "Vlak voltooi"},
    {"Arabic", "اكتمل المستوى"},
    {"German", "Level abgeschlossen"},
    {"Spanish", "Nivel completado"},
    {"French", "Niveau terminé"},
    {"Hungarian", "Szint teljesítve"},
    {"Indonesian", "Level selesai"},
    {"Italian", "Livello completato"},
    {"Japanese", "レベルクリア"},
    {"Korean", "레벨 완료"},
    {"Dutch", "Level voltooid"},
    {"Polish", "Poziom ukończony"},
    {"Portuguese", "Nível concluído"},
    {"Russian", "Уровень пройден"},
    {"Vietnamese", "Cấp độ đã hoàn thành"},
    {"ChineseSimplified", "关卡完成"},
    {"ChineseTraditional", "關卡完成"},
};

// Serves any language, despite its name. langCode is left out, so a fallback set compares equal to
// the English one though the two carry different names.
std::vector<std::string> englishTextsOf(const PlixStrings& s) {
    return {s.play,          s.hint,           s.level,      s.levels,
            s.get_free_hint, s.level_complated, s.next_level, s.shareStr};
}

}  // namespace

TEST(PlixStringsLanguageTable, EveryNameGetsItsOwnSet) {
    for (const LanguageCase& c : kLanguageTable) {
        const PlixStrings strings(c.name);
        EXPECT_EQ(strings.level_complated, c.levelCompleted) << c.name;
        EXPECT_EQ(strings.langCode, c.name);
    }
}

TEST(PlixStringsLanguageTable, NamesWithoutASetFallBackToEnglishButKeepTheirName) {
    const PlixStrings english("English");
    // The near misses pin an exact match: case, blanks and a trailing newline all count. "turkish"
    // keeps "turkish" as its langCode yet shows "Level Completed".
    for (const std::string name : {"Chinese", "Unknown", "Czech", "Greek", "Thai", "", "turkish",
                                   "TURKISH", "Turkish ", " Turkish", "Chinese Simplified",
                                   "chinesesimplified", "Dutch\n", "Ducth"}) {
        const PlixStrings strings(name);
        EXPECT_EQ(strings.langCode, name);
        EXPECT_EQ(englishTextsOf(strings), englishTextsOf(english)) << '"' << name << '"';
    }
}

// The fallback test compares with the English set itself, so a changed English text would still
// pass there; these literals catch it.
TEST(PlixStringsLanguageTable, EnglishEndPanelReadsLevelCompleted) {
    const PlixStrings strings("English");
    EXPECT_EQ(strings.level_complated, "Level Completed");
    EXPECT_EQ(strings.next_level, "Next Level");
    EXPECT_EQ(strings.get_free_hint, "Get Free Hint");
}

TEST(PlixStringsLanguageTable, SimplifiedAndTraditionalChineseDifferButShareTheHint) {
    const PlixStrings simplified("ChineseSimplified");
    const PlixStrings traditional("ChineseTraditional");
    EXPECT_EQ(simplified.hint, traditional.hint);
    EXPECT_NE(simplified.play, traditional.play);
    EXPECT_NE(simplified.level, traditional.level);
    EXPECT_NE(simplified.get_free_hint, traditional.get_free_hint);
    EXPECT_NE(simplified.next_level, traditional.next_level);
    EXPECT_NE(simplified.shareStr, traditional.shareStr);
}

TEST(PlixStringsLanguageTable, LevelAndLevelsShareOneWordOnlyWhereTheLanguageDoes) {
    // Japanese, Chinese and Indonesian write a level and the levels alike.
    for (const std::string name : {"Japanese", "ChineseSimplified", "ChineseTraditional", "Indonesian"}) {
        const PlixStrings strings(name);
        EXPECT_EQ(strings.level, strings.levels) << name;
    }
    EXPECT_EQ(PlixStrings("Indonesian").levels, "Level");
    // The other direction: a singular copied into the plural's field would fail here.
    for (const std::string name : {"English", "German", "Dutch", "Russian"})
        EXPECT_NE(PlixStrings(name).level, PlixStrings(name).levels) << name;
}

TEST(PlixStringsTexts, ArabicShareTextCarriesTheTanweenBeforeTheFinalAlif) {
    // Binding the reference to a member keeps the whole temporary alive until the test ends.
    const std::string& share = PlixStrings("Arabic").shareStr;
    // "...ن" U+064B "ا." : the mark sits between the last two letters.
    const std::string ending = "\xD9\x86\xD9\x8B\xD8\xA7.";
    // Must stop the test on failure: the ending is 7 bytes, and with a shorter text the unsigned
    // subtraction below would wrap and substr would throw.
    ASSERT_GE(share.size(), ending.size());
    EXPECT_EQ(share.substr(share.size() - ending.size()), ending);
}

TEST(PlixStringsTexts, TextsAreSingleLinesWithoutStrayBlanks) {
    for (const PlixStrings& strings : PlixStrings::allLanguages()) {
        for (const std::string& text : englishTextsOf(strings)) {
            EXPECT_EQ(text.find('\n'), std::string::npos) << strings.langCode << ": " << text;
            // Looking at single bytes is enough, since no multi-byte UTF-8 character contains the
            // byte of a blank or a newline. Only the ASCII blank is caught, not a full-width one.
            EXPECT_NE(text.front(), ' ') << strings.langCode << ": " << text;
            EXPECT_NE(text.back(), ' ') << strings.langCode << ": " << text;
        }
    }
}

TEST(PlixStringsAllLanguages, HoldsEveryLanguageOnceEachWithAllEightTexts) {
    const std::vector<PlixStrings> all = PlixStrings::allLanguages();
    // Stops here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(all.size(), kLanguageTable.size());

    std::set<std::string> headings;
    for (size_t i = 0; i < all.size(); ++i) {
        const PlixStrings& strings = all[i];
        EXPECT_EQ(strings.langCode, kLanguageTable[i].name);
        // Building a set from the record's own name must give the same record, so the list and the
        // lookup by name cannot drift apart.
        EXPECT_EQ(strings, PlixStrings(strings.langCode));
        for (const std::string& text : englishTextsOf(strings))
            EXPECT_FALSE(text.empty()) << strings.langCode;
        headings.insert(strings.level_complated);
    }
    // The set drops duplicates: two languages with one heading would leave 18 headings for 19
    // records.
    EXPECT_EQ(headings.size(), all.size());
}

TEST(PlixStringsAllLanguages, EveryLanguageNameHasARecord) {
    const std::vector<PlixStrings> all = PlixStrings::allLanguages();
    for (std::string_view name : PlixStrings::languageNames()) {
        const bool found = std::any_of(all.begin(), all.end(),
                                       [&](const PlixStrings& s) { return s.langCode == name; });
        EXPECT_TRUE(found) << name;
        // Shows that the name did not fall back. This holds only while languageNames() leaves
        // English out.
        EXPECT_NE(PlixStrings(std::string(name)).level_complated, "Level Completed") << name;
    }
}

TEST(PlixStringsTexts, ShareTextsAreDistinctPerLanguage) {
    std::set<std::string> shares;
    // A share text left in English, or copied from another language, collapses in the set and
    // makes it smaller than the list.
    for (const PlixStrings& strings : PlixStrings::allLanguages()) shares.insert(strings.shareStr);
    EXPECT_EQ(shares.size(), PlixStrings::allLanguages().size());
}
