/*
 * Turns locale strings into language names and back. A locale is cut into lower-case language,
 * script and region; Chinese is then named from script and region, the C locale counts as English,
 * and other languages are looked up in one table. The reverse lookup reads the same table, so both
 * directions change together when an entry is added.
 */
#include "engine/device/SystemLanguage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kEnglish = "English";

struct LanguageCode {
    std::string_view code;  // ISO 639, lower case
    std::string_view name;
};

// Chinese is not here: its name depends on script and region.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"}, {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},      {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},    {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hi", "Hindi"},      {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},   {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"},     {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},       {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},    {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

// These three handle ASCII alone and do not consult the process's locale, so a Turkish setting
// cannot change how "I" is lowered.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char toLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool allOf(std::string_view s, bool (*pred)(char)) {
    // `all_of` is true for an empty range, so emptiness is ruled out separately.
    return !s.empty() && std::all_of(s.begin(), s.end(), pred);
}

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), toLower);
    return out;
}

// The parts of "ll[_Ssss][_RR]" or "ll-Ssss-RR" that decide the name, lower case.
struct LocaleParts {
    std::string language;
    std::string script;
    std::string region;
};

// "zh-Hant_TW.UTF-8" loses ".UTF-8", splits at either separator and gives "zh", "hant" and "tw".
// Parts that look like neither script nor region are skipped.
LocaleParts splitLocale(std::string_view locale) {
    // The encoding (".UTF-8") and the modifier ("@euro") say nothing of the language.
    locale = locale.substr(0, locale.find_first_of(".@"));

    std::vector<std::string_view> parts;
    while (true) {
        const size_t sep = locale.find_first_of("_-");
        // Without a separator `sep` is npos and `substr` takes the rest, so even an empty locale
        // yields one (empty) part and `parts.front()` below is valid.
        parts.push_back(locale.substr(0, sep));
        if (sep == std::string_view::npos) break;
        locale.remove_prefix(sep + 1);
    }

    LocaleParts out;
    out.language = lowered(parts.front());
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const bool isScript = part.size() == 4 && allOf(part, isAlpha);
        // Two letters such as "TW", or a three-digit area code such as "419".
        const bool isRegion = (part.size() == 2 && allOf(part, isAlpha)) ||
                              (part.size() == 3 && allOf(part, isDigit));
        // A script only counts before the region, as in "zh-Hant-TW".
        if (isScript && out.script.empty() && out.region.empty())
            out.script = lowered(part);
        else if (isRegion && out.region.empty())
            out.region = lowered(part);
    }
    return out;
}

// Script outranks region, so "zh-Hans-TW" is simplified. The views returned refer to string
// literals and outlive `parts`.
std::string_view chineseName(const LocaleParts& parts) {
    if (parts.script == "hans") return "ChineseSimplified";
    if (parts.script == "hant") return "ChineseTraditional";
    if (parts.region == "cn" || parts.region == "sg") return "ChineseSimplified";
    if (parts.region == "tw" || parts.region == "hk" || parts.region == "mo") return "ChineseTraditional";
    return "Chinese";
}

}  // namespace

std::optional<std::string> knownLanguageFromLocale(std::string_view locale) {
    const LocaleParts parts = splitLocale(locale);
    // Has to be handled apart from the table, which has no entry for "zh".
    if (parts.language == "zh") return std::string(chineseName(parts));
    if (parts.language == "c" || parts.language == "posix") return std::string(kEnglish);
    for (const LanguageCode& entry : kLanguages)
        if (parts.language == entry.code) return std::string(entry.name);
    return std::nullopt;
}

std::string languageFromLocale(std::string_view locale) {
    return knownLanguageFromLocale(locale).value_or(std::string(kEnglish));
}

// The first table entry with the name wins, so the order of entries matters where codes share one:
// "Hebrew" gives "he" rather than "iw", and "Norwegian" gives "nb".
std::string localeOfLanguage(std::string_view name) {
    if (name == "ChineseSimplified") return "zh_CN";
    if (name == "ChineseTraditional") return "zh_TW";
    if (name == "Chinese") return "zh";
    for (const LanguageCode& entry : kLanguages)
        if (name == entry.name) return std::string(entry.code);
    return {};
}

const char* environmentVariable(const char* name) { return std::getenv(name); }

std::string localeFromEnvironment(const EnvironmentLookup& lookup) {
    // The order is the precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable
    // set to an empty string is passed over like an unset one.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace engine
