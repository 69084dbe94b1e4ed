/*
 * Runs the level tool's command line: runLevelTool() picks the command, parses its options against
 * that command's own lists and returns the exit code. Results go to one stream and problems mostly
 * to the other, so the output can be read by itself. The folder commands check the level files
 * first and measure only good ones, and they keep names, games and measures in lists that match
 * index by index. Wrong usage is thrown as UsageError from any depth and ends as exit code 2,
 * while 1 stands for a failure, a bad file, a difference or, in generate, a missed target.
 */
#include "levels/Commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "base/BoundedFile.h"
#include "base/Cores.h"
#include "levels/CampaignFigures.h"
#include "levels/CampaignTargets.h"
#include "levels/DailyCommands.h"
#include "levels/FiguresFile.h"
#include "levels/Generator.h"
#include "levels/model/LevelCheck.h"
#include "levels/LevelFiles.h"
#include "levels/LevelWriter.h"
#include "levels/Shapes.h"
#include "levels/Tiling.h"
#include "levels/model/TrayLimits.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

// Relative, so it is found from the directory the tool is started in.
constexpr const char* kDefaultFolder = "assets/game_data";

constexpr const char* kUsage =
    "usage: plix-levels generate [--out DIR] [--size N [--level K]] [--seed S] [--threads T] [--check] [--origins]\n"
    "                                 (--origins: the candidate each level grew from, and the pieces fixed to ease it)\n"
    "       plix-levels verify [DIR] [--threads T]\n"
    "       plix-levels solve FILE\n"
    "       plix-levels count-tilings --board ROWSxCOLS [--hole ROW,COL]... --set NAME [--orientations all|translate]\n"
    "                                 [--plain]  (sets: monomino, dominoes, tetrominoes, pentominoes;\n"
    "                                 --plain: no symmetry reduction, for comparisons)\n"
    "       plix-levels stats [DIR] [--threads T]\n"
    "       plix-levels measure [DIR] [--threads T]   (one line per level, both player models)\n"
    "       plix-levels figures [DIR] [--out FILE] [--threads T] [--check]   (both player models' figures of every\n"
    "                                 level, kept for the tests; --check: measure again and compare)\n";

// Not derived from std::exception, so it needs its own catch in runLevelTool(), which prints the
// usage text after the message.
struct UsageError {
    std::string message;
};

// The whole text must be one number: "12a" stops early and is refused, as are a trailing space and
// a value too large for T. A 0x prefix switches to base 16, so "0x1F" is 31; from_chars itself
// does not accept the prefix, hence its removal first.
template <typename T>
T parseNumber(std::string_view text, const std::string& what) {
    T value{};
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        throw UsageError{what + " is not a number: " + std::string(text)};
    }
    return value;
}

// Splits "AxB" or "A,B" into two non-negative numbers.
std::pair<int, int> parsePair(const std::string& text, char separator, const std::string& what) {
    // Splits at the first separator only; in "5x6x7" the second half is "6x7", which parseNumber()
    // refuses. A minus sign does parse, so the callers check the range.
    const auto at = text.find(separator);
    if (at == std::string::npos) throw UsageError{what + " must look like A" + separator + "B: " + text};
    return {parseNumber<int>(std::string_view(text).substr(0, at), what),
            parseNumber<int>(std::string_view(text).substr(at + 1), what)};
}

struct Options {
    std::vector<std::string> positional;
    // Keys keep their dashes. A multimap, because --hole may be given several times.
    std::multimap<std::string, std::string> values;
    std::vector<std::string> flags;

    // For options meant to be given once; the repeated --hole is read through equal_range()
    // instead.
    std::optional<std::string> value(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool flag(const std::string& key) const { return std::find(flags.begin(), flags.end(), key) != flags.end(); }
};

// Sorts the arguments from index `from` on into plain words, options with a value and flags. An
// option with a value takes the next word whatever it looks like: "--seed --check" makes "--check"
// the seed, which then fails as a number. Other words starting with two dashes must be in one of
// the lists.
Options parseOptions(const std::vector<std::string>& args, std::size_t from, std::initializer_list<const char*> valued,
                     std::initializer_list<const char*> flagged) {
    Options options;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!a.starts_with("--")) {
            options.positional.push_back(a);
        } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            // The extra step of i keeps the value from being read again as an argument of its own.
            options.values.emplace(a, args[++i]);
        } else if (std::find(flagged.begin(), flagged.end(), a) != flagged.end()) {
            options.flags.push_back(a);
        } else {
            throw UsageError{"unknown option " + a};
        }
    }
    return options;
}

