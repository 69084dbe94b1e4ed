#include "levels/Generator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <exception>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "levels/ColourVision.h"
#include "levels/LevelWriter.h"
#include "levels/model/Palette.h"
#include "levels/Random.h"
#include "levels/Tiling.h"
#include "levels/model/TrayLimits.h"

namespace levels {

using PlixData::Game;

namespace {

constexpr int kSmallestPiece = 2;
constexpr int kLargestPiece = 7;
// Weights of the piece sizes 2 to 7 the cutter aims for.
const std::vector<int> kSizeWeights = {2, 3, 4, 4, 2, 1};
constexpr int kMinMovable = 2;
// Share of a cut's pieces a candidate at stage 0 tries to leave movable.
constexpr double kLeastMovableShare = 0.45;
// The low end of the deduction band.
constexpr int kLeastDeductionPerMille = 300;
constexpr int kFirstSizeSeekingDeduction = 8;
constexpr double kDeductionStartShare = 0.3;

struct Box {
    int minRow, maxRow, minColumn, maxColumn;
    bool fitsWith(Cell c) const {
        return std::max(maxRow, c.row) - std::min(minRow, c.row) < kMaxPieceExtent &&
               std::max(maxColumn, c.column) - std::min(minColumn, c.column) < kMaxPieceExtent;
    }
    void add(Cell c) {
        minRow = std::min(minRow, c.row);
        maxRow = std::max(maxRow, c.row);
        minColumn = std::min(minColumn, c.column);
        maxColumn = std::max(maxColumn, c.column);
    }
};

Box boxOf(const Shape& cells) {
    Box box{cells.front().row, cells.front().row, cells.front().column, cells.front().column};
    for (const auto& c : cells) box.add(c);
    return box;
}

constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// Cuts the n x n board into pieces of 2 to 7 cells, each within a 5 x 5 box.
std::optional<std::vector<Shape>> cutBoard(int n, Random& rng) {
    const int cells = n * n;
    std::vector<int> owner(static_cast<std::size_t>(cells), -1);
    std::vector<int> priority(static_cast<std::size_t>(cells));
    std::iota(priority.begin(), priority.end(), 0);
    rng.shuffle(priority);
    auto onBoard = [n](Cell c) { return c.row >= 0 && c.row < n && c.column >= 0 && c.column < n; };
    auto ownerAt = [&](Cell c) -> int& { return owner[static_cast<std::size_t>(c.row * n + c.column)]; };
    auto freeNeighbours = [&](Cell c) {
        int count = 0;
        for (auto [dr, dc] : kSteps) {
            const Cell m{c.row + dr, c.column + dc};
            if (onBoard(m) && ownerAt(m) < 0) ++count;
        }
        return count;
    };

    std::vector<Shape> pieces;
    for (;;) {
        // Start where the free space is tightest, so that no cell is left alone.
        std::optional<Cell> seed;
        int seedFree = 5, seedPriority = 0;
        for (int at = 0; at < cells; ++at) {
            const Cell c{at / n, at % n};
            if (ownerAt(c) >= 0) continue;
            const int f = freeNeighbours(c);
            const int p = priority[static_cast<std::size_t>(at)];
            if (!seed || f < seedFree || (f == seedFree && p < seedPriority)) {
                seed = c;
                seedFree = f;
                seedPriority = p;
            }
        }
        if (!seed) break;
        const int id = static_cast<int>(pieces.size());
        const int target = kSmallestPiece + rng.weighted(kSizeWeights);
        Shape piece{*seed};
        ownerAt(*seed) = id;
        Box box = boxOf(piece);
        while (static_cast<int>(piece.size()) < target) {
            std::vector<Cell> options;
            std::vector<int> weights;
            for (const auto& c : piece) {
                for (auto [dr, dc] : kSteps) {
                    const Cell m{c.row + dr, c.column + dc};
                    if (!onBoard(m) || ownerAt(m) >= 0 || !box.fitsWith(m)) continue;
                    if (std::find(options.begin(), options.end(), m) != options.end()) continue;
                    options.push_back(m);
                    // Cells hemmed in on several sides would be left stranded; take them first.
                    weights.push_back(1 + 3 * (4 - freeNeighbours(m)));
                }
            }
            if (options.empty()) break;
            const Cell pick = options[static_cast<std::size_t>(rng.weighted(weights))];
            piece.push_back(pick);
            ownerAt(pick) = id;
            box.add(pick);
        }
        pieces.push_back(std::move(piece));
    }

    // A lone cell joins its smallest neighbour that stays within size and box.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].size() != 1) continue;
        const Cell c = pieces[i].front();
        int best = -1;
        for (auto [dr, dc] : kSteps) {
            const Cell m{c.row + dr, c.column + dc};
            if (!onBoard(m)) continue;
            const int other = ownerAt(m);
            const auto& shape = pieces[static_cast<std::size_t>(other)];
            if (other == static_cast<int>(i) || shape.size() < 2 ||
                static_cast<int>(shape.size()) >= kLargestPiece || !boxOf(shape).fitsWith(c))
                continue;
            if (best < 0 || shape.size() < pieces[static_cast<std::size_t>(best)].size()) best = other;
        }
        if (best < 0) return std::nullopt;
        pieces[static_cast<std::size_t>(best)].push_back(c);
        ownerAt(c) = best;
        pieces[i].clear();
    }
    std::erase_if(pieces, [](const Shape& s) { return s.empty(); });
    for (auto& p : pieces) std::sort(p.begin(), p.end());
    return pieces;
}

// No shape more often than a sixth of the pieces (at least twice allowed).
bool varied(const std::vector<Shape>& pieces) {
    std::map<Shape, int> count;
    const int limit = std::max(2, static_cast<int>(pieces.size()) / 6);
    for (const auto& p : pieces) {
        if (++count[normalized(p)] > limit) return false;
    }
    return true;
}

Game shapeGame(int n, const std::vector<Shape>& pieces, const std::vector<bool>& movable) {
    Game game;
    game.row = game.column = n;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto& list = movable[i] ? game.pieces : game.fixedPieces;
        list.push_back(makePiece(pieces[i], n, std::to_string(i), {}, !movable[i]));
    }
    return game;
}

