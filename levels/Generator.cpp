#include "levels/Generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>

#include "levels/CampaignTargets.h"
#include "levels/ColourVision.h"
#include "levels/LevelWriter.h"
#include "levels/Parallel.h"
#include "levels/model/Palette.h"
#include "levels/model/PieceNames.h"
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

namespace {

// How far the generator follows a version's wrong branches: past the person
// limit, the version is dropped anyway.
StrongPlayerLimits generatorLimits() {
    StrongPlayerLimits limits;
    limits.wrongBranches = 300;
    limits.wrongGuesses = kMostWrongGuesses;
    return limits;
}

bool personCanFinish(const StrongPlayerReport& s) {
    return s.solved && !s.capped && s.wrongGuesses <= kMostWrongGuesses && s.minutes() < kMostMinutes;
}

// Runs that may give up before a version cannot reach the finished share.
int mostRunsGivingUp() {
    return kCasualRuns - static_cast<int>(std::ceil(kLeastFinishedShare * kCasualRuns - 1e-9));
}

// The movable piece whose shape has the most places on the free cells per
// copy: fixing it takes the most choice away (the first such piece in cut order).
int freestPiece(int n, const std::vector<Shape>& pieces, const std::vector<bool>& movable) {
    std::vector<bool> open(static_cast<std::size_t>(n * n), true);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (movable[i]) continue;
        for (const auto& c : pieces[i]) open[static_cast<std::size_t>(c.row * n + c.column)] = false;
    }
    std::map<Shape, int> copies;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (movable[i]) ++copies[normalized(pieces[i])];
    }
    int best = -1;
    int64_t bestPlaces = -1, bestCopies = 1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!movable[i]) continue;
        const Shape shape = normalized(pieces[i]);
        int64_t places = 0;
        for (int r = 0; r + shapeRows(shape) <= n; ++r) {
            for (int c = 0; c + shapeColumns(shape) <= n; ++c) {
                bool fits = true;
                for (const auto& u : shape) fits = fits && open[static_cast<std::size_t>((r + u.row) * n + c + u.column)];
                places += fits;
            }
        }
        const int64_t count = copies[shape];
        if (best < 0 || places * bestCopies > bestPlaces * count) {
            best = static_cast<int>(i);
            bestPlaces = places;
            bestCopies = count;
        }
    }
    return best;
}

}  // namespace

std::vector<GeneratedLevel> generateCandidate(int size, int candidate, double stage, uint64_t seed) {
    Random rng(mixSeed({seed, static_cast<uint64_t>(size), static_cast<uint64_t>(candidate)}));
    for (int attempt = 0; attempt < 10000; ++attempt) {
        auto cut = cutBoard(size, rng);
        if (!cut || !varied(*cut)) continue;
        const auto& pieces = *cut;
        const int count = static_cast<int>(pieces.size());
        const int most = std::min(count, maxMovablePieces(size));
        if (most < kMinMovable) continue;
        const double share = kLeastMovableShare + (1 - kLeastMovableShare) * stage;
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

        // Free fixed pieces again where that keeps the level unique.
        std::vector<int> fixedOnes;
        for (std::size_t i = 0; i < movable.size(); ++i) {
            if (!movable[i]) fixedOnes.push_back(static_cast<int>(i));
        }
        rng.shuffle(fixedOnes);
        for (int f : fixedOnes) {
            if (countTrue(movable) >= target) break;
            movable[static_cast<std::size_t>(f)] = true;
            if (!checkUnique(size, pieces, movable, kGeneratorNodeLimit).unique) movable[static_cast<std::size_t>(f)] = false;
        }

        // The versions, one more piece fixed each time (a fixed piece keeps
        // the solution unique): those a person can finish, in both models.
        std::vector<GeneratedLevel> versions;
        for (int eased = 0;; ++eased) {
            const Game plain = shapeGame(size, pieces, movable);
            const int preFilled = preFilledPerMille(plain);
            if (preFilled > kMostPreFilledPerMille) break;
            const LevelMoves moves = levelMoves(plain);
            const StrongPlayerReport strong = solveLikeAStrongPlayer(moves, generatorLimits());
            const auto colour = personCanFinish(strong) ? colourPieces(size, pieces, movable, rng) : std::vector<int>{};
            if (!colour.empty()) {
                CasualPlayerOptions casualOptions;
                casualOptions.stopAfterGivingUp = mostRunsGivingUp() + 1;
                const CasualPlayerReport casual = playLikeACasualPlayer(moves, casualOptions);
                if (casual.runs == kCasualRuns && casual.finishedShare() >= kLeastFinishedShare) {
                    std::vector<int> trayOrder;
                    for (std::size_t i = 0; i < movable.size(); ++i) {
                        if (movable[i]) trayOrder.push_back(static_cast<int>(i));
                    }
                    rng.shuffle(trayOrder);
                    GeneratedLevel level;
                    level.candidate = candidate;
                    level.eased = eased;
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
                    // The models see the puzzle only, not names, colours or the tray's order.
                    level.measure = {strong, casual, preFilled};
                    versions.push_back(std::move(level));
                }
            }
            if (countTrue(movable) <= kMinMovable) break;
            movable[static_cast<std::size_t>(freestPiece(size, pieces, movable))] = false;
        }
        return versions;
    }
    throw std::runtime_error("no level could be generated for size " + std::to_string(size));
}

