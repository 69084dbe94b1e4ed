/*
 * Estimates how long a person would need for a level by playing it with a fixed set of techniques
 * and adding up seconds. StrongSolver::run calls think, which repeats forced moves, pocket checks
 * and lookahead until the board is solved, stuck or contradictory. When stuck, run takes the known
 * solution's move and charges the cost of refuting the other options. The techniques share one
 * board: place and strike change it and queue the cells and kinds to look at next, propagate
 * drains those queues, and takeBack returns to an earlier mark.
 */
#include "levels/StrongPlayer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <climits>
#include <vector>

#include "levels/LevelMoves.h"

namespace levels {

namespace {

namespace sec = strong_player_seconds;

// Boards have at most 15 x 15 cells.
constexpr std::size_t kMaxArea = 256;

enum class Outcome { Solved, Stuck, Contradiction };
// Progress sends think back to forced moves, Nothing on to the next technique or, after the last
// one, to Stuck.
enum class Round { Progress, Nothing, Contradiction };

// What one line of play costs and finds.
struct Tally {
    double seconds = 0;
    double wrong = 0;
    int forced = 0, region = 0, lookaheadSteps = 0, trials = 0, longestChain = 0, guesses = 0;
};

class StrongSolver {
public:
    StrongSolver(const LevelMoves& m, const StrongPlayerLimits& limits)
        : m_(m), branchesLeft_(limits.wrongBranches), wrongLimit_(limits.wrongGuesses) {
        const auto cells = m.open.size();
        // Cells that are not open count as covered from the start, so the rest of the solver need
        // not tell them from cells under a piece.
        filled_.assign(cells, 1);
        for (std::size_t at = 0; at < cells; ++at) {
            if (m.open[at]) {
                filled_[at] = 0;
                ++emptyCells_;
            }
        }
        alive_.assign(static_cast<std::size_t>(m.moves()), 1);
        solutionMove_.assign(static_cast<std::size_t>(m.moves()), 0);
        for (int move : m.solution) solutionMove_[static_cast<std::size_t>(move)] = 1;
        cellCount_.assign(cells, 0);
        for (std::size_t at = 0; at < cells; ++at) cellCount_[at] = static_cast<int>(m.movesAt(static_cast<int>(at)).size());
        kindLeft_ = m.kindCount;
        for (std::size_t k = 0; k < m.kindCount.size(); ++k) kindAlive_.push_back(static_cast<int>(m.movesOf(static_cast<int>(k)).size()));
        piecesLeft_ = m.pieces;
        // flood raises stampNow_ before using it, so 0 means never reached.
        stamp_.assign(cells, 0);
        mine_.assign(cells, 0);
    }

    StrongPlayerReport run() {
        StrongPlayerReport report;
        report.pieces = m_.pieces;
        Tally t;
        t.seconds = sec::kStart + sec::kStartPerPiece * m_.pieces;
        // strike and place queue only what they touch, so the first propagate needs each empty
        // cell and each kind queued here once.
        for (std::size_t at = 0; at < filled_.size(); ++at) {
            if (!filled_[at]) pendingCells_.push_back(static_cast<int>(at));
        }
        for (std::size_t k = 0; k < kindLeft_.size(); ++k) pendingKinds_.push_back(static_cast<int>(k));
        for (;;) {
            const Outcome outcome = think(t);
            if (outcome == Outcome::Solved) {
                report.solved = true;
                break;
            }
            if (outcome == Outcome::Contradiction) break;  // the level has no solution
            const int cell = attention(1).front();
            if (report.firstGuessCell < 0) report.firstGuessCell = cell;
            const std::vector<int> options = aliveMoves(cell);
            int right = -1;
            for (int move : options) {
                if (solutionMove_[static_cast<std::size_t>(move)]) right = move;
            }
            if (right < 0) break;  // the solution was ruled out: the level is not the one it claims
            ++t.guesses;
            for (int move : options) {
                if (move == right) continue;
                Tally branch;
                refute(move, branch);
                // In a random order a wrong option comes before the right one half the time, which
                // is what the factor 0.5 charges.
                t.wrong += 0.5 * (1 + branch.wrong);
                t.seconds += 0.5 * branch.seconds;
                if (t.wrong > wrongLimit_) capped_ = true;
            }
            if (capped_) break;
            t.seconds += sec::kGuess + sec::kDrop;
            place(right);
        }
        report.capped = capped_;
        report.firstStuckCell = firstStuck_;
        report.forcedSteps = t.forced;
        report.regionSteps = t.region;
        report.lookaheadSteps = t.lookaheadSteps;
        report.lookaheadTrials = t.trials;
        report.longestChain = t.longestChain;
        report.guesses = t.guesses;
        report.wrongGuesses = t.wrong;
        report.seconds = t.seconds;
        return report;
    }

private:
    // --- the board ----------------------------------------------------------