int threadsOption(const Options& options) {
    // Zero and negative counts are raised to one thread.
    if (auto t = options.value("--threads")) return std::max(1, parseNumber<int>(*t, "--threads"));
    return static_cast<int>(base::usableCores());
}

fs::path folderOption(const Options& options) {
    if (options.positional.size() > 1) throw UsageError{"one folder at most"};
    return options.positional.empty() ? fs::path(kDefaultFolder) : fs::path(options.positional.front());
}

int generate(const Options& options, std::ostream& out, std::ostream& err) {
    const fs::path folder = options.value("--out").value_or(kDefaultFolder);
    // Without --seed the shipped seed is used, so a plain `generate --check` compares the folder
    // with what that seed gives.
    const uint64_t seed = options.value("--seed") ? parseNumber<uint64_t>(*options.value("--seed"), "--seed") : kShippedSeed;
    int firstSize = kMinBoardSize, lastSize = kMaxBoardSize;
    if (auto s = options.value("--size")) {
        firstSize = lastSize = parseNumber<int>(*s, "--size");
        // The message spells the limits out, as the one for --level does, so both texts must
        // change along with the constants.
        if (firstSize < kMinBoardSize || firstSize > kMaxBoardSize) throw UsageError{"--size must be 5 to 15"};
    }
    std::optional<int> onlyLevel;
    if (auto k = options.value("--level")) {
        // A level number alone would name one level in every size.
        if (!options.value("--size")) throw UsageError{"--level needs --size"};
        onlyLevel = parseNumber<int>(*k, "--level");
        if (*onlyLevel < 1 || *onlyLevel > kLevelsPerSize) throw UsageError{"--level must be 1 to 150"};
    }
    const bool check = options.flag("--check");
    const bool origins = options.flag("--origins");
    std::error_code ec;
    // create_directories() also returns false when the folder is already there, so only the error
    // code tells a failure. A check creates nothing.
    if (!check && !fs::create_directories(folder, ec) && ec) {
        err << "cannot create " << folder.string() << ": " << ec.message() << "\n";
        return 1;
    }
    // A level counts as changed when its file differs or cannot be read; with --check that count
    // rises while nothing is written.
    int written = 0, changed = 0;
    // Each size's curve follows from the size before: the smaller sizes are
    // generated too, and only the asked-for ones written, each size as soon as
    // it is done.
    bool failed = false;
    // Takes in every size the callback receives, also those below the asked-for one, because the
    // campaign targets are judged over all of them.
    std::vector<SizeFigures> figures;
    const auto started = std::chrono::steady_clock::now();
    generateSizes(lastSize, seed, threadsOption(options), [&](const std::vector<GeneratedLevel>& levels) {
        // Must come before the early return below, or the sizes that are not written would be
        // lacking from the target check.
        figures.push_back(generatedFigures(levels));
        const int n = levels.empty() ? 0 : levels.front().game.row;
        // Progress, on the error stream so that the last line of the output stays the summary.
        char progress[80];
        std::snprintf(progress, sizeof progress, "%dx%d chosen after %.1f s\n", n, n,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        err << progress;
        // The callback returns nothing and so cannot stop the generator: after a failed write the
        // later sizes still arrive here and are passed over.
        if (failed || n < firstSize) return;
        for (const auto& level : levels) {
            if (onlyLevel && level.game.level != *onlyLevel) continue;
            const std::string name = levelFileName(n, level.game.level);
            if (origins) out << name << ": candidate " << level.candidate << ", eased " << level.eased << "\n";
            const std::string text = levelJsonText(level.game);
            std::string old;
            // readLevelFile() returns a problem or nothing, so a missing or unreadable file counts
            // as different and gets written. A file with equal text is left untouched.
            const bool same = !readLevelFile(folder / name, old) && old == text;
            if (!same) {
                ++changed;
                if (check) out << name << ": differs from the generator's output\n";
            }
            if (check || same) continue;
            // Binary mode keeps the line ends as they are in the text, so that the comparison
            // above finds the same bytes on the next run on any platform.
            std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
            file << text;
            // Flushed by hand so that a full disk shows up here; the destructor would swallow the
            // error.
            if (!file.flush()) {
                err << "cannot write " << (folder / name).string() << "\n";
                failed = true;
                return;
            }
            ++written;
        }
    });
    if (failed) return 1;
    // The generator chooses levels to meet the campaign's targets; say so
    // when the candidates did not allow it.
    const auto problems = campaignProblems(figures);
    for (const auto& p : problems) err << "campaign target missed: " << p << "\n";
    if (check) {
        out << (changed == 0 ? "all level files match the generator\n"
                             : std::to_string(changed) + " level files differ from the generator\n");
        // A missed target fails the check even when every file matches.
        return changed == 0 && problems.empty() ? 0 : 1;
    }
    out << "wrote " << written << " level files to " << folder.string() << " (" << changed << " changed)\n";
    return problems.empty() ? 0 : 1;
}

int verify(const Options& options, std::ostream& out) {
    const fs::path folder = folderOption(options);
    const FolderReport report = checkLevelFolder(folder, threadsOption(options));
    // Only bad files get a line; the good ones show up in the summary's count.
    for (const auto& level : report.levels) {
        if (level.problem) out << level.name << ": " << *level.problem << "\n";
    }
    const int bad = report.bad();
    out << "verified " << report.levels.size() << " level files in " << folder.string() << ": "
        << (static_cast<int>(report.levels.size()) - bad) << " good, " << bad << " bad\n";
    return bad == 0 ? 0 : 1;
}

int solve(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional.size() != 1) throw UsageError{"solve needs one FILE"};
    const fs::path path = options.positional.front();
    std::string text;
    PlixData::Game game;
    // Each step runs only if the one before found no problem: the text is read, then parsed into
    // the game, then the game is checked. The first problem is the one reported.
    std::optional<std::string> problem = readLevelFile(path, text);
    if (!problem) problem = parseLevelText(text, game);
    if (!problem) problem = levelProblem(game, 0);
    if (problem) {
        err << path.string() << ": " << *problem << "\n";
        return 1;
    }
    SearchLimits limits;
    // Two tilings are enough to tell a single solution from several; looking for more would only
    // cost time.
    limits.solutions = 2;
    limits.nodes = kVerifyNodeLimit;
    const TilingResult found = levelTilings(game, limits);
    // Nothing found means two different things: with the node limit hit the search gave up,
    // otherwise it looked everywhere and there is no tiling.
    if (found.kept.empty()) {
        err << path.string() << ": " << (found.nodeLimitHit ? "no tiling found within the search limit" : "no tiling")
            << "\n";
        return 1;
    }
    for (const auto& line : tilingPicture(game, found.kept.front())) out << line << "\n";
    // One tiling is called the only one just when the search also ran to its end. Two settle the
    // matter even if it was cut short.
    out << (found.tilings == 1 && found.complete ? "the only tiling"
            : found.tilings > 1                  ? "one of several tilings"
                                                 : "a tiling (uniqueness not proven within the search limit)")
        << "\n";
    // Several tilings are still a success here; the exit code is 1 only when the file is bad or no
    // tiling turned up.
    return 0;
}

