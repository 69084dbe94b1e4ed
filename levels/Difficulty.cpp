/*
 * Plays a board as a tiling puzzle, placing forced pieces first and guessing only when stuck, and
 * returns what that took as a SolveProfile. The solver's constructor lists the placements that fit
 * and counts them per cell and per shape; run() queues every open cell and shape, lets deduce()
 * place what is forced, then hands over to search(). place() and strike() lower the counts and
 * queue whatever became tight, so later deductions look only at what changed. A failed guess is
 * undone by takeBack(), using marks taken just before it. Two small statistics on levels follow: a
 * rank correlation and the share of cells under fixed pieces.
 */
#include "levels/Difficulty.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "levels/Tiling.h"

namespace levels {

namespace {

// The board as a player sees it: every placement still possible, how many of
// them cover each empty cell and how many each shape has left. Placing a piece
// strikes out the placements it rules out; a trail of struck placements lets
// a wrong guess be taken back.
class PlayerSolver {
public:
    PlayerSolver(const PlixData::Game& game, uint64_t cap) : cap_(cap) {
        const TilingProblem problem = levelTilingProblem(game);
        const int cells = problem.rows * problem.columns;
        // Cells start as filled and only open ones are cleared, so a cell outside the puzzle is
        // never queued, nor chosen for a guess.
        filled_.assign(static_cast<std::size_t>(cells), 1);
        int open = 0;
        for (int at = 0; at < cells; ++at) {
            if (problem.open[static_cast<std::size_t>(at)]) {
                filled_[static_cast<std::size_t>(at)] = 0;
                ++open;
            }
        }
        int area = 0;
        kindLeft_.resize(problem.kinds.size());
        kindPlacements_.resize(problem.kinds.size());
        cellPlacements_.resize(static_cast<std::size_t>(cells));
        for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
            const auto& kind = problem.kinds[k];
            kindLeft_[k] = kind.count;
            piecesLeft_ += kind.count;
            // Only the first orientation is used, so a piece is never turned here. Its size times
            // the number of copies goes into the area that is compared with the open cells below.
            const Shape& shape = kind.orientations.front();
            area += kind.count * static_cast<int>(shape.size());
            const int height = shapeRows(shape), width = shapeColumns(shape);
            // The bounds keep the whole shape on the board: a shape 2 wide on 5 columns starts at
            // columns 0 to 3.
            for (int r = 0; r + height <= problem.rows; ++r) {
                for (int c = 0; c + width <= problem.columns; ++c) {
                    bool fits = true;
                    for (const auto& u : shape) {
                        fits = fits && problem.open[static_cast<std::size_t>((r + u.row) * problem.columns + c + u.column)];
                    }
                    if (!fits) continue;
                    // Numbers rise by shape, then row, then column, and the lists below are filled
                    // in that order. This fixes which placement is taken or tried first, and so
                    // the figures.
                    const int p = static_cast<int>(kindOf_.size());
                    kindOf_.push_back(static_cast<int>(k));
                    cellStart_.push_back(static_cast<int>(cellsOf_.size()));
                    for (const auto& u : shape) {
                        const int at = (r + u.row) * problem.columns + c + u.column;
                        cellsOf_.push_back(at);
                        cellPlacements_[static_cast<std::size_t>(at)].push_back(p);
                    }
                    kindPlacements_[k].push_back(p);
                }
            }
        }
        // One closing entry, so that the last placement also has an end at cellStart_[p + 1].
        // Placements of 3 and 4 cells give 0, 3, 7.
        cellStart_.push_back(static_cast<int>(cellsOf_.size()));
        alive_.assign(kindOf_.size(), 1);
        cellCount_.assign(static_cast<std::size_t>(cells), 0);
        for (int at = 0; at < cells; ++at) {
            cellCount_[static_cast<std::size_t>(at)] = static_cast<int>(cellPlacements_[static_cast<std::size_t>(at)].size());
        }
        kindAlive_.resize(problem.kinds.size());
        for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
            kindAlive_[k] = static_cast<int>(kindPlacements_[k].size());
        }
        profile_.pieces = piecesLeft_;
        // The pieces must fill the open cells exactly. search() relies on this: with equal areas
        // and no overlaps, no piece left means no empty cell left.
        possible_ = area == open;
    }