    std::size_t first(int move) const { return static_cast<std::size_t>(m_.cellStart[static_cast<std::size_t>(move)]); }
    std::size_t last(int move) const { return static_cast<std::size_t>(m_.cellStart[static_cast<std::size_t>(move) + 1]); }
    int kindOf(int move) const { return m_.kindOf[static_cast<std::size_t>(move)]; }

    // Takes a move out of play and keeps the counts of its cells and kind in step. A cell left
    // with one move is forced and with none a contradiction, so either is queued for propagate;
    // the same goes for a kind with no more places than copies left. The move must still be alive,
    // or the counts would drop twice.
    void strike(int move) {
        alive_[static_cast<std::size_t>(move)] = 0;
        trail_.push_back(move);
        for (std::size_t i = first(move); i < last(move); ++i) {
            const auto at = static_cast<std::size_t>(m_.cells[i]);
            if (--cellCount_[at] <= 1 && !filled_[at]) pendingCells_.push_back(static_cast<int>(at));
        }
        const auto k = static_cast<std::size_t>(kindOf(move));
        if (--kindAlive_[k] <= kindLeft_[k] && kindLeft_[k] > 0) pendingKinds_.push_back(static_cast<int>(k));
    }

    // Covers the cells first, so that strike does not queue them, and lowers kindLeft_ first, so
    // that strike compares places with the copies still to go. The move itself is struck too, as
    // one of the moves over its own cells.
    void place(int move) {
        placed_.push_back(move);
        for (std::size_t i = first(move); i < last(move); ++i) filled_[static_cast<std::size_t>(m_.cells[i])] = 1;
        emptyCells_ -= static_cast<int>(last(move) - first(move));
        const auto k = static_cast<std::size_t>(kindOf(move));
        --kindLeft_[k];
        --piecesLeft_;
        for (std::size_t i = first(move); i < last(move); ++i) {
            for (int other : m_.movesAt(m_.cells[i])) {
                // A move that overlaps in two cells comes up twice; the test strikes it once.
                if (alive_[static_cast<std::size_t>(other)]) strike(other);
            }
        }
        if (kindLeft_[k] == 0) {
            for (int other : m_.movesOf(static_cast<int>(k))) {
                if (alive_[static_cast<std::size_t>(other)]) strike(other);
            }
        } else {
            pendingKinds_.push_back(static_cast<int>(k));
        }
    }

    // Lengths of the two histories. Marks must be taken back innermost first, as the histories are
    // cut from the end.
    struct Mark {
        std::size_t trail, placed;
    };
    Mark mark() const { return {trail_.size(), placed_.size()}; }

    // Undoes strikes and placements by reversing their counts. Just the board goes back: tallies,
    // branchesLeft_, capped_ and firstStuck_ keep what the line found.
    void takeBack(Mark to) {
        while (trail_.size() > to.trail) {
            const int move = trail_.back();
            trail_.pop_back();
            alive_[static_cast<std::size_t>(move)] = 1;
            for (std::size_t i = first(move); i < last(move); ++i) ++cellCount_[static_cast<std::size_t>(m_.cells[i])];
            ++kindAlive_[static_cast<std::size_t>(kindOf(move))];
        }
        while (placed_.size() > to.placed) {
            const int move = placed_.back();
            placed_.pop_back();
            for (std::size_t i = first(move); i < last(move); ++i) filled_[static_cast<std::size_t>(m_.cells[i])] = 0;
            emptyCells_ += static_cast<int>(last(move) - first(move));
            ++kindLeft_[static_cast<std::size_t>(kindOf(move))];
            ++piecesLeft_;
        }
        // Marks are taken after propagate has drained the queues, so anything pending here belongs
        // to the line just undone.
        pendingCells_.clear();
        pendingKinds_.clear();
    }