std::vector<Shape> pieceSet(const std::string& name) {
    if (name == "monomino") return {shapeFromPicture({"#"})};
    if (name == "dominoes") return {shapeFromPicture({"##"})};
    if (name == "tetrominoes") {
        // The five free tetrominoes, with a mirror pair such as S and Z given once. A dot is an
        // empty cell of the picture.
        return {shapeFromPicture({"####"}), shapeFromPicture({"##", "##"}), shapeFromPicture({"###", ".#."}),
                shapeFromPicture({"###", "#.."}), shapeFromPicture({"##.", ".##"})};
    }
    if (name == "pentominoes") return pentominoes();
    throw UsageError{"unknown piece set " + name};
}

int countTilingsCommand(const Options& options, std::ostream& out) {
    if (!options.positional.empty()) throw UsageError{"count-tilings takes no plain arguments"};
    const auto board = options.value("--board");
    const auto set = options.value("--set");
    if (!board || !set) throw UsageError{"count-tilings needs --board and --set"};
    const auto [rows, columns] = parsePair(*board, 'x', "--board");
    // Widened before multiplying, as 100000x100000 would overflow an int. Past this check rows *
    // columns is at most 4096 and fits one, which the lines below count on.
    if (rows < 1 || columns < 1 || rows * static_cast<int64_t>(columns) > 4096) {
        throw UsageError{"--board must have 1 to 4096 cells"};
    }
    const std::string orient = options.value("--orientations").value_or("all");
    if (orient != "all" && orient != "translate") throw UsageError{"--orientations must be all or translate"};
    TilingProblem problem;
    problem.rows = rows;
    problem.columns = columns;
    // Every cell starts open, row by row, and the holes are then closed one at a time.
    problem.open.assign(static_cast<std::size_t>(rows * columns), true);
    for (auto [it, end] = options.values.equal_range("--hole"); it != end; ++it) {
        const auto [r, c] = parsePair(it->second, ',', "--hole");
        // Has to come before the index is worked out: on a board of 8 columns the hole 0,9 would
        // otherwise close cell 9, which is row 1, column 1.
        if (r < 0 || c < 0 || r >= rows || c >= columns) throw UsageError{"hole " + it->second + " is off the board"};
        // Row 2, column 3 on a board of 8 columns is cell 2 * 8 + 3 = 19. Naming a hole twice
        // changes nothing.
        problem.open[static_cast<std::size_t>(r * columns + c)] = false;
    }
    for (const auto& shape : pieceSet(*set)) problem.kinds.push_back({orientations(shape, orient == "all"), 1});
    TilingOptions tiling;
    tiling.useSymmetry = !options.flag("--plain");
    const TilingResult result = countTilings(problem, tiling);
    // The bare number, so that a script can read it.
    out << result.tilings << "\n";
    return 0;
}

