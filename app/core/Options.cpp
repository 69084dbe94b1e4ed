/*
 * Turns the command line into an Options value, or into one message about the first argument that
 * cannot be accepted. The loop in parseOptions walks the arguments from left to right and converts
 * each value as it is met, so a repeated option keeps its last value. Small strict parsers do the
 * conversion and refuse a value that is only partly readable. Language values go through
 * interfaceLanguage, which checks them against the same list that the error message prints.
 */
#include "app/core/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/CivilDate.h"

#include "engine/device/SystemLanguage.h"
#include "game/strings/PlixStrings.h"

namespace app {

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, and
// comparing ptr with the end turns "12px" into a failure. Empty text, leading spaces and a leading
// plus sign fail too.
bool parseInt(std::string_view text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

// For an unsigned type from_chars takes no minus sign, so "-1" fails instead of wrapping to a huge
// value; one past the 64-bit maximum fails as out of range.
bool parseUnsigned(std::string_view text, uint64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

// Splits at the first 'x', so "1080x1920" gives 1080 and 1920, while "10x20x30" fails because
// "20x30" is not a whole number. The outputs are written only after both halves pass, so a refused
// size leaves them as they were.
bool parseSize(std::string_view text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    long long a = 0;
    long long b = 0;
    if (!parseInt(text.substr(0, x), a) || !parseInt(text.substr(x + 1), b)) return false;
    // Both ends are inclusive. Checking while the values are still long long keeps the casts below
    // from cutting off a large number.
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Every language the interface speaks, English first.
std::vector<std::string> spokenLanguages() {
    std::vector<std::string> names{"English"};
    for (std::string_view name : PlixData::PlixStrings::languageNames()) names.emplace_back(name);
    return names;
}

// Folds ASCII letters only, whatever the process locale. The sizes are compared first because this
// form of std::equal reads as many characters from b as a has.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

std::string languageError(std::string_view value) {
    std::string message = "--lang " + std::string(value) + ": ";
    // Tells a language that is recognised but has no texts here from a value that is not
    // recognised at all.
    const std::optional<std::string> known = engine::knownLanguageFromLocale(value);
    message += known ? "the game has no " + *known + " texts" : "names no language of the game";
    message += "; give a language's name, its ISO 639-1 code or a locale (such as de_DE.UTF-8, pt_BR, zh_Hant): ";
    const std::vector<std::string> names = spokenLanguages();
    for (size_t i = 0; i < names.size(); ++i) {
        message += (i ? ", " : "") + names[i] + " (" + engine::localeOfLanguage(names[i]) + ")";
    }
    return message;
}

}  // namespace

// Names are tried before locales, and a match returns the table's own spelling, so "german" comes
// back as "German".
std::optional<std::string> interfaceLanguage(std::string_view value) {
    const std::vector<std::string> names = spokenLanguages();
    for (const std::string& name : names)
        if (sameIgnoringCase(value, name)) return name;
    std::optional<std::string> language = engine::knownLanguageFromLocale(value);
    if (!language && sameIgnoringCase(value, "Chinese")) language = "Chinese";
    // The plain name has no script, so it is settled as Simplified before the search below, which
    // compares names exactly.
    if (language == "Chinese") language = "ChineseSimplified";
    // A locale can name a real language that the game does not speak; that ends as nothing, like
    // an unknown value.
    if (language && std::find(names.begin(), names.end(), *language) != names.end()) return language;
    return std::nullopt;
}

std::string usageText() {
    return "usage: plix [options]\n"
           "  --headless            run without a window; read driver commands (JSON lines) on stdin\n"
           "  --script FILE|-       with the window: read driver commands from FILE or stdin\n"
           "  --data-dir DIR        keep progress in DIR (default $XDG_DATA_HOME/plix or ~/.local/share/plix)\n"
           "  --assets DIR          read the game's assets from DIR\n"
           "  --lang LANG           interface language: a name, ISO 639-1 code or locale (German, de, de_DE.UTF-8, zh_TW)\n"
           "  --size WxH            screen size in pixels (default 1080x1920)\n"
           "  --seed N              seed the random generator\n"
           "  --platform NAME       act as that platform (Linux, Android)\n"
           "  --today YYYY-MM-DD    take that date for today (the daily puzzle's day)\n"
           "  --frames N --screenshot PATH   screenshot of the main menu after N frames, then quit\n"
           "  --ads LIST            scripted advertising outcomes, e.g. fill=0,fail_show=1,reward_amount=10\n"
           "  --help                this text\n";
}

// On success the options are set and the error is empty; on failure the options are absent, so a
// caller never sees half-read settings. --help does not stop the loop, and a bad argument after it
// still fails.
ParsedOptions parseOptions(int argc, const char* const* argv) {
    Options o;
    auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Advances the loop's own index, so the value is not read again as an option. The next
        // argument is taken even when it begins with a dash, which is what lets "--script -" mean
        // standard input.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return fail("--data-dir needs a folder");
            o.dataDir = std::filesystem::path(v);
        } else if (arg == "--assets") {
            if (!value(v)) return fail("--assets needs a folder");
            o.assets = std::filesystem::path(v);
        } else if (arg == "--lang") {
            if (!value(v)) return fail("--lang needs a language: a name, an ISO 639-1 code or a locale");
            o.lang = interfaceLanguage(v);
            if (!o.lang) return fail(languageError(v));
        } else if (arg == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height)) return fail("--size needs WIDTHxHEIGHT, e.g. 1080x1920");
        } else if (arg == "--seed") {
            uint64_t n = 0;
            if (!value(v) || !parseUnsigned(v, n)) return fail("--seed needs an integer from 0 to 18446744073709551615");
            o.seed = n;
        } else if (arg == "--platform") {
            if (!value(v)) return fail("--platform needs a name");
            o.platform = std::string(v);
        } else if (arg == "--today") {
            if (!value(v)) return fail("--today needs a date such as 2027-01-04");
            o.today = base::parseIsoDate(v);
            if (!o.today) return fail("--today needs a date such as 2027-01-04, not " + std::string(v));
        } else if (arg == "--script") {
            if (!value(v)) return fail("--script needs a file or -");
            o.script = std::string(v);
        } else if (arg == "--frames") {
            long long n = 0;
            // The order matters: n is compared only after it has been parsed, and the upper bound
            // makes the cast to int below exact.
            if (!value(v) || !parseInt(v, n) || n < 0 || n > std::numeric_limits<int>::max()) {
                return fail("--frames needs a count from 0 to " + std::to_string(std::numeric_limits<int>::max()));
            }
            o.frames = static_cast<int>(n);
        } else if (arg == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs a file");
            o.screenshot = std::filesystem::path(v);
        } else if (arg == "--ads") {
            if (!value(v)) return fail("--ads needs a list such as fill=1,fail_show=0");
            o.ads = std::string(v);
        } else {
            // There are no positional arguments, so a stray word ends here as well as a misspelt
            // option.
            return fail("unknown option " + std::string(arg));
        }
    }
    return {o, {}};
}

}  // namespace app
