/*
 * Checks how a locale string such as "zh_TW.Big5" becomes a language name, how a name leads back
 * to a locale, and which environment variable supplies that locale. One parameterized test body
 * serves three lists of cases: Chinese, the other languages, and input that falls back to English.
 * Most environment tests pass in a lookup built from a map, so the machine's own settings don't
 * matter. The last test changes the process's real LC_ALL and puts it back.
 */
#include "engine/device/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <optional>
#include <string>

using engine::languageFromLocale;
using engine::localeFromEnvironment;

namespace {

// GoogleTest finds the PrintTo below through argument-dependent lookup, so the two must stay in
// the same namespace.
struct LocaleCase {
    const char* locale;
    const char* language;
};

// How a case reads in the test list and in a failure.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << '"' << c.locale << "\" -> " << c.language; }

class LanguageFromLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageFromLocale, NamesTheLanguage) {
    // The quotes in the message keep an empty locale visible.
    EXPECT_EQ(languageFromLocale(GetParam().locale), GetParam().language) << '"' << GetParam().locale << '"';
}

// Each case named after its locale, letters and digits kept and the rest as
// '_', then its place in the list (two locales may differ only in a '-').
std::string caseName(const testing::TestParamInfo<LocaleCase>& info) {
    std::string name;
    for (const char* c = info.param.locale; *c; ++c) {
        // GoogleTest accepts only ASCII letters, digits and '_' in a parameter's name. Spelling
        // the ranges out keeps the result independent of the C locale.
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        name += plain ? *c : '_';
    }
    // The index keeps names unique, which GoogleTest requires: "zh_TW" and "zh-TW" both reduce to
    // zh_TW, and become zh_TW_4 and zh_TW_8. The empty locale becomes empty_0.
    return (name.empty() ? "empty" : name) + "_" + std::to_string(info.index);
}

// A script outranks the region: HK alone gives traditional, yet "zh-Hans-HK" gives simplified.
// Without a script the region decides, and an unlisted region, or a part that is neither, leaves
// plain "Chinese". Letter case and '_' or '-' make no difference.
INSTANTIATE_TEST_SUITE_P(Chinese, LanguageFromLocale, testing::Values(
    LocaleCase{"zh_CN", "ChineseSimplified"},
    LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"},
    LocaleCase{"zh_CN.GB18030", "ChineseSimplified"},
    LocaleCase{"zh_SG", "ChineseSimplified"},
    LocaleCase{"zh_TW", "ChineseTraditional"},
    LocaleCase{"zh_TW.Big5", "ChineseTraditional"},
    LocaleCase{"zh_HK.UTF-8", "ChineseTraditional"},
    LocaleCase{"zh_MO", "ChineseTraditional"},
    LocaleCase{"zh-TW", "ChineseTraditional"},
    LocaleCase{"ZH_tw", "ChineseTraditional"},
    LocaleCase{"zh_Hans", "ChineseSimplified"},
    LocaleCase{"zh_Hant", "ChineseTraditional"},
    LocaleCase{"zh-Hans-HK", "ChineseSimplified"},
    LocaleCase{"zh-Hant-CN", "ChineseTraditional"},
    LocaleCase{"zh-hant-tw", "ChineseTraditional"},
    LocaleCase{"zh", "Chinese"},
    LocaleCase{"zh.UTF-8", "Chinese"},
    LocaleCase{"zh_US", "Chinese"},
    LocaleCase{"zh_XYZW", "Chinese"}), caseName);

// Region, charset and modifier don't change these answers. Several codes may share a language:
// "in" and "id", "iw" and "he", "nb" and "nn".
INSTANTIATE_TEST_SUITE_P(Languages, LanguageFromLocale, testing::Values(
    LocaleCase{"en_US.UTF-8", "English"},
    LocaleCase{"en_GB", "English"},
    LocaleCase{"tr_TR.UTF-8@euro", "Turkish"},
    LocaleCase{"tr_TR", "Turkish"},
    LocaleCase{"tr", "Turkish"},
    LocaleCase{"TR_tr.utf8", "Turkish"},
    LocaleCase{"af_ZA", "Afrikaans"},
    LocaleCase{"ar_EG.UTF-8", "Arabic"},
    LocaleCase{"de_DE@euro", "German"},
    LocaleCase{"de-AT", "German"},
    LocaleCase{"es_ES", "Spanish"},
    LocaleCase{"es-419", "Spanish"},
    LocaleCase{"fr_CA.UTF-8", "French"},
    LocaleCase{"hu_HU", "Hungarian"},
    LocaleCase{"id_ID", "Indonesian"},
    LocaleCase{"in_ID", "Indonesian"},
    LocaleCase{"it_IT", "Italian"},
    LocaleCase{"ja_JP.eucJP", "Japanese"},
    LocaleCase{"ko_KR.UTF-8", "Korean"},
    LocaleCase{"nl_BE", "Dutch"},
    LocaleCase{"pl_PL", "Polish"},
    LocaleCase{"pt_BR", "Portuguese"},
    LocaleCase{"pt_PT.UTF-8", "Portuguese"},
    LocaleCase{"ru_RU.KOI8-R", "Russian"},
    LocaleCase{"vi_VN", "Vietnamese"},
    LocaleCase{"cs_CZ", "Czech"},
    LocaleCase{"da_DK", "Danish"},
    LocaleCase{"fi_FI", "Finnish"},
    LocaleCase{"el_GR", "Greek"},
    LocaleCase{"he_IL", "Hebrew"},
    LocaleCase{"iw_IL", "Hebrew"},
    LocaleCase{"nb_NO", "Norwegian"},
    LocaleCase{"nn_NO", "Norwegian"},
    LocaleCase{"sv_SE", "Swedish"},
    LocaleCase{"th_TH", "Thai"},
    LocaleCase{"uk_UA", "Ukrainian"},
    LocaleCase{"sr_RS@latin", "SerboCroatian"},
    LocaleCase{"ca_ES@valencia", "Catalan"}), caseName);