// Smallest, median and largest as text, or "-" without values. The list is taken by value because
// it gets sorted. An even count takes the upper of the two middle values, not their mean: 1, 2, 3,
// 4 gives "1/3/4".
template <typename T>
std::string spread(std::vector<T> values) {
    if (values.empty()) return "-";
    std::sort(values.begin(), values.end());
    return std::to_string(values.front()) + "/" + std::to_string(values[values.size() / 2]) + "/" +
           std::to_string(values.back());
}

// `format` must take exactly one double. With "%.3g" the values 1.5, 2 and 3.25 become
// "1.5/2/3.25".
std::string thirdsText(const std::array<double, 3>& values, const char* format) {
    std::string text;
    for (int t = 0; t < 3; ++t) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, values[static_cast<std::size_t>(t)]);
        text += (t ? "/" : "") + std::string(buffer);
    }
    return text;
}

// The good level files of a report that are named as campaign levels.
struct CampaignLevels {
    // These point into the report, which must outlive them and keep its list of levels unchanged.
    // games[i] and names[i] are the same level.
    std::vector<const PlixData::Game*> games;
    std::vector<LevelFileName> names;
};

CampaignLevels campaignLevels(const FolderReport& report) {
    CampaignLevels c;
    for (const auto& level : report.levels) {
        const auto name = parseLevelFileName(level.name);
        // Both lists skip the same levels, which keeps their indexes in step.
        if (level.problem || !name) continue;
        c.games.push_back(&level.game);
        c.names.push_back(*name);
    }
    return c;
}