Puzzle puzzleOf(const Game& game) {
    // Each of the eight images as flat lists, compared as the sets they
    // stand for (pieces in the order of their (fixed, sorted cells) pairs);
    // only the least becomes a set. Every shipped level and every version
    // the generator chooses among comes through here.
    const int n = game.column;
    struct Part {
        bool fixed;
        int from, to;  // its cells in an image's list
    };
    std::vector<Cell> plain;  // every piece's cells, as on the board
    std::vector<Part> pieces;
    for (const auto* list : {&game.pieces, &game.fixedPieces}) {
        for (const auto& piece : *list) {
            const int from = static_cast<int>(plain.size());
            for (const Cell& c : pieceCells(piece, n)) plain.push_back(c);
            pieces.push_back({list == &game.fixedPieces, from, static_cast<int>(plain.size())});
        }
    }
    auto less = [](const int* a, const Part& x, const int* b, const Part& y) {
        if (x.fixed != y.fixed) return x.fixed < y.fixed;
        return std::lexicographical_compare(a + x.from, a + x.to, b + y.from, b + y.to);
    };
    auto imageLess = [&](const int* a, const std::vector<Part>& x, const int* b, const std::vector<Part>& y) {
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
            if (less(a, x[i], b, y[i])) return true;
            if (less(b, y[i], a, x[i])) return false;
        }
        return x.size() < y.size();
    };
    std::vector<int> cells(plain.size()), leastCells;
    std::vector<Part> parts, leastParts;
    for (int t = 0; t < 8; ++t) {
        for (std::size_t i = 0; i < plain.size(); ++i) {
            Cell c = plain[i];
            if (t & 4) std::swap(c.row, c.column);
            if (t & 2) c.row = n - 1 - c.row;
            if (t & 1) c.column = n - 1 - c.column;
            cells[i] = c.row * n + c.column;
        }
        const int* at = cells.data();
        for (const Part& p : pieces) std::sort(cells.data() + p.from, cells.data() + p.to);
        parts = pieces;
        std::sort(parts.begin(), parts.end(), [&](const Part& x, const Part& y) { return less(at, x, at, y); });
        // A set holds a pair once.
        parts.erase(std::unique(parts.begin(), parts.end(),
                                [&](const Part& x, const Part& y) { return !less(at, x, at, y) && !less(at, y, at, x); }),
                    parts.end());
        if (t == 0 || imageLess(at, parts, leastCells.data(), leastParts)) {
            leastCells = cells;
            leastParts = parts;
        }
    }
    Puzzle least;
    for (const Part& p : leastParts) {
        least.emplace(p.fixed, std::vector<int>(leastCells.begin() + p.from, leastCells.begin() + p.to));
    }
    return least;
}


int candidatesPerSize(int size) { return kLevelsPerSize * (size <= 10 ? 8 : size <= 12 ? 4 : 6); }

double candidateStage(int candidate) { return static_cast<double>(candidate % kLevelsPerSize) / (kLevelsPerSize - 1); }