struct UniqueCheck {
    bool unique = false;
    bool limitHit = false;
    uint64_t nodes = 0;
    std::vector<int> breakers;  // movable pieces that an other tiling moves
};

UniqueCheck checkUnique(int n, const std::vector<Shape>& pieces, const std::vector<bool>& movable, uint64_t nodeLimit) {
    const Game game = shapeGame(n, pieces, movable);
    std::vector<std::vector<int>> kindPieces;
    levelTilingProblem(game, &kindPieces);
    SearchLimits limits;
    limits.solutions = 2;
    limits.nodes = nodeLimit;
    limits.keep = 2;
    const TilingResult found = levelTilings(game, limits);
    UniqueCheck check;
    check.nodes = found.nodes;
    check.limitHit = found.nodeLimitHit;
    check.unique = found.complete && found.tilings == 1;
    if (check.unique || check.limitHit) return check;

    // The tiling as built, then one found tiling that differs from it.
    std::set<std::pair<int, std::vector<int>>> built;
    std::vector<std::pair<int, std::vector<int>>> builtOf(game.pieces.size());
    for (std::size_t k = 0; k < kindPieces.size(); ++k) {
        for (int i : kindPieces[k]) {
            std::vector<int> cells{game.pieces[static_cast<std::size_t>(i)].startIndex};
            for (int at : game.pieces[static_cast<std::size_t>(i)].indexes) cells.push_back(at);
            std::sort(cells.begin(), cells.end());
            builtOf[static_cast<std::size_t>(i)] = {static_cast<int>(k), cells};
            built.insert(builtOf[static_cast<std::size_t>(i)]);
        }
    }
    for (const auto& tiling : found.kept) {
        std::set<std::pair<int, std::vector<int>>> other;
        for (const auto& placed : tiling) {
            auto cells = placed.cells;
            std::sort(cells.begin(), cells.end());
            other.insert({placed.kind, cells});
        }
        if (other == built) continue;
        for (std::size_t i = 0; i < game.pieces.size(); ++i) {
            if (!other.count(builtOf[i])) check.breakers.push_back(std::stoi(game.pieces[i].name));
        }
        break;
    }
    return check;
}

