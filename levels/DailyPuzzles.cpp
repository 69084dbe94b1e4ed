#include "levels/DailyPuzzles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "base/CivilDate.h"
#include "levels/ColourVision.h"
#include "levels/LevelFiles.h"
#include "levels/Parallel.h"
#include "levels/Random.h"
#include "levels/Tiling.h"
#include "levels/model/LevelCheck.h"
#include "levels/model/Palette.h"

namespace levels {

using PlixData::Game;
using PlixData::Piece;

namespace {

// Monday to Sunday: the boards grow through the week and each day's band
// climbs within three to six minutes.
constexpr std::array<DailyPlan, 7> kWeek = {{
    {8, 3.0, 3.8},   // Monday
    {8, 3.3, 4.2},   // Tuesday
    {9, 3.6, 4.6},   // Wednesday
    {9, 4.0, 5.0},   // Thursday
    {10, 4.3, 5.3},  // Friday
    {10, 4.6, 5.6},  // Saturday
    {11, 5.0, 6.0},  // Sunday
}};

// Candidates a day may try before the generator gives up on it.
constexpr int kCandidatesPerDay = 400;

}  // namespace

const DailyPlan& dailyPlan(int weekday) { return kWeek[static_cast<std::size_t>(std::clamp(weekday, 0, 6))]; }

DailyPuzzle generateDailyPuzzle(int64_t day, uint64_t seed) {
    const DailyPlan& plan = dailyPlan(base::weekday(day));
    const uint64_t daySeed = mixSeed({seed, static_cast<uint64_t>(day)});
    Random rng(daySeed);
    const double middle = (plan.leastMinutes + plan.mostMinutes) / 2;
    for (int candidate = 0; candidate < kCandidatesPerDay; ++candidate) {
        // How many pieces start movable: anywhere from few to many, so that
        // candidates of every difficulty come up.
        const double stage = rng.unit();
        auto versions = generateCandidate(plan.size, candidate, stage, daySeed);
        const GeneratedLevel* best = nullptr;
        for (const GeneratedLevel& v : versions) {
            const double minutes = v.measure.strong.minutes();
            if (minutes < plan.leastMinutes || minutes > plan.mostMinutes) continue;
            if (!best || std::abs(minutes - middle) < std::abs(best->measure.strong.minutes() - middle)) best = &v;
        }
        if (best) return {day, *best};
    }
    throw std::runtime_error("no daily puzzle found for " + base::isoDate(day));
}

std::vector<DailyPuzzle> generateDailyPuzzles(int64_t first, int count, uint64_t seed, int threads,
                                              const std::function<void(int)>& done) {
    std::vector<DailyPuzzle> days(static_cast<std::size_t>(std::max(0, count)));
    std::atomic<int> finished{0};
    std::mutex lock;
    forEachIndex(days.size(), threads, [&](std::size_t i) {
        days[i] = generateDailyPuzzle(first + static_cast<int64_t>(i), seed);
        const int n = ++finished;
        if (done) {
            std::lock_guard guard(lock);
            done(n);
        }
    });
    return days;
}

std::optional<std::string> dailyPuzzleProblem(int64_t day, const Game& game) {
    const DailyPlan& plan = dailyPlan(base::weekday(day));
    if (auto p = levelProblem(game, plan.size)) return p;
    if (auto p = trayProblem(game)) return p;
    if (auto p = styleProblem(game)) return p;

    // Colours: every piece's from the palette, touching pieces apart.
    const int n = game.column;
    std::vector<const Piece*> owner(static_cast<std::size_t>(n * n), nullptr);
    for (const auto* list : {&game.pieces, &game.fixedPieces}) {
        for (const Piece& piece : *list) {
            if (std::find(kPiecePalette.begin(), kPiecePalette.end(), piece.color) == kPiecePalette.end()) {
                return "piece " + piece.name + " has a colour outside the palette";
            }
            owner[static_cast<std::size_t>(piece.startIndex)] = &piece;
            for (int32_t at : piece.indexes) owner[static_cast<std::size_t>(at)] = &piece;
        }
    }
    std::set<std::pair<const Piece*, const Piece*>> seen;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const Piece* a = owner[static_cast<std::size_t>(r * n + c)];
            for (auto [nr, nc] : {std::pair{r + 1, c}, std::pair{r, c + 1}}) {
                if (nr >= n || nc >= n) continue;
                const Piece* b = owner[static_cast<std::size_t>(nr * n + nc)];
                if (a == b || !seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
                if (a->color == b->color) return "touching pieces " + a->name + " and " + b->name + " share a colour";
                if (!a->fixedPiece && !b->fixedPiece && leastDifference(a->color, b->color) < kMinTouchingDifference) {
                    return "touching pieces " + a->name + " and " + b->name + " look alike for some players";
                }
            }
        }
    }

    SearchLimits limits;
    limits.solutions = 2;
    limits.nodes = kVerifyNodeLimit;
    const TilingResult found = levelTilings(game, limits);
    if (found.nodeLimitHit) return "one tiling not proven within " + std::to_string(kVerifyNodeLimit) + " search rows";
    if (found.tilings == 0) return std::string("the movable pieces cannot cover the free cells");
    if (found.tilings > 1) return std::string("the movable pieces cover the free cells in more than one way");
    return std::nullopt;
}

std::vector<std::string> dailyFileProblems(const std::string& text, int threads) {
    std::string why;
    const auto file = DailyFile::parse(text, &why);
    if (!file) return {why};
    const int count = file->dayCount();
    std::vector<std::optional<std::string>> found(static_cast<std::size_t>(count));
    std::vector<Puzzle> puzzles(static_cast<std::size_t>(count));
    forEachIndex(found.size(), threads, [&](std::size_t i) {
        const int64_t day = file->firstDay() + static_cast<int64_t>(i);
        const Game game = file->puzzleFor(day);
        found[i] = dailyPuzzleProblem(day, game);
        if (!found[i]) puzzles[i] = puzzleOf(game);
    });
    std::vector<std::string> problems;
    std::map<Puzzle, int64_t> first;
    for (int i = 0; i < count; ++i) {
        const int64_t day = file->firstDay() + i;
        if (found[static_cast<std::size_t>(i)]) {
            problems.push_back(base::isoDate(day) + ": " + *found[static_cast<std::size_t>(i)]);
            continue;
        }
        // No day poses the puzzle of another, under the board's turns and mirrorings.
        auto [it, added] = first.emplace(std::move(puzzles[static_cast<std::size_t>(i)]), day);
        if (!added) problems.push_back(base::isoDate(day) + ": poses the puzzle of " + base::isoDate(it->second));
    }
    return problems;
}

std::vector<double> dailyMinutes(const DailyFile& file, int threads) {
    std::vector<double> minutes(static_cast<std::size_t>(file.dayCount()));
    forEachIndex(minutes.size(), threads, [&](std::size_t i) {
        minutes[i] = minutesForAPerson(file.puzzleFor(file.firstDay() + static_cast<int64_t>(i)));
    });
    return minutes;
}

std::string dailyFileText(const std::vector<DailyPuzzle>& days) {
    std::string text =
        "# Plix daily puzzles, one a day: date, size, movable pieces, each cell's piece, each piece's colour.\n"
        "# Made by plix-levels daily (see the README); do not edit by hand.\n";
    for (const DailyPuzzle& d : days) {
        std::string why;
        const auto line = dailyLine(d.day, d.level.game, &why);
        if (!line) throw std::runtime_error(base::isoDate(d.day) + ": " + why);
        text += *line + "\n";
    }
    return text;
}

}  // namespace levels
