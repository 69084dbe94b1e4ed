// The command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/Options.h"
#include "engine/device/SystemLanguage.h"
#include "game/strings/PlixStrings.h"

using app::parseOptions;

namespace {
// Feeds argument lists to parseOptions as main would, with a program name put in front, and checks
// either the parsed options or the error text. A result holds options when the line was accepted;
// otherwise options is empty and error gives the reason, so tests look at options before reading
// through it. The language tests also call interfaceLanguage directly, to tie the names, the codes
// and the refusal text together.
app::ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "plix");
    return parseOptions(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(Options, ReadsEveryOption) {
    auto p = parse({"--headless", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--lang", "Turkish", "--size",
                    "720x1280", "--seed", "42", "--platform", "Android", "--ads", "fill=0", "--today", "2027-01-04"});
    ASSERT_TRUE(p.options) << p.error;
    const auto& o = *p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir->string(), "/tmp/d");
    EXPECT_EQ(o.assets->string(), "/tmp/a");
    EXPECT_EQ(*o.lang, "Turkish");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.platform, "Android");
    EXPECT_EQ(*o.ads, "fill=0");
    // 57 years of 365 days make 20805, the 14 leap days from 1972 to 2024 bring it to 20819 for 1
    // January, and three more days give 20822.
    EXPECT_EQ(*o.today, 20822) << "2027-01-04 as days since 1970-01-01";
}

TEST(Options, DefaultsAreAPortraitPhoneWithAWindow) {
    auto p = parse({});
    ASSERT_TRUE(p.options);
    EXPECT_FALSE(p.options->headless);
    EXPECT_EQ(p.options->width, 1080);
    EXPECT_EQ(p.options->height, 1920);
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    // The large numbers lie just past the range: 2147483648 is one over the int maximum and
    // 18446744073709551616 is 2^64. "1e3" and "4.1.2027" begin with digits, so a parser that stops
    // at the first other character would accept them, and strtoull would turn a seed of "-1" into
    // the largest value.
    const std::vector<std::vector<const char*>> cases = {
        {"--size", "big"}, {"--size", "10x10"}, {"--seed", "x"}, {"--data-dir"}, {"--frames", "-1"}, {"--what"},
        {"--frames", "2147483648"}, {"--frames", "99999999999999999999"}, {"--seed", "-1"},
        {"--seed", "18446744073709551616"}, {"--size", "99999999999x100"}, {"--frames", "1e3"},
        {"--today"}, {"--today", "tomorrow"}, {"--today", "2027-02-30"}, {"--today", "4.1.2027"},
    };
    for (const auto& c : cases) {
        auto p = parse(c);
        // Some cases are an option without its value, so c[1] may not exist.
        EXPECT_FALSE(p.options) << c[0] << " " << (c.size() > 1 ? c[1] : "");
        EXPECT_FALSE(p.error.empty());
    }
}

TEST(Options, TheLargestNumbersStillFit) {
    auto p = parse({"--frames", "2147483647", "--seed", "18446744073709551615"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(*p.options->frames, 2147483647);
    EXPECT_EQ(*p.options->seed, 18446744073709551615ull);
}

TEST(Options, TheLanguageIsANameACodeOrALocale) {
    struct Case {
        const char* value;
        const char* language;
    };
    // Encoding, modifier and, outside Chinese, region do not change the result. For Chinese the
    // script outranks the region: zh_HK is traditional, but zh-Hans-HK is simplified. "in" is the
    // older code for Indonesian.
    const Case cases[] = {
        {"German", "German"},
        {"german", "German"},
        {"de", "German"},
        {"DE", "German"},
        {"de_DE.UTF-8", "German"},
        {"de-AT", "German"},
        {"de_CH@euro", "German"},
        {"pt_BR", "Portuguese"},
        {"pt-PT.UTF-8", "Portuguese"},
        {"en", "English"},
        {"en_GB.UTF-8", "English"},
        {"C", "English"},
        {"in_ID", "Indonesian"},
        {"zh_CN", "ChineseSimplified"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh_Hant", "ChineseTraditional"},
        {"zh-Hans-HK", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"Chinese", "ChineseSimplified"},
        {"chinesetraditional", "ChineseTraditional"},
    };
    for (const Case& c : cases) {
        auto p = parse({"--lang", c.value});
        ASSERT_TRUE(p.options) << c.value << ": " << p.error;
        EXPECT_EQ(*p.options->lang, c.language) << c.value;
    }
    // Every language of the game, by its name and by the code the refusal names.
    std::vector<std::string> names{"English"};
    for (std::string_view name : PlixData::PlixStrings::languageNames()) names.emplace_back(name);
    for (const std::string& name : names) {
        // Name to code and back must return the same name, so two languages sharing one code would
        // fail here.
        const std::string code = engine::localeOfLanguage(name);
        EXPECT_EQ(app::interfaceLanguage(name), name);
        EXPECT_EQ(app::interfaceLanguage(code), name) << code;
    }
}

TEST(Options, ALanguageTheGameDoesNotSpeakIsRefusedNamingTheFormsItTakes) {
    struct Case {
        const char* value;
        const char* reason;
    };
    // A code of a known language without texts is refused by that language's name, as cs is. The
    // name "Czech" gets the general reason, and a trailing blank spoils "German " although letter
    // case is ignored.
    const Case cases[] = {
        {"xx", "no language of the game"},       {"Klingon", "no language of the game"},
        {"", "no language of the game"},         {"Ducth", "no language of the game"},
        {"deu", "no language of the game"},      {"German ", "no language of the game"},
        {"cs_CZ.UTF-8", "no Czech texts"},       {"el", "no Greek texts"},
        {"Czech", "no language of the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\"");
        auto p = parse({"--lang", c.value});
        ASSERT_FALSE(p.options);
        // rfind with position 0 can match only at the start, so this is a prefix test; the value
        // must be echoed as typed.
        EXPECT_EQ(p.error.rfind(std::string("--lang ") + c.value + ": ", 0), 0u) << p.error;
        for (const char* part : {c.reason, "ISO 639-1", "de_DE.UTF-8", "English (en)", "German (de)",
                                 "ChineseSimplified (zh_CN)", "ChineseTraditional (zh_TW)"}) {
            EXPECT_NE(p.error.find(part), std::string::npos) << part << " in: " << p.error;
        }
    }
    // A missing value is a different case from the empty one in the table.
    EXPECT_FALSE(parse({"--lang"}).options);
}