std::string pieceName(int index) {
    std::string name;
    for (int k = index;; k = k / 26 - 1) {
        name.insert(name.begin(), static_cast<char>('A' + k % 26));
        if (k < 26) break;
    }
    return name;
}

// Pairs of palette colours that stay at least kMinTouchingDifference apart
// under normal vision and the three simulated dichromacies.
const std::array<std::array<bool, kPiecePalette.size()>, kPiecePalette.size()>& distinctPairs() {
    static const auto pairs = [] {
        std::array<std::array<bool, kPiecePalette.size()>, kPiecePalette.size()> apart{};
        for (std::size_t a = 0; a < kPiecePalette.size(); ++a) {
            for (std::size_t b = 0; b < kPiecePalette.size(); ++b) {
                apart[a][b] = a != b && leastDifference(kPiecePalette[a], kPiecePalette[b]) >= kMinTouchingDifference;
            }
        }
        return apart;
    }();
    return pairs;
}

// Colours so that pieces sharing an edge differ, and two movable pieces
// sharing an edge stay apart for colour-blind players too: least used colour
// among those allowed, backtracking when none is left. Empty when no colouring
// was found within the budget.
std::vector<int> colourPieces(int n, const std::vector<Shape>& pieces, const std::vector<bool>& movable, Random& rng) {
    std::vector<int> owner(static_cast<std::size_t>(n * n), -1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (const auto& c : pieces[i]) owner[static_cast<std::size_t>(c.row * n + c.column)] = static_cast<int>(i);
    }
    std::vector<std::set<int>> touching(pieces.size());
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int a = owner[static_cast<std::size_t>(r * n + c)];
            if (c + 1 < n) {
                const int b = owner[static_cast<std::size_t>(r * n + c + 1)];
                if (a != b) touching[a].insert(b), touching[b].insert(a);
            }
            if (r + 1 < n) {
                const int b = owner[static_cast<std::size_t>((r + 1) * n + c)];
                if (a != b) touching[a].insert(b), touching[b].insert(a);
            }
        }
    }
    const auto& apart = distinctPairs();
    const int colours = static_cast<int>(kPiecePalette.size());
    std::vector<int> colour(pieces.size(), -1);
    std::vector<int> used(static_cast<std::size_t>(colours), 0);
    std::vector<uint64_t> tieBreak(pieces.size());
    for (auto& t : tieBreak) t = rng.next();

    auto allowed = [&](int piece) {
        std::vector<int> choices;
        for (int k = 0; k < colours; ++k) {
            bool clash = false;
            for (int other : touching[static_cast<std::size_t>(piece)]) {
                const int o = colour[static_cast<std::size_t>(other)];
                if (o < 0) continue;
                const bool bothMovable = movable[static_cast<std::size_t>(piece)] && movable[static_cast<std::size_t>(other)];
                clash = clash || o == k || (bothMovable && !apart[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)]);
            }
            if (!clash) choices.push_back(k);
        }
        return choices;
    };
    // The piece with the fewest colours left goes next (then the one with the
    // most neighbours), so that a dead end shows at once; a budget of steps
    // keeps an unlucky board from taking long: it is cut again instead.
    int budget = 20000;
    auto assign = [&](auto&& self, std::size_t done) -> bool {
        if (done == pieces.size()) return true;
        if (--budget < 0) return false;
        int piece = -1;
        std::vector<int> choices;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (colour[i] >= 0) continue;
            auto options = allowed(static_cast<int>(i));
            if (piece < 0 || options.size() < choices.size() ||
                (options.size() == choices.size() && touching[i].size() > touching[static_cast<std::size_t>(piece)].size())) {
                piece = static_cast<int>(i);
                choices = std::move(options);
            }
        }
        std::stable_sort(choices.begin(), choices.end(), [&](int a, int b) {
            if (used[a] != used[b]) return used[a] < used[b];
            return ((tieBreak[piece] >> (a * 3)) & 7) < ((tieBreak[piece] >> (b * 3)) & 7);
        });
        for (int k : choices) {
            colour[piece] = k;
            ++used[k];
            if (self(self, done + 1)) return true;
            --used[k];
            colour[piece] = -1;
            if (budget < 0) return false;
        }
        return false;
    };
    if (!assign(assign, 0)) return {};
    return colour;
}

