/*
 * Turns a daily command line into work on the daily puzzle file: making it, verifying it or
 * printing figures from it. The entry point parses the arguments against the options that command
 * accepts and passes them to one handler, whose result becomes the exit status. Bad usage is
 * thrown as its own type from whatever depth finds it and caught in that one place. The file is
 * read whole into memory, and it is written only once every day has been generated.
 */
#include "levels/DailyCommands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "base/CivilDate.h"
#include "base/Cores.h"
#include "levels/CampaignFigures.h"
#include "levels/DailyPuzzles.h"

namespace levels {

// The header's extern declaration gives this external linkage; a const pointer at namespace scope
// would otherwise be local to this source file.
const char* const kDailyUsage =
    "       plix-levels daily [--from YYYY-MM-DD] [--days N] [--out FILE] [--seed S] [--threads T] [--check]\n"
    "                         (the daily puzzles from that date; default: the shipped days into\n"
    "                         assets/daily-puzzles.txt; --check: what would change)\n"
    "       plix-levels verify-daily [FILE] [--threads T]\n"
    "       plix-levels daily-stats [FILE] [--threads T]   (per weekday: size, strong-player minutes)\n";

namespace {

constexpr const char* kDefaultFile = "assets/daily-puzzles.txt";

// Not derived from std::exception, so runDailyCommand can tell bad usage (status 2, with the usage
// text) from other failures (status 1).
struct DailyUsageError {
    std::string message;
};

struct Arguments {
    std::map<std::string, std::string> values;
    std::vector<std::string> positional;
    bool check = false;

    std::optional<std::string> value(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// Starts at 1 because args[0] is the command's name. An option the command doesn't list in valued
// is an error, and --check counts as unknown unless takesCheck is set.
Arguments parseArguments(const std::vector<std::string>& args, std::initializer_list<const char*> valued, bool takesCheck) {
    Arguments a;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (takesCheck && arg == "--check") {
            a.check = true;
        } else if (std::find_if(valued.begin(), valued.end(), [&](const char* v) { return arg == v; }) != valued.end()) {
            if (i + 1 >= args.size()) throw DailyUsageError{arg + " needs a value"};
            // Takes the next argument as it stands, even one starting with dashes, and steps past
            // it; a repeated option keeps its last value.
            a.values[arg] = args[++i];
        } else if (arg.starts_with("--")) {
            throw DailyUsageError{"unknown option " + arg};
        } else {
            a.positional.push_back(arg);
        }
    }
    return a;
}

// Accepts decimal, or hexadecimal after 0x: "0x1F" is cut to "1F" and read in base 16 as 31. The
// whole text must be used up, so "12a" fails because parsing stops at the a. A bare "0x" and a
// value too large for T are usage errors too.
template <typename T>
T number(const std::string& text, const std::string& what) {
    T value{};
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
        throw DailyUsageError{what + " is not a number: " + text};
    }
    return value;
}

int threadsOf(const Arguments& a) {
    // Zero or a negative count runs as one thread.
    if (auto t = a.value("--threads")) return std::max(1, number<int>(*t, "--threads"));
    return static_cast<int>(base::usableCores());
}

// An empty result covers a file that can't be opened as well as one above kMaxDailyFileBytes;
// callers can't tell which.
std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad() || text.str().size() > kMaxDailyFileBytes) return std::nullopt;
    return text.str();
}

std::string fileOf(const Arguments& a) {
    if (a.positional.size() > 1) throw DailyUsageError{"one file at most"};
    return a.positional.empty() ? kDefaultFile : a.positional.front();
}

int makeDays(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (!a.positional.empty()) throw DailyUsageError{"daily takes no plain arguments"};
    const std::string fromText = a.value("--from").value_or(kShippedDailyFrom);
    const auto from = base::parseIsoDate(fromText);
    if (!from) throw DailyUsageError{"--from must be a date like 2027-01-04: " + fromText};
    const int days = a.value("--days") ? number<int>(*a.value("--days"), "--days") : kShippedDailyDays;
    // The upper bound also keeps done * 10 in the progress callback at 1,000,000 or less, well
    // within int.
    if (days < 1 || days > 100000) throw DailyUsageError{"--days must be 1 to 100000"};
    const uint64_t seed = a.value("--seed") ? number<uint64_t>(*a.value("--seed"), "--seed") : kDailySeed;
    const std::string path = a.value("--out").value_or(kDefaultFile);

    const auto started = std::chrono::steady_clock::now();
    // Needs no atomic, as generateDailyPuzzles calls back under a lock. A line appears when the
    // finished count enters a new tenth: with 30 days, at 3, 6, 9 and so on. Counts may arrive out
    // of order, but a late smaller one prints nothing.
    int reported = 0;
    const auto puzzles = generateDailyPuzzles(*from, days, seed, threadsOf(a), [&](int done) {
        // A line now and then: the shipped days take minutes.
        if (done * 10 / days > reported * 10 / days || done == days) {
            reported = done;
            err << "plix-levels: " << done << "/" << days << " days\n";
        }
    });
    const std::string text = dailyFileText(puzzles);
    const auto old = readWhole(path);
    // A missing or unreadable file counts as different, so --check returns 1 for it and a normal
    // run tries to write it.
    const bool same = old && *old == text;
    if (a.check) {
        out << (same ? path + " matches the generator\n" : path + " differs from the generator's output\n");
        return same ? 0 : 1;
    }
    if (!same) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        // Flushing here brings buffered write errors to light before success is reported; a failed
        // open shows up here as well.
        if (!file.flush()) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[160];
    std::snprintf(line, sizeof line, "%s %d days (%s to %s) to %s in %.0f s, %zu bytes\n", same ? "kept" : "wrote", days,
                  base::isoDate(*from).c_str(), base::isoDate(*from + days - 1).c_str(), path.c_str(), seconds,
                  text.size());
    out << line;
    return 0;
}

