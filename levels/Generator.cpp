#include "levels/Generator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <exception>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "levels/LevelWriter.h"
#include "levels/Palette.h"
#include "levels/Random.h"
#include "levels/Tiling.h"
#include "levels/TrayLimits.h"

namespace PlixLevelKit {

using PlixData::Game;

namespace {

constexpr int kSmallestPiece = 2;
constexpr int kLargestPiece = 7;
// Weights of the piece sizes 2 to 7 the cutter aims for.
const std::vector<int> kSizeWeights = {2, 3, 4, 4, 2, 1};
constexpr int kMinMovable = 2;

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

// Colours so that pieces sharing an edge differ: most constrained piece first,
// least used colour among those allowed, backtracking when none is left.
std::vector<int> colourPieces(int n, const std::vector<Shape>& pieces, Random& rng) {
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
    std::vector<int> order(pieces.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return touching[a].size() > touching[b].size(); });
    const int colours = static_cast<int>(kPiecePalette.size());
    std::vector<int> colour(pieces.size(), -1);
    std::vector<int> used(static_cast<std::size_t>(colours), 0);
    std::vector<uint64_t> tieBreak(pieces.size());
    for (auto& t : tieBreak) t = rng.next();

    auto assign = [&](auto&& self, std::size_t step) -> bool {
        if (step == order.size()) return true;
        const int piece = order[step];
        std::vector<int> choices;
        for (int k = 0; k < colours; ++k) {
            bool clash = false;
            for (int other : touching[piece]) clash = clash || colour[other] == k;
            if (!clash) choices.push_back(k);
        }
        std::stable_sort(choices.begin(), choices.end(), [&](int a, int b) {
            if (used[a] != used[b]) return used[a] < used[b];
            return ((tieBreak[piece] >> (a * 3)) & 7) < ((tieBreak[piece] >> (b * 3)) & 7);
        });
        for (int k : choices) {
            colour[piece] = k;
            ++used[k];
            if (self(self, step + 1)) return true;
            --used[k];
            colour[piece] = -1;
        }
        return false;
    };
    if (!assign(assign, 0)) throw std::logic_error("pieces could not be coloured");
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
        const int target =
            std::clamp(static_cast<int>(std::lround(count * (0.3 + 0.7 * stage))), kMinMovable, most);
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
            const UniqueCheck again = checkUnique(size, pieces, movable, kGeneratorNodeLimit);
            if (!again.unique) movable[static_cast<std::size_t>(f)] = false;
        }

        const auto colour = colourPieces(size, pieces, rng);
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
        return level;
    }
    throw std::runtime_error("no level could be generated for size " + std::to_string(size));
}

namespace {

// Two levels pose the same puzzle when they have the same fixed cells and the
// same movable pieces in the same solved places, whatever their names and colours.
std::set<std::pair<bool, std::vector<int>>> puzzleOf(const Game& game) {
    std::set<std::pair<bool, std::vector<int>>> puzzle;
    for (const auto* list : {&game.pieces, &game.fixedPieces}) {
        for (const auto& piece : *list) {
            std::vector<int> cells{piece.startIndex};
            cells.insert(cells.end(), piece.indexes.begin(), piece.indexes.end());
            std::sort(cells.begin(), cells.end());
            puzzle.insert({list == &game.fixedPieces, cells});
        }
    }
    return puzzle;
}

}  // namespace

std::vector<GeneratedLevel> generateSize(int size, uint64_t seed, int threads) {
    std::vector<GeneratedLevel> levels(static_cast<std::size_t>(kLevelsPerSize));
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            for (int j; (j = next++) < kLevelsPerSize;) {
                const double stage = static_cast<double>(j) / (kLevelsPerSize - 1);
                levels[static_cast<std::size_t>(j)] = generateCandidate(size, j, stage, seed);
            }
        } catch (...) {
            std::lock_guard lock(failureLock);
            failure = std::current_exception();
            next = kLevelsPerSize;
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);

    // A repeated puzzle (likely only among the smallest) is grown again from
    // another candidate number at the same stage.
    std::set<std::set<std::pair<bool, std::vector<int>>>> seen;
    for (int j = 0; j < kLevelsPerSize; ++j) {
        auto& level = levels[static_cast<std::size_t>(j)];
        const double stage = static_cast<double>(j) / (kLevelsPerSize - 1);
        for (int again = 1; !seen.insert(puzzleOf(level.game)).second; ++again) {
            level = generateCandidate(size, j + again * kLevelsPerSize, stage, seed);
        }
    }
    std::stable_sort(levels.begin(), levels.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
        if (a.difficulty != b.difficulty) return a.difficulty < b.difficulty;
        return a.searchRows < b.searchRows;
    });
    for (std::size_t k = 0; k < levels.size(); ++k) levels[k].game.level = static_cast<int>(k) + 1;
    return levels;
}

}  // namespace PlixLevelKit