std::vector<GeneratedLevel> generatePool(int size, uint64_t seed, int threads, int candidates) {
    const int count = candidates < 0 ? candidatesPerSize(size) : std::min(candidates, candidatesPerSize(size));
    std::vector<std::vector<GeneratedLevel>> versions(static_cast<std::size_t>(count));
    forEachIndex(versions.size(), threads, [&](std::size_t j) {
        const int candidate = static_cast<int>(j);
        versions[j] = generateCandidate(size, candidate, candidateStage(candidate), seed);
    });
    std::vector<GeneratedLevel> pool;
    for (auto& list : versions) {
        for (auto& level : list) pool.push_back(std::move(level));
    }
    return pool;
}

SizeFigures generatedFigures(const std::vector<GeneratedLevel>& levels) {
    std::vector<MeasuredLevel> measured;
    for (const auto& l : levels) measured.push_back({l.game.level, l.measure});
    return sizeFigures(levels.empty() ? 0 : levels.front().game.row, measured);
}

namespace {

// The level of a size at which a curve takes its start value: the middle of
// levels 1-15, whose median the next size's start is measured against.
constexpr int kCurveAnchor = (1 + kStartLevels) / 2;

// A rising curve of one model over a size, geometric in the level number:
// `climb` is the natural log of its rise from level 1 to level 150.
struct Curve {
    double start = 1;
    double climb = 0.5;
    double logAt(double level) const {
        return std::log(start) + climb * (level - kCurveAnchor) / (kLevelsPerSize - 1);
    }
};

struct Plan {
    std::array<Curve, 2> curve;  // by Model
};

// What a level slot asks of the version that fills it.
enum class Slot { AllForced, RegionOnly, LookaheadFirst, First, Breather, Regular, Capstone };

// The smallest size opens with levels of forced placements only, then levels
// that need region reasoning, then the first that needs a lookahead.
constexpr int kOpenerAllForced = 6;
constexpr int kOpenerRegionOnly = 2;
constexpr int kOpenerLength = kOpenerAllForced + kOpenerRegionOnly + 1;

// A breather is this much easier than the curve (or than its third's median,
// when that is lower), in both models, and easier than this share (per cent)
// of the regular levels of its third: the breathers among them pull the
// third's median down a little.
constexpr double kBreatherDip = 0.8;
constexpr std::size_t kBreatherBelowShare = 40;
// Level 1 of a size, open from the first start, stays this far below the
// middle of the size before.
constexpr double kFirstBelowMiddle = 0.9;

class Chooser {
public:
    Chooser(const SizeFigures* previous, const std::vector<GeneratedLevel>& pool) : previous_(previous) {
        std::set<Puzzle> seen;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (!seen.insert(puzzleOf(pool[i].game)).second) continue;
            const auto& m = pool[i].measure;
            Option o;
            o.index = i;
            o.candidate = pool[i].candidate;
            o.value = {std::log(m.strong.minutes()), std::log(std::max(1.0, m.casual.medianDrops))};
            o.allForced = m.strong.allForced();
            o.regionOnly = m.strong.needsRegion() && !m.strong.needsLookahead() && m.strong.guesses == 0;
            o.lookaheadFirst = m.strong.needsLookahead() && m.strong.guesses == 0;
            options_.push_back(o);
        }
        int candidates = 0;
        for (const auto& o : options_) candidates = std::max(candidates, o.candidate + 1);
        taken_.assign(static_cast<std::size_t>(candidates), 0);
    }