    SolveProfile run() {
        if (!possible_) return profile_;
        for (std::size_t at = 0; at < filled_.size(); ++at) {
            if (!filled_[at]) pendingCells_.push_back(static_cast<int>(at));
        }
        // The constructor counted without queueing, so each shape and open cell must be looked at
        // once here; later only changes are queued.
        for (std::size_t k = 0; k < kindLeft_.size(); ++k) pendingKinds_.push_back(static_cast<int>(k));
        const int before = piecesLeft_;
        // A contradiction before any guess leaves the profile unsolved, with forcedBeforeGuess
        // still 0 even if some pieces were placed.
        if (!deduce()) return profile_;
        profile_.forcedBeforeGuess = before - piecesLeft_;
        search();
        return profile_;
    }

private:
    // Takes a live placement out of all counts and logs it for takeBack(). The placement must
    // still be alive, or it would be counted out twice.
    void strike(int p) {
        alive_[static_cast<std::size_t>(p)] = 0;
        trail_.push_back(p);
        for (int i = cellStart_[static_cast<std::size_t>(p)]; i < cellStart_[static_cast<std::size_t>(p) + 1]; ++i) {
            const auto at = static_cast<std::size_t>(cellsOf_[static_cast<std::size_t>(i)]);
            // A count of 1 means a forced piece and 0 a contradiction; both are queued for
            // deduce() to tell apart.
            if (--cellCount_[at] <= 1 && !filled_[at]) pendingCells_.push_back(static_cast<int>(at));
        }
        const auto k = static_cast<std::size_t>(kindOf_[static_cast<std::size_t>(p)]);
        if (--kindAlive_[k] <= kindLeft_[k] && kindLeft_[k] > 0) pendingKinds_.push_back(static_cast<int>(k));
    }

    // Marks the cells and lowers the copies left before striking anything, because strike() reads
    // both to decide what to queue. The placement strikes itself too, as it is listed under its
    // own cells.
    void place(int p) {
        placed_.push_back(p);
        const auto first = static_cast<std::size_t>(cellStart_[static_cast<std::size_t>(p)]);
        const auto last = static_cast<std::size_t>(cellStart_[static_cast<std::size_t>(p) + 1]);
        for (std::size_t i = first; i < last; ++i) filled_[static_cast<std::size_t>(cellsOf_[i])] = 1;
        const auto k = static_cast<std::size_t>(kindOf_[static_cast<std::size_t>(p)]);
        --kindLeft_[k];
        --piecesLeft_;
        for (std::size_t i = first; i < last; ++i) {
            for (int q : cellPlacements_[static_cast<std::size_t>(cellsOf_[i])]) {
                if (alive_[static_cast<std::size_t>(q)]) strike(q);
            }
        }
        // With the last copy placed, the shape's remaining placements no longer count for any
        // cell, which may leave other cells with a single choice.
        if (kindLeft_[k] == 0) {
            for (int q : kindPlacements_[k]) {
                if (alive_[static_cast<std::size_t>(q)]) strike(q);
            }
        } else {
            pendingKinds_.push_back(static_cast<int>(k));
        }
    }

    // Returns the board to the state at the two marks by reversing what strike() and place()
    // counted. The pending queues need no undoing, since deduce() empties them whether it succeeds
    // or fails.
    void takeBack(std::size_t trailMark, std::size_t placedMark) {
        while (trail_.size() > trailMark) {
            const int p = trail_.back();
            trail_.pop_back();
            alive_[static_cast<std::size_t>(p)] = 1;
            for (int i = cellStart_[static_cast<std::size_t>(p)]; i < cellStart_[static_cast<std::size_t>(p) + 1]; ++i) {
                ++cellCount_[static_cast<std::size_t>(cellsOf_[static_cast<std::size_t>(i)])];
            }
            ++kindAlive_[static_cast<std::size_t>(kindOf_[static_cast<std::size_t>(p)])];
        }
        while (placed_.size() > placedMark) {
            const int p = placed_.back();
            placed_.pop_back();
            for (int i = cellStart_[static_cast<std::size_t>(p)]; i < cellStart_[static_cast<std::size_t>(p) + 1]; ++i) {
                filled_[static_cast<std::size_t>(cellsOf_[static_cast<std::size_t>(i)])] = 0;
            }
            ++kindLeft_[static_cast<std::size_t>(kindOf_[static_cast<std::size_t>(p)])];
            ++piecesLeft_;
        }
    }

    // The first placement of `list` that is still possible (the forced one of
    // a cell, or the first of a shape's forced places).
    void placeFirstAlive(const std::vector<int>& list) {
        for (int q : list) {
            if (alive_[static_cast<std::size_t>(q)]) {
                place(q);
                return;
            }
        }
    }

    // Places forced pieces until none is left; false on a contradiction (an
    // empty cell nothing can cover, or a shape with fewer places than copies).
    bool deduce() {
        bool ok = true;
        std::size_t nextCell = 0, nextKind = 0;
        // The lists are walked by index because place() appends to them during the loop. A shape
        // is looked at only when no cell is waiting, which keeps the order of forced moves fixed.
        while (ok && (nextCell < pendingCells_.size() || nextKind < pendingKinds_.size())) {
            if (nextCell < pendingCells_.size()) {
                const auto at = static_cast<std::size_t>(pendingCells_[nextCell++]);
                // An entry may be out of date: the cell can have been filled since it was queued,
                // or be queued twice.
                if (filled_[at] || cellCount_[at] > 1) continue;
                if (cellCount_[at] == 0) {
                    ok = false;
                    continue;
                }
                placeFirstAlive(cellPlacements_[at]);
                continue;
            }
            const auto k = static_cast<std::size_t>(pendingKinds_[nextKind++]);
            if (kindLeft_[k] == 0 || kindAlive_[k] > kindLeft_[k]) continue;
            if (kindAlive_[k] < kindLeft_[k]) {
                ok = false;
                continue;
            }
            // Places one copy per turn; the shape is queued again for the rest. With 2 copies and
            // 2 places that overlap, placing the first strikes both, leaving 0 places for 1 copy,
            // and the next look reports the contradiction.
            placeFirstAlive(kindPlacements_[k]);
        }
        // Cleared after a failure as well, since what is left describes a board that is about to
        // be taken back.
        pendingCells_.clear();
        pendingKinds_.clear();
        return ok;
    }