    // Returns a copy, so that callers can strike and place while going through it.
    std::vector<int> aliveMoves(int cell) const {
        std::vector<int> moves;
        for (int move : m_.movesAt(cell)) {
            if (alive_[static_cast<std::size_t>(move)]) moves.push_back(move);
        }
        return moves;
    }

    int firstAlive(std::span<const int> list) const {
        for (int move : list) {
            if (alive_[static_cast<std::size_t>(move)]) return move;
        }
        return -1;
    }

    // Sides of a cell that are the board's edge or a covered cell.
    int closedSides(int cell) const {
        const int r = cell / m_.columns, c = cell % m_.columns;
        int closed = 0;
        for (auto [dr, dc] : kSteps) {
            const int nr = r + dr, nc = c + dc;
            closed += nr < 0 || nr >= m_.rows || nc < 0 || nc >= m_.columns ||
                      filled_[static_cast<std::size_t>(nr * m_.columns + nc)];
        }
        return closed;
    }

    // The `count` empty cells a person looks at first: fewest moves left,
    // then the most closed in, then the first in reading order.
    std::vector<int> attention(int count) {
        std::vector<std::array<int, 3>>& keyed = keyed_;
        keyed.clear();
        for (std::size_t at = 0; at < filled_.size(); ++at) {
            if (filled_[at]) continue;
            const int cell = static_cast<int>(at);
            // The sort is ascending, so closed sides go in negated: with two moves each, {2,-3,40}
            // comes before {2,-1,7}. A full board gives an empty list, on which front() must not
            // be called.
            keyed.push_back({cellCount_[at], -closedSides(cell), cell});
        }
        const auto n = std::min(keyed.size(), static_cast<std::size_t>(count));
        std::partial_sort(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(n), keyed.end());
        std::vector<int> cells;
        for (std::size_t i = 0; i < n; ++i) cells.push_back(keyed[i][2]);
        return cells;
    }

    // Forced moves on the board now: the more there are, the sooner a person finds one.
    int forcedChoices() const {
        int count = 0;
        for (std::size_t at = 0; at < filled_.size(); ++at) count += !filled_[at] && cellCount_[at] == 1;
        for (std::size_t k = 0; k < kindLeft_.size(); ++k) count += kindLeft_[k] > 0 && kindAlive_[k] == kindLeft_[k];
        return count;
    }

    // --- pockets --------------------------------------------------------------

    // Whether `area` cells can be exactly the cells of some of the pieces left.
    bool areaPossible(int area) const {
        std::bitset<kMaxArea> sums;
        sums[0] = true;
        for (std::size_t k = 0; k < kindLeft_.size(); ++k) {
            // Bit n is set when some of the pieces add up to n cells. Pieces of 5, 5 and 4 give 0,
            // 4, 5, 9, 10 and 14, so an area of 6 is impossible.
            for (int copy = 0; copy < kindLeft_[k]; ++copy) sums |= sums << static_cast<std::size_t>(m_.kindSize[k]);
        }
        return area >= 0 && static_cast<std::size_t>(area) < kMaxArea && sums[static_cast<std::size_t>(area)];
    }

    // The empty cells joined to `start`, stopping once there are more than
    // `limit` (an open area, not a pocket). Marks them with a fresh stamp.
    const std::vector<int>& flood(int start, int limit) {
        ++stampNow_;
        // The region serves as its own work queue. The result is the shared flooded_, overwritten
        // by the next flood; one that stopped early holds limit + 1 cells and may lack others.
        std::vector<int>& region = flooded_;
        region.assign(1, start);
        stamp_[static_cast<std::size_t>(start)] = stampNow_;
        for (std::size_t i = 0; i < region.size(); ++i) {
            const int r = region[i] / m_.columns, c = region[i] % m_.columns;
            for (auto [dr, dc] : kSteps) {
                const int nr = r + dr, nc = c + dc;
                if (nr < 0 || nr >= m_.rows || nc < 0 || nc >= m_.columns) continue;
                const auto at = static_cast<std::size_t>(nr * m_.columns + nc);
                if (filled_[at] || stamp_[at] == stampNow_) continue;
                stamp_[at] = stampNow_;
                region.push_back(static_cast<int>(at));
                if (static_cast<int>(region.size()) > limit) return region;
            }
        }
        return region;
    }

