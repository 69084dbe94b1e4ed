/*
 * Writes the measured figures of levels as lines of text, reads them back, and reports figures
 * that no longer match their level. figuresLine() and parseFiguresLine() share one fixed order of
 * fields, so a change to one needs the same change in the other. Each line carries a hash of the
 * level's text, which staleFigures() compares with the text it is given. Reading a file stops at
 * the first bad line and returns nothing but the reason.
 */
#include "levels/FiguresFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace levels {

namespace {

// The shortest of 15 to 17 significant digits that reads back as the same
// double (17 always do).
std::string exactText(double value) {
    char buffer[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        // 0.1 reads back at 15 digits and is written as 0.1; one third needs 16. The shortest form
        // keeps lines readable without losing the exact value.
        if (digits == 17 || std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

// The fields of a line, split at single spaces.
std::vector<std::string_view> fields(std::string_view line) {
    // Nothing is merged or dropped: two spaces in a row give an empty field between them, and an
    // empty line gives one empty field. The views point into the caller's text, which must outlive
    // them.
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(' ', from);
        out.push_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

bool readInt(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so 12x fails, as do a leading plus and a number too large
    // for int. In the case of 12x the value has already been set, so callers must not use it after
    // false.
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

bool readFlag(std::string_view text, bool& value) {
    int n = 0;
    if (!readInt(text, n) || (n != 0 && n != 1)) return false;
    value = n == 1;
    return true;
}

// A finite number, as exactText() writes it (no locale, no hex, no spaces).
bool readDouble(std::string_view text, double& value) {
    if (text.empty() || text.size() > 32) return false;
    for (char c : text) {
        // Keeps out forms that strtod would accept but exactText() never writes for a finite
        // number, such as inf, nan, hexadecimal or leading blanks.
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e')) return false;
    }
    // strtod needs a closing zero byte, which a view into a longer line does not have.
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // Turns down text that is only partly a number, such as 1.5-2, and values like 1e999 that
    // overflow to infinity.
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

constexpr int kFields = 20;

}  // namespace

// The 64-bit FNV-1a hash of the bytes. Any byte counts, so a changed line ending or comment is
// expected to give another key too. Reading as unsigned char keeps bytes above 127 from being
// sign-extended, and the product wraps at 64 bits.
uint64_t levelTextKey(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The name is written as it is, so it must not contain a space: the reader would then find too
// many fields and refuse the line.
std::string figuresLine(const LevelFigures& level) {
    const StrongPlayerReport& s = level.measure.strong;
    const CasualPlayerReport& k = level.measure.casual;
    char key[20];
    // Padded with zeros to 16 digits, because the reader refuses a key of any other length.
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(level.key));
    std::string line = level.name + " " + key;
    for (int n : {static_cast<int>(s.solved), static_cast<int>(s.capped), s.pieces, s.forcedSteps, s.regionSteps,
                  s.lookaheadSteps, s.lookaheadTrials, s.longestChain, s.guesses}) {
        line += " " + std::to_string(n);
    }
    line += " " + exactText(s.wrongGuesses) + " " + exactText(s.seconds);
    for (int n : {s.firstStuckCell, s.firstGuessCell, k.runs, k.finished}) line += " " + std::to_string(n);
    line += " " + exactText(k.medianDrops);
    for (int n : {k.leastDrops, level.measure.preFilledPerMille}) line += " " + std::to_string(n);
    return line;
}

std::optional<LevelFigures> parseFiguresLine(std::string_view line, std::string* problem) {
    // The caller may pass null for the problem and still learn of the failure from the empty
    // result.
    auto fail = [&](const std::string& why) -> std::optional<LevelFigures> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    const auto f = fields(line);
    // Checked before anything else, as the fixed indexes up to f[19] below depend on it.
    if (static_cast<int>(f.size()) != kFields) {
        return fail(std::to_string(f.size()) + " fields where " + std::to_string(kFields) + " are due");
    }
    LevelFigures level;
    level.name = std::string(f[0]);
    if (level.name.empty()) return fail("no level name");
    {
        const auto [end, ec] = std::from_chars(f[1].data(), f[1].data() + f[1].size(), level.key, 16);
        if (f[1].size() != 16 || ec != std::errc{} || end != f[1].data() + f[1].size()) {
            return fail("the key is not 16 hexadecimal digits: " + std::string(f[1]));
        }
    }
    StrongPlayerReport& s = level.measure.strong;
    CasualPlayerReport& k = level.measure.casual;
    // From here on the first bad field ends the reading, since ok short-circuits the rest. The
    // level is then dropped, so half-read figures never reach the caller.
    bool ok = readFlag(f[2], s.solved) && readFlag(f[3], s.capped);
    int* const counts[] = {&s.pieces, &s.forcedSteps, &s.regionSteps, &s.lookaheadSteps, &s.lookaheadTrials, &s.longestChain,
                           &s.guesses};
    // The seven counts are fields 4 to 10, in the order of the array; the next figure is field 11.
    for (std::size_t i = 0; i < std::size(counts); ++i) ok = ok && readInt(f[4 + i], *counts[i]);
    ok = ok && readDouble(f[11], s.wrongGuesses) && readDouble(f[12], s.seconds) && readInt(f[13], s.firstStuckCell) &&
         readInt(f[14], s.firstGuessCell) && readInt(f[15], k.runs) && readInt(f[16], k.finished) &&
         readDouble(f[17], k.medianDrops) && readInt(f[18], k.leastDrops) && readInt(f[19], level.measure.preFilledPerMille);
    if (!ok) return fail("a figure is not a number of its kind");
    return level;
}

std::string figuresFileText(const std::vector<LevelFigures>& levels) {
    // Each heading line must begin with #, or parseFiguresFile() would read it as a level.
    std::string text =
        "# Both player models over every level, written by plix-levels figures (plix-levels figures --check\n"
        "# measures them again). A line a level: file, key of its bytes; strong player: solved, capped, pieces,\n"
        "# forced, region, lookahead, tried, chain, guesses, wrong guesses, seconds, first stuck cell, first\n"
        "# guess cell; casual player: runs, finished, median drops, least drops; pre-filled per mille.\n";
    for (const auto& level : levels) text += figuresLine(level) + "\n";
    return text;
}

std::optional<std::vector<LevelFigures>> parseFiguresFile(std::string_view text, std::string* problem) {
    std::vector<LevelFigures> levels;
    std::set<std::string> names;
    int number = 0;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        // The last line may lack its newline. The next start is then one past the end of the text,
        // which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        // Blank and comment lines are counted too, so the number in a message is the line's place
        // in the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::string why;
        auto level = parseFiguresLine(line, &why);
        if (!level) {
            if (problem) *problem = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        // A repeated name refuses the whole file, so each name in the result has a single set of
        // figures.
        if (!names.insert(level->name).second) {
            if (problem) *problem = "line " + std::to_string(number) + ": " + level->name + " comes twice";
            return std::nullopt;
        }
        levels.push_back(std::move(*level));
    }
    return levels;
}

std::vector<std::string> staleFigures(const std::vector<std::pair<std::string, std::string>>& files,
                                      const std::vector<LevelFigures>& figures) {
    // The keys are views into the names in figures, which must stay unchanged while this runs. If
    // a name came twice, the first entry would be kept.
    std::map<std::string_view, const LevelFigures*> byName;
    for (const auto& f : figures) byName.emplace(f.name, &f);
    std::vector<std::string> problems;
    std::set<std::string_view> given;
    for (const auto& [name, text] : files) {
        given.insert(name);
        const auto it = byName.find(name);
        if (it == byName.end()) {
            problems.push_back(name + ": no figures");
        } else if (it->second->key != levelTextKey(text)) {
            problems.push_back(name + ": the figures are of another version of the file");
        }
    }
    // The other direction: figures whose level was removed or renamed. These come after the
    // problems found by walking the files, in the order of the figures.
    for (const auto& f : figures) {
        if (!given.count(f.name)) problems.push_back(f.name + ": figures of a level that is not there");
    }
    return problems;
}

}  // namespace levels