    // Depth-first over guesses; true once solved or stopped at the cap.
    bool search() {
        if (piecesLeft_ == 0) {
            profile_.solved = true;
            return true;
        }
        // After a successful deduce() every empty cell has at least two placements, so a guess is
        // a real choice. The strict comparison below keeps the earlier cell on a tie.
        int cell = -1;
        for (std::size_t at = 0; at < filled_.size(); ++at) {
            if (!filled_[at] && (cell < 0 || cellCount_[at] < cellCount_[static_cast<std::size_t>(cell)])) {
                cell = static_cast<int>(at);
            }
        }
        if (cell < 0) return false;
        // Tested before counting, so guesses never exceeds the cap. Returning true makes every
        // level above stop as well; solved stays false.
        if (profile_.guesses >= cap_) {
            profile_.capped = true;
            return true;
        }
        // Counts the branching point, not the tries: a cell with three options adds 1 even if the
        // first two fail.
        ++profile_.guesses;
        std::vector<int> options;
        for (int q : cellPlacements_[static_cast<std::size_t>(cell)]) {
            if (alive_[static_cast<std::size_t>(q)]) options.push_back(q);
        }
        for (int q : options) {
            const std::size_t trailMark = trail_.size(), placedMark = placed_.size();
            place(q);
            // A contradiction in deduce() skips the deeper search and goes straight to taking
            // back. On true the board is left as it is, since run() needs only the profile.
            if (deduce() && search()) return true;
            takeBack(trailMark, placedMark);
        }
        return false;
    }

    uint64_t cap_;
    SolveProfile profile_;
    bool possible_ = false;
    int piecesLeft_ = 0;
    // Placement p covers cellsOf_[cellStart_[p] .. cellStart_[p + 1]) and is of shape kindOf_[p].
    std::vector<int> kindOf_, cellStart_, cellsOf_;
    // Fixed once built: struck placements stay listed here and only alive_ tells them apart.
    std::vector<std::vector<int>> cellPlacements_, kindPlacements_;
    std::vector<char> alive_, filled_;
    // For each cell and each shape, the number of its placements still alive; kindLeft_ holds the
    // copies not yet placed. strike() and takeBack() must change these together with alive_.
    std::vector<int> cellCount_, kindAlive_, kindLeft_;
    std::vector<int> trail_, placed_;
    std::vector<int> pendingCells_, pendingKinds_;
};

// Ranks from 1, equal values sharing the mean of their places. For 5, 3, 5 the 3 gets rank 1, and
// the two 5s at sorted positions 1 and 2 get (1 + 2) / 2 + 1 = 2.5. The values must not be NaN,
// which would break the ordering the sort needs.
std::vector<double> ranks(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
        for (std::size_t m = i; m <= j; ++m) rank[order[m]] = mean;
        i = j + 1;
    }
    return rank;
}

}  // namespace

SolveProfile solveLikeAPlayer(const PlixData::Game& game, uint64_t guessCap) {
    return PlayerSolver(game, guessCap).run();
}

double spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return 0;
    const auto rx = ranks(x), ry = ranks(y);
    const double n = static_cast<double>(x.size());
    // Sharing mean ranks keeps their sum, so this is the mean with ties too: 2.5, 1 and 2.5 add up
    // to 6, and 6 / 3 = 2.
    const double mean = (n + 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mean) * (ry[i] - mean);
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
    }
    // If one side is all ties, each rank equals the mean exactly and the division would be by
    // zero.
    if (sxx == 0 || syy == 0) return 0;
    return sxy / std::sqrt(sxx * syy);
}

int preFilledPerMille(const PlixData::Game& game) {
    const int cells = game.row * game.column;
    if (cells <= 0) return 0;
    int fixed = 0;
    // Each fixed piece covers one cell more than its index list holds. Two pieces with 3 indexes
    // each on a 5 by 5 board give 8 * 1000 / 25 = 320; fractions are dropped.
    for (const auto& piece : game.fixedPieces) fixed += static_cast<int>(piece.indexes.size()) + 1;
    return fixed * 1000 / cells;
}

}  // namespace levels