    // Tilings of a pocket (the cells stamped stampNow_) by the pieces left,
    // counted up to `limit`; the first one found goes to `tiling`.
    int pocketTilings(const std::vector<int>& pocket, int limit, std::vector<int>* tiling) {
        std::vector<int>& used = used_;
        std::vector<int>& chosen = chosen_;
        used.assign(kindLeft_.size(), 0);
        chosen.clear();
        int found = 0;
        // Pocket cells are told by the current stamp, so no other flood may run between the one
        // that gave the pocket and this call.
        const int region = stampNow_;
        auto inPocket = [&](std::size_t at) { return stamp_[at] == region && !mine_[at]; };
        // Backtracks by covering the first uncovered cell each time. A tiling covers that cell
        // with exactly one move, so no tiling is counted twice, whatever order its pieces could be
        // laid in.
        auto walk = [&](auto&& self) -> void {
            int cell = -1;
            for (int at : pocket) {
                if (!mine_[static_cast<std::size_t>(at)]) {
                    cell = at;
                    break;
                }
            }
            if (cell < 0) {
                if (found++ == 0 && tiling) *tiling = chosen;
                return;
            }
            for (int move : m_.movesAt(cell)) {
                const auto k = static_cast<std::size_t>(kindOf(move));
                if (!alive_[static_cast<std::size_t>(move)] || used[k] >= kindLeft_[k]) continue;
                bool fits = true;
                for (std::size_t i = first(move); i < last(move) && fits; ++i) fits = inPocket(static_cast<std::size_t>(m_.cells[i]));
                if (!fits) continue;
                for (std::size_t i = first(move); i < last(move); ++i) mine_[static_cast<std::size_t>(m_.cells[i])] = 1;
                ++used[k];
                chosen.push_back(move);
                self(self);
                chosen.pop_back();
                --used[k];
                for (std::size_t i = first(move); i < last(move); ++i) mine_[static_cast<std::size_t>(m_.cells[i])] = 0;
                // Checked after the move is undone, so that mine_ is all zero again when the
                // search stops early.
                if (found >= limit) return;
            }
        };
        walk(walk);
        return found;
    }

    // Whether the cells of `move`, covered, close off a pocket next to them
    // that the pieces left cannot fill. With `virtually`, the move is not on
    // the board: its cells and its piece are set aside for the question only.
    bool leavesDeadPocket(int move, bool virtually) {
        const auto k = static_cast<std::size_t>(kindOf(move));
        // Moves crossing these cells stay alive but cannot fit in a tiling, since flood stamps
        // empty cells only. cellCount_ and kindAlive_ are left as they are, and the end of the
        // method restores the rest.
        if (virtually) {
            for (std::size_t i = first(move); i < last(move); ++i) filled_[static_cast<std::size_t>(m_.cells[i])] = 1;
            --kindLeft_[k];
        }
        bool dead = false;
        for (std::size_t i = first(move); i < last(move) && !dead; ++i) {
            const int r = m_.cells[i] / m_.columns, c = m_.cells[i] % m_.columns;
            for (auto [dr, dc] : kSteps) {
                const int nr = r + dr, nc = c + dc;
                if (nr < 0 || nr >= m_.rows || nc < 0 || nc >= m_.columns) continue;
                const int at = nr * m_.columns + nc;
                if (filled_[static_cast<std::size_t>(at)]) continue;
                const auto& pocket = flood(at, kPocketCells);
                if (static_cast<int>(pocket.size()) > kPocketCells) continue;
                // The area test is the cheap one and can spare the search: a pocket of 6 fails it
                // when just pieces of 5 are left.
                if (!areaPossible(static_cast<int>(pocket.size())) || pocketTilings(pocket, 1, nullptr) == 0) {
                    dead = true;
                    break;
                }
            }
        }
        if (virtually) {
            for (std::size_t i = first(move); i < last(move); ++i) filled_[static_cast<std::size_t>(m_.cells[i])] = 0;
            ++kindLeft_[k];
        }
        return dead;
    }

    // --- the techniques -------------------------------------------------------