// The levels as two kinds of player meet them, per size and third.
void campaignStats(const FolderReport& report, int threads, std::ostream& out) {
    const CampaignLevels c = campaignLevels(report);
    const auto measures = measureLevels(c.games, threads);
    std::map<int, std::vector<MeasuredLevel>> bySize;
    // measures[i] belongs to names[i]. The map hands the sizes on in rising order, both to the
    // table and to campaignProblems().
    for (std::size_t i = 0; i < c.names.size(); ++i) bySize[c.names[i].size].push_back({c.names[i].level, measures[i]});
    out << "\nas two players meet them, by thirds (levels 1-50, 51-100, 101-150), medians:\n"
           "  strong player: forced placements, region reasoning, one-step lookahead, then guesses; its estimated\n"
           "  minutes for a person; wrong = expected wrong guesses after all of that (the worst level)\n"
           "  casual player: trial and error with undo, "
        << kCasualRuns << " runs a level, median drops (a run giving up at " << kCasualDropCap
        << " drops counts as that);\n"
           "  finish = the least share of runs that fill the board; start = levels 1-15, capstone = levels harder than 150\n";
    out << "size  strong minutes      most   spearman  start  wrong  casual drops          spearman  start  finish  "
           "capstone  pre-filled %    forced only  first region/lookahead/guess\n";
    std::vector<SizeFigures> sizes;
    for (const auto& [size, measured] : bySize) {
        const SizeFigures f = sizeFigures(size, measured);
        sizes.push_back(f);
        const ModelFigures& s = f.of(Model::Strong);
        const ModelFigures& k = f.of(Model::Casual);
        char line[400];
        // The widths follow the header line above; a column changed in one has to change in the
        // other.
        std::snprintf(line, sizeof line,
                      "%-5d %-19s %-6.1f %-9.3f %-6.3g %-6.2f %-21s %-9.3f %-6.3g %-7.0f %d/%-6d %-15s %-12zu %d/%d/%d\n", size,
                      thirdsText(s.thirdMedian, "%.3g").c_str(), f.mostMinutes, s.spearman, s.startMedian, f.mostWrongGuesses,
                      thirdsText(k.thirdMedian, "%.3g").c_str(), k.spearman, k.startMedian, 100 * f.leastFinishedShare,
                      s.aboveCapstone, k.aboveCapstone, thirdsText(f.preFilledPercent, "%.0f").c_str(), f.allForced.size(),
                      f.firstRegion, f.firstLookahead, f.firstGuess);
        out << line;
    }
    // Missed targets are only printed here: nothing is returned, so the exit code of stats depends
    // on bad files alone.
    const auto problems = campaignProblems(sizes);
    if (problems.empty()) {
        out << "every campaign target met\n";
    } else {
        out << problems.size() << " campaign targets missed:\n";
        for (const auto& p : problems) out << "  " << p << "\n";
    }
}

// One line per level with both player models' figures, tab-separated.
int measure(const Options& options, std::ostream& out) {
    const fs::path folder = folderOption(options);
    const FolderReport report = checkLevelFolder(folder, threadsOption(options));
    const CampaignLevels c = campaignLevels(report);
    const auto measures = measureLevels(c.games, threadsOption(options));
    out << "size\tlevel\tpieces\tpre-filled %\tminutes\tforced\tregion\tlookahead\ttrials\tchain\tguesses\twrong"
           "\tcapped\tcasual drops\tcasual finished\tcasual least\n";
    // The columns come in the order of the header above. Pre-filled is kept per mille and shown in
    // percent, so 125 prints as 12.5.
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        const auto& s = measures[i].strong;
        const auto& k = measures[i].casual;
        char line[256];
        std::snprintf(line, sizeof line, "%d\t%d\t%d\t%.1f\t%.3f\t%d\t%d\t%d\t%d\t%d\t%d\t%.3f\t%d\t%g\t%d/%d\t%d\n",
                      c.names[i].size, c.names[i].level, s.pieces, measures[i].preFilledPerMille / 10.0, s.minutes(), s.forcedSteps,
                      s.regionSteps, s.lookaheadSteps, s.lookaheadTrials, s.longestChain, s.guesses, s.wrongGuesses,
                      s.capped ? 1 : 0, k.medianDrops, k.finished, k.runs, k.leastDrops);
        out << line;
    }
    // Bad files have no row in the table, so they are named after it, and they make the exit code
    // 1.
    for (const auto& level : report.levels) {
        if (level.problem) out << level.name << ": " << *level.problem << "\n";
    }
    return report.bad() == 0 ? 0 : 1;
}