    // The plans to try: the strong player's curves in the order of how far
    // they lift the next size's start (its middle, on which the largest
    // size's ceiling rests), the gentlest first; then the casual player's,
    // lowest and gentlest first (its drops too must stay within what the
    // largest size's versions offer).
    std::vector<Plan> plans() const {
        std::array<std::vector<double>, 2> starts;
        std::vector<double> climbs;
        if (!previous_) {
            // The smallest size: starts among the easier versions that are
            // not forced placements only.
            climbs = {0.6, 0.8, 1.0, 1.3, 1.6, 2.0};
            for (Model m : kModels) {
                std::vector<double> values;
                for (const auto& o : options_) {
                    if (!o.allForced) values.push_back(o.value[static_cast<std::size_t>(m)]);
                }
                std::sort(values.begin(), values.end());
                for (double q : {0.05, 0.1, 0.2, 0.3, 0.4, 0.5}) {
                    starts[static_cast<std::size_t>(m)].push_back(
                        values.empty() ? 1 : std::exp(values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))]));
                }
            }
        } else {
            // Between the middle and the end of the size before, nearer the middle first.
            climbs = {0.45, 0.5, 0.55, 0.6, 0.7, 0.85, 1.0, 1.2, 1.5};
            for (Model m : kModels) {
                const auto& p = previous_->of(m);
                const double span = std::log(p.endMedian) - std::log(p.middleMedian);
                for (double a : {0.05, 0.15, 0.3, 0.45, 0.6, 0.8}) {
                    starts[static_cast<std::size_t>(m)].push_back(std::exp(std::log(p.middleMedian) + a * span));
                }
            }
        }
        struct Keyed {
            double lift;  // log of this size's middle, for the strong player
            int rest;
            Plan plan;
        };
        std::vector<Keyed> keyed;
        const std::size_t s = starts[0].size(), c = climbs.size();
        for (std::size_t a = 0; a < s; ++a) {
            for (std::size_t b = 0; b < c; ++b) {
                for (std::size_t d = 0; d < s; ++d) {
                    for (std::size_t e = 0; e < c; ++e) {
                        Plan plan;
                        plan.curve[0] = {starts[0][a], climbs[b]};
                        plan.curve[1] = {starts[1][d], climbs[e]};
                        const double lift = plan.curve[0].logAt(kLevelsPerSize / 2.0);
                        keyed.push_back({std::round(lift * 1e6) / 1e6, static_cast<int>(d + e), plan});
                    }
                }
            }
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
            return x.lift != y.lift ? x.lift < y.lift : x.rest < y.rest;
        });
        std::vector<Plan> out;
        for (const auto& k : keyed) out.push_back(k.plan);
        return out;
    }

    // The pool indexes of levels 1 to 150 under `plan`, or empty when the
    // pool cannot fill every slot.
    std::vector<std::size_t> arrange(const Plan& plan) {
        std::fill(taken_.begin(), taken_.end(), 0);
        std::vector<int> byLevel(static_cast<std::size_t>(kLevelsPerSize) + 1, -1);  // option per level
        std::vector<Slot> slots(static_cast<std::size_t>(kLevelsPerSize) + 1, Slot::Regular);
        for (int l = 1; l <= kLevelsPerSize; ++l) slots[static_cast<std::size_t>(l)] = slotOf(l);
        // Scarce slots first: the opener or level 1, then the regular ones
        // from the ends of the curve inwards, where the pool is thickest.
        std::vector<int> order, regular, breathers;
        for (int l = 1; l < kLevelsPerSize; ++l) {
            const Slot slot = slots[static_cast<std::size_t>(l)];
            if (slot == Slot::Regular) regular.push_back(l);
            else if (slot == Slot::Breather) breathers.push_back(l);
            else order.push_back(l);
        }
        std::vector<int> outward = regular;
        std::stable_sort(outward.begin(), outward.end(), [](int a, int b) {
            return std::abs(2 * a - kLevelsPerSize) > std::abs(2 * b - kLevelsPerSize);
        });
        order.insert(order.end(), outward.begin(), outward.end());
        const std::array<double, 2> noCeiling = {1e300, 1e300};
        for (int l : order) {
            const Slot slot = slots[static_cast<std::size_t>(l)];
            const int o = nearest(plan, target(plan, l, slot), slot, noCeiling);
            if (o < 0) return {};
            take(o);
            byLevel[static_cast<std::size_t>(l)] = o;
        }
        // The regular levels rise with both models at once.
        std::vector<int> picked;
        for (int l : regular) picked.push_back(byLevel[static_cast<std::size_t>(l)]);
        std::stable_sort(picked.begin(), picked.end(), [&](int a, int b) { return position(plan, a) < position(plan, b); });
        for (std::size_t k = 0; k < regular.size(); ++k) byLevel[static_cast<std::size_t>(regular[k])] = picked[k];
        // The opener rises too.
        if (!previous_) {
            std::stable_sort(byLevel.begin() + 1, byLevel.begin() + 1 + kOpenerAllForced,
                             [&](int a, int b) { return position(plan, a) < position(plan, b); });
        }
        // Breathers, once their neighbours stand: easier than both of them
        // and than most of the regular levels of their third, in both models.
        for (int l : breathers) {
            std::array<double, 2> ceiling{};
            const int thirdStart = (l - 1) / kLevelsPerThird * kLevelsPerThird + 1;
            for (Model m : kModels) {
                std::vector<double> third;
                for (int k = thirdStart; k < thirdStart + kLevelsPerThird && k < kLevelsPerSize; ++k) {
                    if (slots[static_cast<std::size_t>(k)] == Slot::Regular) third.push_back(value(byLevel[static_cast<std::size_t>(k)], m));
                }
                std::sort(third.begin(), third.end());
                const double lowerPart = third.empty() ? 1e300 : third[third.size() * kBreatherBelowShare / 100];
                ceiling[static_cast<std::size_t>(m)] = std::min({lowerPart, value(byLevel[static_cast<std::size_t>(l - 1)], m),
                                                                 value(byLevel[static_cast<std::size_t>(l + 1)], m)});
            }
            int o = nearest(plan, target(plan, l, Slot::Breather), Slot::Breather, ceiling);
            if (o < 0) o = nearest(plan, target(plan, l, Slot::Breather), Slot::Breather, noCeiling);
            if (o < 0) return {};
            take(o);
            byLevel[static_cast<std::size_t>(l)] = o;
        }
        // The capstone: harder than all but a few of the others in both
        // models, by as little as that takes.
        std::array<double, 2> bar{};
        for (Model m : kModels) {
            std::vector<double> values;
            for (int l = 1; l < kLevelsPerSize; ++l) values.push_back(value(byLevel[static_cast<std::size_t>(l)], m));
            std::sort(values.rbegin(), values.rend());
            bar[static_cast<std::size_t>(m)] = values[static_cast<std::size_t>(kMostAboveCapstone)];
        }
        int capstone = -1;
        double best = 0;
        for (std::size_t o = 0; o < options_.size(); ++o) {
            if (!free(static_cast<int>(o), Slot::Capstone)) continue;
            double over = 1e9, sum = 0;
            for (Model m : kModels) {
                const double margin = (value(static_cast<int>(o), m) - bar[static_cast<std::size_t>(m)]) /
                                      plan.curve[static_cast<std::size_t>(m)].climb;
                over = std::min(over, margin);
                sum += margin;
            }
            // Above the bar in both: the least above it; else the nearest to it.
            const double score = over >= 0 ? -sum : over - 1e6;
            if (capstone < 0 || score > best) {
                capstone = static_cast<int>(o);
                best = score;
            }
        }
        if (capstone < 0) return {};
        byLevel[static_cast<std::size_t>(kLevelsPerSize)] = capstone;
        std::vector<std::size_t> indexes;
        for (int l = 1; l <= kLevelsPerSize; ++l) indexes.push_back(options_[static_cast<std::size_t>(byLevel[static_cast<std::size_t>(l)])].index);
        return indexes;
    }