// The language part must match whole: "fil_PH" must not pass for "fi", nor "trr" for "tr". Inputs
// such as "_TR" and "@euro" have an empty language part.
INSTANTIATE_TEST_SUITE_P(FallBackToEnglish, LanguageFromLocale, testing::Values(
    LocaleCase{"", "English"},
    LocaleCase{"C", "English"},
    LocaleCase{"C.UTF-8", "English"},
    LocaleCase{"POSIX", "English"},
    LocaleCase{"xx_XX", "English"},
    LocaleCase{"fil_PH", "English"},
    LocaleCase{"_TR", "English"},
    LocaleCase{".UTF-8", "English"},
    LocaleCase{"@euro", "English"},
    LocaleCase{"-", "English"},
    LocaleCase{"trr", "English"},
    LocaleCase{"t", "English"},
    LocaleCase{"Turkish", "English"}), caseName);

// Asked for by name, a locale of no known language gives nothing, where the
// system's locale would fall back to English.
TEST(KnownLanguageFromLocale, NamesOnlyLanguagesItKnows) {
    struct Case {
        const char* locale;
        // Empty means no known language, which differs from the "English" that "C" and "POSIX"
        // name outright.
        std::optional<std::string> language;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "German"}, {"pt-BR", "Portuguese"}, {"zh_Hant", "ChineseTraditional"},
        {"zh", "Chinese"},         {"cs", "Czech"},         {"C", "English"},
        {"POSIX", "English"},      {"C.UTF-8", "English"},  {"en", "English"},
        {"", std::nullopt},        {"xx_XX", std::nullopt}, {"German", std::nullopt},
        {"t", std::nullopt},       {"_DE", std::nullopt},   {"cc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::knownLanguageFromLocale(c.locale), c.language) << '"' << c.locale << '"';
}

TEST(LocaleOfLanguage, GivesTheShortestLocaleThatNamesTheLanguageBack) {
    for (const char* name : {"English", "German", "Turkish", "Indonesian", "Hebrew", "Norwegian", "SerboCroatian",
                             "ChineseSimplified", "ChineseTraditional", "Chinese"}) {
        const std::string locale = engine::localeOfLanguage(name);
        // Needed beside the round trip: an empty locale falls back to English, so for "English"
        // the next check alone would accept it.
        EXPECT_FALSE(locale.empty()) << name;
        EXPECT_EQ(languageFromLocale(locale), name) << locale;
    }
    // The round trip would accept any code of a language; these pin the one chosen, "id" over "in"
    // and "zh_TW" over "zh_Hant".
    EXPECT_EQ(engine::localeOfLanguage("German"), "de");
    EXPECT_EQ(engine::localeOfLanguage("Indonesian"), "id");
    EXPECT_EQ(engine::localeOfLanguage("ChineseTraditional"), "zh_TW");
    // Names match exactly, case included, and an unknown one gives an empty string.
    for (const char* name : {"Klingon", "", "german", "Unknown"}) EXPECT_EQ(engine::localeOfLanguage(name), "") << name;
}

// An environment made of a few variables; anything else is unset.
engine::EnvironmentLookup environment(std::map<std::string, std::string> vars) {
    // The lambda owns the map, so the pointers it returns last as long as the function object
    // holding it. An unset variable gives null, as with getenv, while one set to nothing gives "".
    return [vars = std::move(vars)](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(LocaleFromEnvironment, FirstNonEmptyOfLcAllLcMessagesLangWins) {
    struct Case {
        std::map<std::string, std::string> vars;
        std::string locale;
    };
    // An empty variable counts as unset and passes the choice on: with LC_ALL and LC_MESSAGES
    // empty, LANG's "ja_JP" wins. LC_CTYPE, LANGUAGE and LC_TIME have no say.
    const Case cases[] = {
        {{{"LC_ALL", "tr_TR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "tr_TR.UTF-8"},
        {{{"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "de_DE"},
        {{{"LANG", "fr_FR"}}, "fr_FR"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP"}}, "ja_JP"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "ko_KR"}, {"LANG", ""}}, "ko_KR"},
        {{{"LC_CTYPE", "ru_RU"}, {"LANGUAGE", "pl_PL"}, {"LC_TIME", "it_IT"}}, ""},
        {{{"LC_ALL", ""}, {"LANG", ""}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(localeFromEnvironment(environment(c.vars)), c.locale);
}

TEST(LocaleFromEnvironment, EnvironmentLocaleGivesTheLanguage) {
    EXPECT_EQ(languageFromLocale(localeFromEnvironment(
                  environment({{"LC_ALL", ""}, {"LANG", "zh_TW.UTF-8"}}))),
              "ChineseTraditional");
    // With nothing set the locale is "", which falls back to English.
    EXPECT_EQ(languageFromLocale(localeFromEnvironment(environment({}))), "English");
}

TEST(LocaleFromEnvironment, ReadsTheProcessEnvironment) {
    const char* before = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the pointer from getenv. The optional keeps unset
    // apart from empty.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    ASSERT_EQ(setenv("LC_ALL", "vi_VN.UTF-8", 1), 0);
    // EXPECT rather than ASSERT, so a mismatch still reaches the restore below.
    EXPECT_EQ(localeFromEnvironment(), "vi_VN.UTF-8");
    if (saved) setenv("LC_ALL", saved->c_str(), 1);
    else unsetenv("LC_ALL");
}

}  // namespace