int countTrue(const std::vector<bool>& flags) { return static_cast<int>(std::count(flags.begin(), flags.end(), true)); }

}  // namespace

uint64_t uniquenessSearchRows(const Game& game) {
    SearchLimits limits;
    limits.solutions = 2;
    return levelTilings(game, limits).nodes;
}

int difficultyFigure(int movablePieces, uint64_t searchRows) {
    return movablePieces + static_cast<int>(std::bit_width(searchRows));
}

GeneratedLevel generateCandidate(int size, int candidate, double stage, uint64_t seed) {
    Random rng(mixSeed({seed, static_cast<uint64_t>(size), static_cast<uint64_t>(candidate)}));
    for (int attempt = 0; attempt < 10000; ++attempt) {
        auto cut = cutBoard(size, rng);
        if (!cut || !varied(*cut)) continue;
        const auto& pieces = *cut;
        const int count = static_cast<int>(pieces.size());
        const int most = std::min(count, maxMovablePieces(size));
        if (most < kMinMovable) continue;
        // From 8x8 on, every other candidate seeks deduction: it starts from few
        // movable pieces and frees more below as long as deduction still places
        // at least 30 % of them before the first guess.
        const bool seekDeduction = size >= kFirstSizeSeekingDeduction && candidate % 2 == 1;
        const double share = seekDeduction ? kDeductionStartShare : kLeastMovableShare + (1 - kLeastMovableShare) * stage;
        const int target = std::clamp(static_cast<int>(std::lround(count * share)), kMinMovable, most);
        std::vector<int> order(pieces.size());
        std::iota(order.begin(), order.end(), 0);
        rng.shuffle(order);
        std::vector<bool> movable(pieces.size(), false);
        for (int i = 0; i < target; ++i) movable[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = true;

        // Fix pieces until the movable ones fit in one way only.
        UniqueCheck check;
        for (;;) {
            check = checkUnique(size, pieces, movable, kGeneratorNodeLimit);
            if (check.unique || countTrue(movable) <= kMinMovable) break;
            std::vector<int> choices = check.breakers;
            if (choices.empty()) {
                for (std::size_t i = 0; i < movable.size(); ++i) {
                    if (movable[i]) choices.push_back(static_cast<int>(i));
                }
            }
            movable[static_cast<std::size_t>(choices[static_cast<std::size_t>(rng.below(static_cast<int>(choices.size())))])] = false;
        }
        if (!check.unique) continue;

        // Free fixed pieces again where that keeps the level unique (and, for a
        // candidate seeking deduction, deduction's share of the pieces high enough).
        std::vector<int> fixedOnes;
        for (std::size_t i = 0; i < movable.size(); ++i) {
            if (!movable[i]) fixedOnes.push_back(static_cast<int>(i));
        }
        rng.shuffle(fixedOnes);
        for (int f : fixedOnes) {
            if (countTrue(movable) >= (seekDeduction ? most : target)) break;
            movable[static_cast<std::size_t>(f)] = true;
            bool keep = checkUnique(size, pieces, movable, kGeneratorNodeLimit).unique;
            if (keep && seekDeduction) {
                keep = solveLikeAPlayer(shapeGame(size, pieces, movable), 0).deductionPerMille() >= kLeastDeductionPerMille;
            }
            if (!keep) movable[static_cast<std::size_t>(f)] = false;
        }

        const auto colour = colourPieces(size, pieces, movable, rng);
        if (colour.empty()) continue;
        std::vector<int> trayOrder;
        for (std::size_t i = 0; i < movable.size(); ++i) {
            if (movable[i]) trayOrder.push_back(static_cast<int>(i));
        }
        rng.shuffle(trayOrder);
        GeneratedLevel level;
        level.candidate = candidate;
        Game& game = level.game;
        game.row = game.column = size;
        int named = 0;
        for (int i : trayOrder) {
            const auto& cells = pieces[static_cast<std::size_t>(i)];
            game.pieces.push_back(makePiece(cells, size, pieceName(named++),
                                            kPiecePalette[static_cast<std::size_t>(colour[static_cast<std::size_t>(i)])], false));
            game.totalPoint += static_cast<int>(cells.size());
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (movable[i]) continue;
            game.fixedPieces.push_back(makePiece(pieces[i], size, pieceName(named++),
                                                 kPiecePalette[static_cast<std::size_t>(colour[i])], true));
        }
        level.searchRows = uniquenessSearchRows(game);
        level.difficulty = difficultyFigure(static_cast<int>(game.pieces.size()), level.searchRows);
        level.profile = solveLikeAPlayer(game);
        level.preFilledPerMille = preFilledPerMille(game);
        return level;
    }
    throw std::runtime_error("no level could be generated for size " + std::to_string(size));
}

Puzzle puzzleOf(const Game& game) {
    const int n = game.column;
    std::optional<Puzzle> least;
    for (int t = 0; t < 8; ++t) {
        Puzzle image;
        for (const auto* list : {&game.pieces, &game.fixedPieces}) {
            for (const auto& piece : *list) {
                std::vector<int> cells;
                for (Cell c : pieceCells(piece, n)) {
                    if (t & 4) std::swap(c.row, c.column);
                    if (t & 2) c.row = n - 1 - c.row;
                    if (t & 1) c.column = n - 1 - c.column;
                    cells.push_back(c.row * n + c.column);
                }
                std::sort(cells.begin(), cells.end());
                image.insert({list == &game.fixedPieces, cells});
            }
        }
        if (!least || image < *least) least = std::move(image);
    }
    return *least;
}

double logGuesses(double guesses) { return std::log2(1 + guesses); }


double GuessCurve::at(int level) const {
    // Geometric from the first level to level 100, then on to the last.
    const int l = std::clamp(level, 1, kLevelsPerSize);
    const int bend = 2 * kLevelsPerSize / 3;
    const double from = l <= bend ? first : middle, to = l <= bend ? middle : last;
    const double t = l <= bend ? static_cast<double>(l - 1) / (bend - 1)
                               : static_cast<double>(l - bend) / (kLevelsPerSize - bend);
    return std::exp2(logGuesses(from) + (logGuesses(to) - logGuesses(from)) * t) - 1;
}

GuessCurve guessCurve(int size, double previousMiddle) {
    // The first level of a size needs at least as many guesses as the middle
    // levels of the size before (its floor holds for all its levels). The
    // first two thirds climb gently, so that the middle of this size, where
    // the next one starts, stays within reach of levels that deduction carries
    // partway; the last third climbs to four times the start.
    if (size <= kMinBoardSize) return {0, 2, 6, 0};
    const auto floor = static_cast<uint64_t>(std::ceil(previousMiddle));
    const auto f = static_cast<double>(floor);
    // Below 8x8 guesses are few and small numbers: a steeper start spreads
    // them over more values.
    if (size < kFirstSizeSeekingDeduction) return {f, 1.6 * f + 1.5, 4 * f + 3, floor};
    return {f, 1.15 * f + 1, 4 * f + 3, floor};
}

int candidatesPerSize(int size) { return kLevelsPerSize * (size <= 10 ? 8 : size <= 12 ? 4 : 6); }

std::vector<GeneratedLevel> generatePool(int size, uint64_t seed, int threads) {
    const int count = candidatesPerSize(size);
    std::vector<GeneratedLevel> pool(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            for (int j; (j = next++) < count;) {
                const double stage = static_cast<double>(j % kLevelsPerSize) / (kLevelsPerSize - 1);
                pool[static_cast<std::size_t>(j)] = generateCandidate(size, j, stage, seed);
            }
        } catch (...) {
            std::lock_guard lock(failureLock);
            failure = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < std::max(1, threads); ++t) workers.emplace_back(work);
    work();
    for (auto& t : workers) t.join();
    if (failure) std::rethrow_exception(failure);
    return pool;
}

namespace {

// Pre-filled share no level may have, and the share levels 1-50 keep within
// while the candidates allow.
constexpr int kMostPreFilledPerMille = 600;
constexpr int kFirstThirdPreFilledPerMille = 450;
// Only the first levels of the smallest sizes may be solved without a guess.
constexpr int kLastForcedOnlyLevel = 30;
constexpr int kLargestSizeWithForcedOnly = 7;
constexpr int kFirstSizeWithBand = 8;
constexpr int kBreatherBlock = 8;

bool fitsSlot(const GeneratedLevel& c, int size, int level, const GuessCurve& curve, bool keepFloor, bool keepLight) {
    if (!c.profile.solved || c.profile.capped) return false;
    if (keepFloor && c.profile.guesses < curve.floor) return false;
    if (keepLight && level <= kLevelsPerSize / 3 && c.preFilledPerMille > kFirstThirdPreFilledPerMille) return false;
    if (c.preFilledPerMille > kMostPreFilledPerMille) return false;
    if (c.profile.forcedOnly() && (size > kLargestSizeWithForcedOnly || level > kLastForcedOnlyLevel)) return false;
    return true;
}

// Easiest first; from level 31 on, each block of eight ends with its
// easiest level, a breather before the next climb.
void orderLevels(std::vector<GeneratedLevel>& chosen) {
    std::stable_sort(chosen.begin(), chosen.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
        if (a.profile.guesses != b.profile.guesses) return a.profile.guesses < b.profile.guesses;
        if (a.profile.forcedBeforeGuess * b.profile.pieces != b.profile.forcedBeforeGuess * a.profile.pieces) {
            return a.profile.forcedBeforeGuess * b.profile.pieces > b.profile.forcedBeforeGuess * a.profile.pieces;
        }
        return a.candidate < b.candidate;
    });
    for (std::size_t start = kLastForcedOnlyLevel; start + kBreatherBlock <= chosen.size(); start += kBreatherBlock) {
        std::rotate(chosen.begin() + static_cast<std::ptrdiff_t>(start), chosen.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                    chosen.begin() + static_cast<std::ptrdiff_t>(start + kBreatherBlock));
    }
}

}  // namespace