private:
    struct Option {
        std::size_t index = 0;
        int candidate = 0;
        std::array<double, 2> value{};  // natural logs of minutes and drops
        bool allForced = false, regionOnly = false, lookaheadFirst = false;
    };

    Slot slotOf(int level) const {
        if (level == kLevelsPerSize) return Slot::Capstone;
        if (!previous_) {
            if (level <= kOpenerAllForced) return Slot::AllForced;
            if (level <= kOpenerAllForced + kOpenerRegionOnly) return Slot::RegionOnly;
            if (level == kOpenerLength) return Slot::LookaheadFirst;
        } else if (level == 1) {
            return Slot::First;
        }
        if (isBreather(level)) return Slot::Breather;
        return Slot::Regular;
    }

    double value(int o, Model m) const { return options_[static_cast<std::size_t>(o)].value[static_cast<std::size_t>(m)]; }

    // Where a version stands on the plan's curves: 0 at the start, 1 a whole
    // size's climb further, the mean of the two models.
    double position(const Plan& plan, int o) const {
        double sum = 0;
        for (Model m : kModels) {
            const Curve& c = plan.curve[static_cast<std::size_t>(m)];
            sum += (value(o, m) - std::log(c.start)) / c.climb;
        }
        return sum / 2;
    }

    std::array<double, 2> target(const Plan& plan, int level, Slot slot) const {
        std::array<double, 2> t{};
        for (Model m : kModels) {
            const Curve& c = plan.curve[static_cast<std::size_t>(m)];
            double v = c.logAt(level);
            if (slot == Slot::Breather) {
                const int thirdStart = (level - 1) / kLevelsPerThird * kLevelsPerThird + 1;
                v = std::min(v, c.logAt(thirdStart + (kLevelsPerThird - 1) / 2.0)) + std::log(kBreatherDip);
            } else if (slot == Slot::First) {
                v = std::min(v, std::log(kFirstBelowMiddle * previous_->of(m).middleMedian));
            }
            t[static_cast<std::size_t>(m)] = v;
        }
        return t;
    }

    bool free(int o, Slot slot) const {
        const Option& x = options_[static_cast<std::size_t>(o)];
        if (taken_[static_cast<std::size_t>(x.candidate)]) return false;
        switch (slot) {
            case Slot::AllForced: return x.allForced;
            case Slot::RegionOnly: return x.regionOnly;
            case Slot::LookaheadFirst: return x.lookaheadFirst;
            case Slot::First:
                for (Model m : kModels) {
                    if (x.value[static_cast<std::size_t>(m)] > std::log(kFirstBelowMiddle * previous_->of(m).middleMedian)) return false;
                }
                return !x.allForced;
            default: return !x.allForced;
        }
    }

    // The free version nearest to `t`, each model's distance counted in
    // whole climbs of the size, below `ceiling` in both models.
    int nearest(const Plan& plan, const std::array<double, 2>& t, Slot slot, const std::array<double, 2>& ceiling) const {
        int best = -1;
        double bestDistance = 0;
        for (std::size_t o = 0; o < options_.size(); ++o) {
            if (!free(static_cast<int>(o), slot) || options_[o].value[0] >= ceiling[0] || options_[o].value[1] >= ceiling[1]) continue;
            double distance = 0;
            for (Model m : kModels) {
                distance += std::abs(options_[o].value[static_cast<std::size_t>(m)] - t[static_cast<std::size_t>(m)]) /
                            plan.curve[static_cast<std::size_t>(m)].climb;
            }
            if (best < 0 || distance < bestDistance) {
                best = static_cast<int>(o);
                bestDistance = distance;
            }
        }
        return best;
    }

    void take(int o) { taken_[static_cast<std::size_t>(options_[static_cast<std::size_t>(o)].candidate)] = 1; }

    const SizeFigures* previous_;
    std::vector<Option> options_;
    std::vector<char> taken_;  // by candidate
};

}  // namespace