    // Places forced moves until none is left, at most `limit` of them (then
    // only a contradiction already in sight is looked for). False on a
    // contradiction: an empty cell no move covers, a shape with fewer places
    // than copies, or (when `watchPockets`) a dead pocket beside a placement.
    bool propagate(Tally* tally, int limit, int& made, bool watchPockets) {
        bool ok = true;
        std::size_t nextCell = 0, nextKind = 0;
        while (ok && (nextCell < pendingCells_.size() || nextKind < pendingKinds_.size())) {
            int move = -1;
            if (nextCell < pendingCells_.size()) {
                const auto at = static_cast<std::size_t>(pendingCells_[nextCell++]);
                // Entries are hints, checked afresh: run queues cells with many moves too, and a
                // cell may have been covered since it was queued.
                if (filled_[at] || cellCount_[at] > 1) continue;
                if (cellCount_[at] == 0) {
                    ok = false;
                    continue;
                }
                move = firstAlive(m_.movesAt(static_cast<int>(at)));
            } else {
                const auto k = static_cast<std::size_t>(pendingKinds_[nextKind++]);
                if (kindLeft_[k] == 0 || kindAlive_[k] > kindLeft_[k]) continue;
                if (kindAlive_[k] < kindLeft_[k]) {
                    ok = false;
                    continue;
                }
                // One placement per entry is enough, as place queues the kind again while copies
                // are left.
                move = firstAlive(m_.movesOf(static_cast<int>(k)));
            }
            if (made >= limit) continue;  // beyond what a person follows: contradictions in sight only
            if (tally) {
                // The search time is shared among the forced moves in sight: 30 empty cells and 2
                // choices cost 30 / 3 = 10 cells of scanning.
                tally->seconds += sec::kDrop + sec::kForced + sec::kScanPerCell * emptyCells_ / (forcedChoices() + 1);
                ++tally->forced;
            }
            place(move);
            ++made;
            if (watchPockets && leavesDeadPocket(move, false)) ok = false;
        }
        pendingCells_.clear();
        pendingKinds_.clear();
        return ok;
    }

    Round regionRound(Tally& t) {
        // An enclosed pocket with one tiling only is filled that way; a region
        // whose area no pieces left make, or a pocket with no tiling, is a
        // contradiction.
        std::vector<char>& seen = seen_;
        seen.assign(filled_.size(), 0);
        for (std::size_t at = 0; at < filled_.size(); ++at) {
            if (filled_[at] || seen[at]) continue;
            // No limit here, because areaPossible needs the true area of large regions too.
            const auto& region = flood(static_cast<int>(at), INT_MAX);
            for (int cell : region) seen[static_cast<std::size_t>(cell)] = 1;
            const int area = static_cast<int>(region.size());
            if (!areaPossible(area)) return Round::Contradiction;
            if (area > kPocketCells) continue;
            std::vector<int>& tiling = tiling_;
            // Two tilings already show that the pocket is not settled, so the count stops there.
            const int tilings = pocketTilings(region, 2, &tiling);
            if (tilings == 0) return Round::Contradiction;
            if (tilings == 1) {
                t.seconds += sec::kRegion + sec::kDrop * static_cast<double>(tiling.size());
                ++t.region;
                for (int move : tiling) place(move);
                // One pocket per round: the new placements may force moves, which think tries
                // first.
                return Round::Progress;
            }
        }
        // Moves at the tightest cells that would close off a dead pocket.
        int examined = 0;
        for (int cell : attention(kAttentionCells)) {
            std::vector<int> dead;
            for (int move : aliveMoves(cell)) {
                ++examined;
                if (leavesDeadPocket(move, true)) dead.push_back(move);
            }
            if (dead.empty()) continue;
            t.seconds += sec::kRegion + sec::kExamine * examined;
            ++t.region;
            // If the cell loses its last move, strike queues it with count 0 and the next
            // propagate reports the contradiction.
            for (int move : dead) strike(move);
            return Round::Progress;
        }
        t.seconds += sec::kExamine * examined;
        return Round::Nothing;
    }

    Round lookaheadRound(Tally& t) {
        for (int cell : attention(kAttentionCells)) {
            const std::vector<int> options = aliveMoves(cell);
            if (static_cast<int>(options.size()) > kLookaheadOptions) continue;
            std::vector<int> ruledOut;
            int chain = 0;
            for (int move : options) {
                const Mark before = mark();
                place(move);
                int made = 0;
                // propagate watches pockets beside its own placements only, so the tried move is
                // checked first; if it fails there, made stays 0. The null tally keeps these moves
                // out of the forced steps, as the trial is charged separately below.
                const bool fails = leavesDeadPocket(move, false) || !propagate(nullptr, kLookaheadChain, made, true);
                takeBack(before);
                ++t.trials;
                t.seconds += sec::kTrial + sec::kChain * made;
                if (fails) {
                    ruledOut.push_back(move);
                    chain = std::max(chain, made);
                }
            }
            if (ruledOut.empty()) continue;
            ++t.lookaheadSteps;
            t.longestChain = std::max(t.longestChain, chain);
            // Strikes wait until all options are tried. takeBack clears the queues, so a cell
            // queued by an earlier strike would otherwise be forgotten.
            for (int move : ruledOut) strike(move);
            return Round::Progress;
        }
        return Round::Nothing;
    }