std::vector<GeneratedLevel> chooseLevels(int size, const GuessCurve& curve, const std::vector<GeneratedLevel>& pool) {
    // One candidate per distinct puzzle, the first grown.
    std::set<Puzzle> seen;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (seen.insert(puzzleOf(pool[i].game)).second) open.push_back(i);
    }

    // Fill the levels in turn with the free candidate nearest the curve (in
    // log guesses); every other level from 8x8 on wants a deduction level.
    std::vector<bool> taken(pool.size(), false);
    std::vector<GeneratedLevel> chosen;
    for (int level = 1; level <= kLevelsPerSize; ++level) {
        const double target = logGuesses(curve.at(level));
        const bool wantBand = size >= kFirstSizeWithBand && level % 2 == 0;
        std::optional<std::size_t> best;
        int64_t bestScore = 0;
        // Levels 1-50 take boards at most 45 % pre-filled while there are
        // any; should the candidates above the floor run out, the nearest below it.
        for (int pass = 0; pass < 3 && !best; ++pass) {
            for (std::size_t i : open) {
                const auto& c = pool[i];
                if (taken[i] || !fitsSlot(c, size, level, curve, pass < 2, pass < 1)) continue;
                // A level far above the curve would lift the middle of the size and
                // so the start of the next; a missed wish for a deduction-band
                // level costs as much as being one and a half binary digits off.
                // In millionths of a digit, so that the choice is the same on
                // every platform.
                const double off = logGuesses(static_cast<double>(c.profile.guesses)) - target;
                double score = std::abs(off) + (off > 0 ? off : 0);
                if (wantBand && !c.profile.inDeductionBand()) score += 1.5;
                const int64_t units = std::llround(score * 1e6);
                if (!best || units < bestScore) {
                    best = i;
                    bestScore = units;
                }
            }
        }
        if (!best) throw std::runtime_error("too few candidates for level " + std::to_string(level) + " of size " + std::to_string(size));
        taken[*best] = true;
        chosen.push_back(pool[*best]);
    }

    orderLevels(chosen);

    // Levels 1-50 are the easiest levels chosen, whichever slots chose them,
    // so they can come out more filled than their slots allowed. While their
    // mean is above 45 %, the most filled of them (the lowest level among
    // equals) gives way to the free candidate at most 45 % pre-filled nearest
    // to it in guesses (for a band level, a candidate outside the band counts
    // one and a half binary digits further off).
    const auto firstThird = static_cast<std::size_t>(kLevelsPerSize / 3);
    for (;;) {
        int sum = 0;
        std::size_t fullest = 0;
        for (std::size_t k = 0; k < firstThird; ++k) {
            sum += chosen[k].preFilledPerMille;
            if (chosen[k].preFilledPerMille > chosen[fullest].preFilledPerMille) fullest = k;
        }
        if (sum <= kFirstThirdPreFilledPerMille * static_cast<int>(firstThird)) break;
        const GeneratedLevel& out = chosen[fullest];
        std::optional<std::size_t> best;
        int64_t bestScore = 0;
        for (std::size_t i : open) {
            const auto& c = pool[i];
            if (taken[i] || !fitsSlot(c, size, kLevelsPerSize / 3, curve, true, true)) continue;
            double score = std::abs(logGuesses(static_cast<double>(c.profile.guesses)) -
                                    logGuesses(static_cast<double>(out.profile.guesses)));
            if (out.profile.inDeductionBand() && !c.profile.inDeductionBand()) score += 1.5;
            const int64_t units = std::llround(score * 1e6);
            if (!best || units < bestScore) {
                best = i;
                bestScore = units;
            }
        }
        if (!best) break;
        taken[*best] = true;
        chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(fullest));
        chosen.push_back(pool[*best]);
        orderLevels(chosen);
    }
    for (std::size_t k = 0; k < chosen.size(); ++k) chosen[k].game.level = static_cast<int>(k) + 1;
    return chosen;
}