// Both player models' figures of every campaign level file of a folder (those
// present: a missing level has no figures), as the tests read them: written
// to a file, or (--check) measured again and compared with it. Every level
// must pass verify's checks of a single file first.
int figures(const Options& options, std::ostream& out, std::ostream& err) {
    const fs::path folder = folderOption(options);
    const fs::path file = options.value("--out").value_or(kCampaignFiguresFile);
    const bool check = options.flag("--check");
    std::vector<std::pair<LevelFileName, std::string>> present;
    std::error_code ec;
    // The error_code forms do not throw: an unreadable folder or a failed step sets ec, which ends
    // the loop and is reported just after it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Files whose names do not parse as level names are passed over without a word.
        if (const auto parsed = parseLevelFileName(name)) present.emplace_back(*parsed, name);
    }
    if (ec) {
        err << folder.string() << ": folder unreadable: " << ec.message() << "\n";
        return 1;
    }
    // A directory lists its files in no set order. Sorting by number puts level 2 before level 10
    // and gives the figures file the same order on every machine.
    std::sort(present.begin(), present.end(), [](const auto& a, const auto& b) {
        return std::pair{a.first.size, a.first.level} < std::pair{b.first.size, b.first.level};
    });
    std::vector<LevelReport> reports;
    std::vector<std::pair<std::string, std::string>> files;  // name, text
    int bad = 0;
    for (const auto& [parsed, name] : present) {
        LevelReport report = checkLevelFile(folder / name);
        std::string text;
        // The text itself is needed as well, for the key that ties the figures to the file. A file
        // that cannot be read this second time counts as bad too.
        if (!report.problem) report.problem = readLevelFile(folder / name, text);
        if (report.problem) {
            err << name << ": " << *report.problem << "\n";
            ++bad;
            // Goes on, so that one run names every bad file before giving up.
            continue;
        }
        // Pushed together and only for good files, so reports[i] and files[i] stay the same level.
        reports.push_back(std::move(report));
        files.emplace_back(name, std::move(text));
    }
    if (bad > 0) {
        err << bad << " level files are bad (see verify); no figures " << (check ? "checked" : "written") << "\n";
        return 1;
    }
    // The pointers are taken only now that `reports` is complete: adding to it could move its
    // elements and leave them dangling.
    std::vector<const PlixData::Game*> games;
    for (const auto& r : reports) games.push_back(&r.game);
    const auto measures = measureLevels(games, threadsOption(options));
    std::vector<LevelFigures> measured;
    for (std::size_t i = 0; i < files.size(); ++i) measured.push_back({files[i].first, levelTextKey(files[i].second), measures[i]});
    if (!check) {
        std::ofstream written(file, std::ios::binary | std::ios::trunc);
        written << figuresFileText(measured);
        if (!written.flush()) {
            err << "cannot write " << file.string() << "\n";
            return 1;
        }
        out << "wrote the figures of " << measured.size() << " levels to " << file.string() << "\n";
        return 0;
    }
    // Reads no more than the size limit allows; without a text, `problem` says why.
    const base::BoundedRead read = base::readBoundedFile(file, kMaxFiguresFileBytes);
    if (!read.text) {
        err << file.string() << ": " << read.problem << "\n";
        return 1;
    }
    std::string problem;
    const auto kept = parseFiguresFile(*read.text, &problem);
    if (!kept) {
        err << file.string() << ": " << problem << "\n";
        return 1;
    }
    // This looks at the files' texts and the kept figures alone. The loop below adds what only
    // measuring again can show.
    std::vector<std::string> differences = staleFigures(files, *kept);
    // Points into `kept`, which stays alive to the end of the function. Should a name occur twice,
    // the first entry counts.
    std::map<std::string, const LevelFigures*> byName;
    for (const auto& k : *kept) byName.emplace(k.name, &k);
    for (const auto& m : measured) {
        const auto it = byName.find(m.name);
        // Measures are compared only under an equal key. With another key the level's text has
        // changed, and different figures would say nothing about the player models.
        if (it != byName.end() && it->second->key == m.key && !(it->second->measure == m.measure)) {
            differences.push_back(m.name + ": the players measure it otherwise now");
        }
    }
    for (const auto& d : differences) out << d << "\n";
    out << (differences.empty() ? "the figures of all " + std::to_string(measured.size()) + " levels match\n"
                                : std::to_string(differences.size()) + " levels' figures differ from " + file.string() + "\n");
    return differences.empty() ? 0 : 1;
}