    // Forced moves, then regions, then lookahead, until solved or stuck.
    Outcome think(Tally& t) {
        // Progress of either kind leads back to the forced moves. Stuck leaves both queues empty
        // and the board as played, which run and refute need to choose the next guess.
        for (;;) {
            int made = 0;
            if (!propagate(&t, INT_MAX, made, false)) return Outcome::Contradiction;
            // Placing the last copy of a kind strikes its other moves, so an empty cell with no
            // move left has failed propagate before this test.
            if (piecesLeft_ == 0) return Outcome::Solved;
            // Set once for the whole solve, when forced moves first run out, and kept through
            // every takeBack.
            if (firstStuck_ < 0) firstStuck_ = attention(1).front();
            Round round = regionRound(t);
            if (round == Round::Nothing) round = lookaheadRound(t);
            if (round == Round::Contradiction) return Outcome::Contradiction;
            if (round == Round::Nothing) return Outcome::Stuck;
        }
    }

    // Plays a wrong guess until it fails and takes it back; `t` receives its
    // cost and the wrong guesses made within it (all of its own guesses' options).
    void refute(int move, Tally& t) {
        // The budget is shared by all nested lines: with 2 branches, the third call sets capped_.
        // It is never reset, so later calls return at once.
        if (capped_ || branchesLeft_-- <= 0) {
            capped_ = true;
            return;
        }
        const Mark before = mark();
        t.seconds += sec::kGuess + sec::kDrop;
        place(move);
        const Outcome outcome = think(t);
        if (outcome == Outcome::Stuck) {
            const int cell = attention(1).front();
            for (int option : aliveMoves(cell)) {
                Tally inner;
                refute(option, inner);
                // Within a wrong line every option has to fail, so each counts in full. Three
                // options that fail outright make t.wrong 3, which run then charges as 0.5 * (1 +
                // 3) = 2.
                t.wrong += 1 + inner.wrong;
                t.seconds += inner.seconds;
            }
        } else if (outcome == Outcome::Solved) {
            capped_ = true;  // a second solution: the level is not sound
        }
        // Counted before takeBack, which shortens placed_.
        t.seconds += sec::kUndo * static_cast<double>(placed_.size() - before.placed);
        takeBack(before);
    }

    static constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

    // Held by reference, so the moves must outlive the solver.
    const LevelMoves& m_;
    std::vector<char> filled_, alive_, solutionMove_, mine_;
    // cellCount_ and kindAlive_ count the alive moves over a cell and of a kind. Change alive_
    // through strike and takeBack alone, or forced moves and contradictions are missed.
    std::vector<int> cellCount_, kindLeft_, kindAlive_;
    std::vector<int> trail_, placed_, pendingCells_, pendingKinds_;
    std::vector<int> stamp_;
    int stampNow_ = 0;
    // Scratch space, kept from call to call (none of these calls nests in itself).
    std::vector<std::array<int, 3>> keyed_;
    std::vector<int> flooded_, used_, chosen_, tiling_;
    std::vector<char> seen_;
    // Feeds the scanning cost alone; whether the board is solved is judged by piecesLeft_.
    int emptyCells_ = 0;
    int piecesLeft_ = 0;
    int branchesLeft_;
    double wrongLimit_;
    int firstStuck_ = -1;
    bool capped_ = false;
};

}  // namespace

StrongPlayerReport solveLikeAStrongPlayer(const LevelMoves& moves, const StrongPlayerLimits& limits) {
    return StrongSolver(moves, limits).run();
}

StrongPlayerReport solveLikeAStrongPlayer(const PlixData::Game& game, const StrongPlayerLimits& limits) {
    // The temporary moves live until this full expression ends, so the solver's reference stays
    // valid throughout run.
    return solveLikeAStrongPlayer(levelMoves(game), limits);
}

double minutesForAPerson(const PlixData::Game& game) { return solveLikeAStrongPlayer(game).minutes(); }

}  // namespace levels