namespace {

double middleGuesses(const std::vector<GeneratedLevel>& levels) {
    std::vector<uint64_t> middle;
    for (const auto& l : levels) {
        if (l.game.level > kLevelsPerSize / 3 && l.game.level <= 2 * kLevelsPerSize / 3) middle.push_back(l.profile.guesses);
    }
    if (middle.empty()) return 0;
    std::sort(middle.begin(), middle.end());
    const std::size_t n = middle.size();
    // In halves, so that the figure is exact in a double.
    return n % 2 ? static_cast<double>(middle[n / 2]) : static_cast<double>(middle[n / 2 - 1] + middle[n / 2]) / 2;
}

}  // namespace

std::vector<std::vector<GeneratedLevel>> generateSizes(int lastSize, uint64_t seed, int threads,
                                                       const std::function<void(const std::vector<GeneratedLevel>&)>& done) {
    std::vector<std::vector<GeneratedLevel>> sizes;
    double previousMiddle = 0;
    for (int n = kMinBoardSize; n <= lastSize; ++n) {
        sizes.push_back(chooseLevels(n, guessCurve(n, previousMiddle), generatePool(n, seed, threads)));
        previousMiddle = middleGuesses(sizes.back());
        if (done) done(sizes.back());
    }
    return sizes;
}

std::vector<GeneratedLevel> generateSize(int size, uint64_t seed, int threads) {
    return generateSizes(size, seed, threads).back();
}

}  // namespace levels