std::vector<GeneratedLevel> chooseLevels(int size, const SizeFigures* previous, const std::vector<GeneratedLevel>& pool) {
    Chooser chooser(previous, pool);
    std::vector<std::size_t> best;
    std::size_t fewest = 0;
    for (const Plan& plan : chooser.plans()) {
        const auto indexes = chooser.arrange(plan);
        if (indexes.empty()) continue;
        std::vector<GeneratedLevel> levels;
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            levels.push_back(pool[indexes[k]]);
            levels.back().game.level = static_cast<int>(k) + 1;
        }
        const SizeFigures figures = generatedFigures(levels);
        auto problems = sizeProblems(figures, previous);
        const auto opener = openerProblems(figures);
        problems.insert(problems.end(), opener.begin(), opener.end());
        if (best.empty() || problems.size() < fewest) {
            best = indexes;
            fewest = problems.size();
        }
        if (fewest == 0) break;
    }
    if (best.empty()) throw std::runtime_error("too few versions to fill the levels of size " + std::to_string(size));
    std::vector<GeneratedLevel> levels;
    for (std::size_t k = 0; k < best.size(); ++k) {
        levels.push_back(pool[best[k]]);
        levels.back().game.level = static_cast<int>(k) + 1;
    }
    return levels;
}

std::vector<std::vector<GeneratedLevel>> generateSizes(int lastSize, uint64_t seed, int threads,
                                                       const std::function<void(const std::vector<GeneratedLevel>&)>& done) {
    std::vector<std::vector<GeneratedLevel>> sizes;
    std::optional<SizeFigures> previous;
    for (int n = kMinBoardSize; n <= lastSize; ++n) {
        sizes.push_back(chooseLevels(n, previous ? &*previous : nullptr, generatePool(n, seed, threads)));
        previous = generatedFigures(sizes.back());
        if (done) done(sizes.back());
    }
    return sizes;
}

std::vector<GeneratedLevel> generateSize(int size, uint64_t seed, int threads) {
    return generateSizes(size, seed, threads).back();
}

}  // namespace levels