int verifyDays(const Arguments& a, std::ostream& out) {
    const std::string path = fileOf(a);
    const auto text = readWhole(path);
    if (!text) {
        out << path << ": unreadable, or larger than a daily file can be\n";
        return 1;
    }
    // Parses the text itself and returns the parse error as its one problem, so a malformed file
    // ends as 0 days and 1 bad. The second parse below only supplies the day count and date range.
    const auto problems = dailyFileProblems(*text, threadsOf(a));
    for (const auto& p : problems) out << p << "\n";
    const auto file = DailyFile::parse(*text);
    const int days = file ? file->dayCount() : 0;
    out << "verified " << days << " days in " << path;
    if (file) out << " (" << base::isoDate(file->firstDay()) << " to " << base::isoDate(file->lastDay()) << ")";
    out << ": " << (problems.empty() ? "all good" : std::to_string(problems.size()) + " bad") << "\n";
    return problems.empty() ? 0 : 1;
}

int dayStats(const Arguments& a, std::ostream& out, std::ostream& err) {
    const std::string path = fileOf(a);
    const auto text = readWhole(path);
    std::string why;
    const auto file = text ? DailyFile::parse(*text, &why) : std::nullopt;
    if (!file) {
        err << path << ": " << (text ? why : "unreadable") << "\n";
        return 1;
    }
    // Entry i belongs to firstDay() + i, the same offset the loops below use.
    const std::vector<double> measured = dailyMinutes(*file, threadsOf(a));
    static const char* const kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    out << "weekday    size  days  band (min)   strong minutes min/median/max   movable pieces median   pre-filled %\n";
    std::vector<double> all;
    // Weekdays count from Monday as 0, matching both kNames and the order of dailyPlan. In a
    // ten-day file starting on a Monday, w = 0 picks offsets 0 and 7.
    for (int w = 0; w < 7; ++w) {
        std::vector<double> minutes, pieces, filled;
        for (int i = 0; i < file->dayCount(); ++i) {
            if (base::weekday(file->firstDay() + i) != w) continue;
            const PlixData::Game game = file->puzzleFor(file->firstDay() + i);
            minutes.push_back(measured[static_cast<std::size_t>(i)]);
            pieces.push_back(static_cast<double>(game.pieces.size()));
            filled.push_back(preFilledPerMille(game) / 10.0);
        }
        // A file shorter than a week lacks some weekdays, and min_element on an empty vector would
        // give an iterator that must not be dereferenced.
        if (minutes.empty()) continue;
        all.insert(all.end(), minutes.begin(), minutes.end());
        const DailyPlan& plan = dailyPlan(w);
        char line[200];
        std::snprintf(line, sizeof line, "%-10s %-5d %-5zu %.1f-%.1f      %.2f/%.2f/%.2f               %-23.0f %.0f\n",
                      kNames[w], plan.size, minutes.size(), plan.leastMinutes, plan.mostMinutes,
                      *std::min_element(minutes.begin(), minutes.end()), median(minutes),
                      *std::max_element(minutes.begin(), minutes.end()), median(pieces), median(filled));
        out << line;
    }
    char line[120];
    // Bytes a day divides the whole text, comment lines included, by the number of days.
    std::snprintf(line, sizeof line, "all        %zu days, median %.2f minutes, %.1f bytes a day\n", all.size(), median(all),
                  static_cast<double>(text->size()) / static_cast<double>(std::max<std::size_t>(1, all.size())));
    out << line;
    return 0;
}

}  // namespace

bool isDailyCommand(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "daily" || args[0] == "verify-daily" || args[0] == "daily-stats");
}

// Expects args that isDailyCommand accepted: args[0] is read unchecked, and any name other than
// the first two runs as daily-stats.
int runDailyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args[0] == "daily") return makeDays(parseArguments(args, {"--from", "--days", "--out", "--seed", "--threads"}, true), out, err);
        if (args[0] == "verify-daily") return verifyDays(parseArguments(args, {"--threads"}, false), out);
        return dayStats(parseArguments(args, {"--threads"}, false), out, err);
    } catch (const DailyUsageError& e) {
        err << "plix-levels: " << e.message << "\n" << kDailyUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "plix-levels: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace levels