int stats(const Options& options, std::ostream& out) {
    const fs::path folder = folderOption(options);
    const FolderReport report = checkLevelFolder(folder, threadsOption(options));
    out << "per size, min/median/max; difficulty = movable pieces + binary digits of the search rows\n"
           "proving the one tiling; by thirds: mean over levels 1-50, 51-100, 101-150\n";
    out << "size  good  movable    fixed      piece size  difficulty  search rows      movable by thirds  fixed by thirds\n";
    // Each size goes through the whole report and picks out its own good levels; a size without
    // any still gets a row, with "-" for the spreads.
    for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
        std::vector<int> movable, fixed, sizes;
        std::vector<int> difficulty;
        std::vector<uint64_t> searchRows;
        double movableThird[3] = {0, 0, 0}, fixedThird[3] = {0, 0, 0};
        int inThird[3] = {0, 0, 0};
        int good = 0;
        for (const auto& level : report.levels) {
            const auto name = parseLevelFileName(level.name);
            if (!name || name->size != n || level.problem) continue;
            ++good;
            movable.push_back(static_cast<int>(level.game.pieces.size()));
            fixed.push_back(static_cast<int>(level.game.fixedPieces.size()));
            for (const auto* list : {&level.game.pieces, &level.game.fixedPieces}) {
                // A piece covers one cell more than its indexes list: three indexes make a piece
                // of four cells.
                for (const auto& piece : *list) sizes.push_back(static_cast<int>(piece.indexes.size()) + 1);
            }
            difficulty.push_back(level.difficulty);
            searchRows.push_back(level.searchRows);
            // With 150 levels a size, level 50 gives 49 * 3 / 150 = 0, level 51 gives 1 and level
            // 101 gives 2. The cap keeps a number above 150 inside the arrays.
            const int third = std::min(2, (name->level - 1) * 3 / kLevelsPerSize);
            movableThird[third] += static_cast<double>(level.game.pieces.size());
            fixedThird[third] += static_cast<double>(level.game.fixedPieces.size());
            ++inThird[third];
        }
        // Turns sums into means; both tables of sums share the counts in inThird. A third without
        // levels prints 0.0 instead of dividing by zero.
        auto thirds = [&](const double* sums) {
            std::string text;
            for (int t = 0; t < 3; ++t) {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%5.1f", inThird[t] ? sums[t] / inThird[t] : 0.0);
                text += buffer;
            }
            return text;
        };
        char line[256];
        std::snprintf(line, sizeof line, "%-5d %-5d %-10s %-10s %-11s %-11s %-16s %-18s %s\n", n, good,
                      spread(movable).c_str(), spread(fixed).c_str(), spread(sizes).c_str(), spread(difficulty).c_str(),
                      spread(searchRows).c_str(), thirds(movableThird).c_str(), thirds(fixedThird).c_str());
        out << line;
    }
    // The slow part: both player models play every good campaign level, after the table above is
    // already out.
    campaignStats(report, threadsOption(options), out);
    const int bad = report.bad();
    if (bad > 0) out << bad << " level files are bad (see verify)\n";
    return bad == 0 ? 0 : 1;
}

}  // namespace

int runLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        // Asking for help is a success and prints to the output; giving no command at all is a
        // usage error and prints to the error stream.
        if (args.empty() || args[0] == "--help" || args[0] == "help") {
            (args.empty() ? err : out) << kUsage << kDailyUsage;
            return args.empty() ? 2 : 0;
        }
        // Daily commands are handed over with all their arguments before any of the names below is
        // tried.
        if (isDailyCommand(args)) return runDailyCommand(args, out, err);
        const std::string& command = args[0];
        if (command == "generate") {
            // Index 1 skips the command's name. Each command lists just its own options, so one
            // that belongs to another command is refused as unknown.
            return generate(parseOptions(args, 1, {"--out", "--size", "--level", "--seed", "--threads"}, {"--check", "--origins"}),
                            out, err);
        }
        if (command == "verify") return verify(parseOptions(args, 1, {"--threads"}, {}), out);
        if (command == "solve") return solve(parseOptions(args, 1, {}, {}), out, err);
        if (command == "count-tilings") {
            return countTilingsCommand(parseOptions(args, 1, {"--board", "--hole", "--set", "--orientations"}, {"--plain"}), out);
        }
        if (command == "measure") return measure(parseOptions(args, 1, {"--threads"}, {}), out);
        if (command == "stats") return stats(parseOptions(args, 1, {"--threads"}, {}), out);
        if (command == "figures") return figures(parseOptions(args, 1, {"--out", "--threads"}, {"--check"}), out, err);
        // Thrown inside the try, so an unknown command ends in the handler below like any other
        // usage error.
        throw UsageError{"unknown command " + command};
    } catch (const UsageError& e) {
        err << "plix-levels: " << e.message << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        // Whatever the library throws, such as running out of memory, ends as a message and exit
        // code 1, without the usage text.
        err << "plix-levels: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace levels
