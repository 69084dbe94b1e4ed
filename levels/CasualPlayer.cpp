#include "levels/CasualPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "levels/LevelMoves.h"
#include "levels/Random.h"

namespace levels {

namespace {

constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// Clang leaves even one-line helpers out of line under UBSan, and the
// sanitised test build plays every shipped level 201 times through this
// loop: the helpers it calls for every drop are inlined by force, and the
// loop keeps clear of the standard containers' out-of-line members (which
// the test programs' unoptimised copies may stand in for at link time):
// its lists are fixed buffers, sized once a level.
#define PLIX_EVERY_DROP [[gnu::always_inline]] inline

class CasualRun {
public:
    explicit CasualRun(const LevelMoves& m) : m_(m), cells_(m.cells.data()), cellStart_(m.cellStart.data()) {
        const std::size_t cellCount = m.open.size();
        // Each cell's four neighbours (-1 off the board).
        around_.assign(cellCount * 4, -1);
        for (std::size_t at = 0; at < cellCount; ++at) {
            const int r = static_cast<int>(at) / m.columns, c = static_cast<int>(at) % m.columns;
            for (std::size_t d = 0; d < kSteps.size(); ++d) {
                const int nr = r + kSteps[d].first, nc = c + kSteps[d].second;
                if (nr >= 0 && nr < m.rows && nc >= 0 && nc < m.columns) around_[at * 4 + d] = nr * m.columns + nc;
            }
        }
        // What every run asks of a move, worked out once: its cells as bits,
        // and the sides of its cells that face the edge or another cell.
        words_ = (cellCount + 63) / 64;
        moveBits_.assign(static_cast<std::size_t>(m.moves()) * words_, 0);
        edgeSides_.assign(static_cast<std::size_t>(m.moves()), 0);
        for (int move = 0; move < m.moves(); ++move) {
            borderStart_.push_back(static_cast<int>(borderCells_.size()));
            uint64_t* bits = &moveBits_[static_cast<std::size_t>(move) * words_];
            for (int i = first(move); i < last(move); ++i) {
                const auto at = static_cast<std::size_t>(cells_[i]);
                bits[at / 64] |= uint64_t{1} << (at % 64);
            }
            for (int i = first(move); i < last(move); ++i) {
                for (std::size_t d = 0; d < 4; ++d) {
                    const int at = around_[static_cast<std::size_t>(cells_[i]) * 4 + d];
                    if (at < 0) {
                        ++edgeSides_[static_cast<std::size_t>(move)];
                    } else if (!(bits[static_cast<std::size_t>(at) / 64] >> (at % 64) & 1)) {
                        borderCells_.push_back(at);
                    }
                }
            }
        }
        borderStart_.push_back(static_cast<int>(borderCells_.size()));
        stamp_.assign(cellCount, 0);
        gap_.assign(cellCount, 0);
        // At most one drop a piece on the board at a time, and at each of
        // them at most the moves of one cell tried.
        std::size_t mostAtACell = 1;
        for (std::size_t at = 0; at < cellCount; ++at) mostAtACell = std::max(mostAtACell, m.movesAt(static_cast<int>(at)).size());
        options_.assign(mostAtACell, 0);
        weights_.assign(mostAtACell, 0);
        stack_.assign(static_cast<std::size_t>(m.pieces) + 1, {});
        tried_.assign((static_cast<std::size_t>(m.pieces) + 1) * mostAtACell, 0);
    }

    // A fresh board and a fresh set of habits for the next run; the buffers
    // of the run before are kept.
    void start(uint64_t seed) {
        const LevelMoves& m = m_;
        rng_ = Random(seed);
        depth_ = 0;
        triedTo_ = 0;
        triedFrom_ = 0;
        const std::size_t cellCount = m.open.size();
        filled_.assign(cellCount, 1);
        filledBits_.assign(words_, 0);
        for (std::size_t at = 0; at < cellCount; ++at) {
            filled_[at] = !m.open[at];
            if (filled_[at]) filledBits_[at / 64] |= uint64_t{1} << (at % 64);
        }
        kindLeft_ = m.kindCount;
        piecesLeft_ = m.pieces;
        // Among equally tight nooks, each run has its own habits of where to
        // look first: a random order of the cells, kept for the whole run.
        cellAtRank_.resize(cellCount);
        for (std::size_t at = 0; at < cellCount; ++at) cellAtRank_[at] = static_cast<int>(at);
        rng_.shuffle(cellAtRank_);
        rankOf_.resize(cellCount);
        for (std::size_t r = 0; r < cellCount; ++r) rankOf_[static_cast<std::size_t>(cellAtRank_[r])] = static_cast<int>(r);
        // The free cells by how many sides are closed, each set a bit per rank.
        byClosed_.assign(5 * words_, 0);
        closed_.assign(cellCount, 0);
        for (std::size_t at = 0; at < cellCount; ++at) {
            if (filled_[at]) continue;
            closed_[at] = closedSides(static_cast<int>(at));
            setBit(static_cast<int>(at), true);
        }
    }

    // Drops until the board is full, or -1 when the player gives up at `cap`.
    int play(int cap) {
        int drops = 0;
        const int* atCellStart = m_.atCellStart.data();
        const int* atCellMoves = m_.atCellMoves.data();
        int* options = options_.data();
        const int* tried = tried_.data();
        while (piecesLeft_ > 0) {
            const int nook = tightestNook();
            optionCount_ = 0;
            for (int k = atCellStart[nook]; k < atCellStart[nook + 1]; ++k) {
                const int move = atCellMoves[k];
                if (!fits(move)) continue;
                bool triedHere = false;
                for (std::size_t t = triedFrom_; t < triedTo_ && !triedHere; ++t) triedHere = tried[t] == move;
                if (!triedHere) options[optionCount_++] = move;
            }
            if (optionCount_ == 0) {
                if (depth_ == 0) return -1;  // nothing left to try: not a level with a solution
                takeBack();
                continue;
            }
            if (drops >= cap) return -1;
            const int move = choose();
            ++drops;
            put(move);
            if (leavesGap(move)) takeBack();
        }
        return drops;
    }

private:
    // A piece down, and where the list of what had been tried at its nook
    // before it begins in tried_.
    struct Drop {
        int move;
        std::size_t triedFrom;
    };

    PLIX_EVERY_DROP int first(int move) const { return cellStart_[move]; }
    PLIX_EVERY_DROP int last(int move) const { return cellStart_[move + 1]; }

    PLIX_EVERY_DROP bool fits(int move) const {
        if (kindLeft_.data()[m_.kindOf.data()[move]] == 0) return false;
        const uint64_t* bits = moveBits_.data() + static_cast<std::size_t>(move) * words_;
        const uint64_t* filled = filledBits_.data();
        for (std::size_t w = 0; w < words_; ++w) {
            if (bits[w] & filled[w]) return false;
        }
        return true;
    }

    PLIX_EVERY_DROP void fill(int move, bool on) {
        const uint64_t* bits = moveBits_.data() + static_cast<std::size_t>(move) * words_;
        uint64_t* filled = filledBits_.data();
        for (std::size_t w = 0; w < words_; ++w) filled[w] = on ? filled[w] | bits[w] : filled[w] & ~bits[w];
        char* cells = filled_.data();
        for (int i = first(move); i < last(move); ++i) cells[cells_[i]] = on;
    }

    PLIX_EVERY_DROP bool closedAt(int at) const { return at < 0 || filled_.data()[at]; }

    PLIX_EVERY_DROP int closedSides(int cell) const {
        const int* around = around_.data() + static_cast<std::size_t>(cell) * 4;
        return closedAt(around[0]) + closedAt(around[1]) + closedAt(around[2]) + closedAt(around[3]);
    }

    PLIX_EVERY_DROP void setBit(int cell, bool on) {
        const int rank = rankOf_.data()[cell];
        uint64_t& word = byClosed_.data()[static_cast<std::size_t>(closed_.data()[cell]) * words_ + static_cast<std::size_t>(rank / 64)];
        const uint64_t bit = uint64_t{1} << (rank % 64);
        word = on ? word | bit : word & ~bit;
    }

    // The free neighbours of a move's cells close or open a side.
    PLIX_EVERY_DROP void touchNeighbours(int move, int change) {
        const int* around = around_.data();
        for (int i = first(move); i < last(move); ++i) {
            const int* next = around + static_cast<std::size_t>(cells_[i]) * 4;
            for (int d = 0; d < 4; ++d) {
                const int at = next[d];
                if (closedAt(at)) continue;
                setBit(at, false);
                closed_.data()[at] += change;
                setBit(at, true);
            }
        }
    }

    void put(int move) {
        for (int i = first(move); i < last(move); ++i) setBit(cells_[i], false);
        fill(move, true);
        touchNeighbours(move, +1);
        --kindLeft_.data()[m_.kindOf.data()[move]];
        --piecesLeft_;
        stack_.data()[depth_++] = {move, triedFrom_};
        triedFrom_ = triedTo_;
    }

    // Takes the last piece back, and notes it as tried at its nook.
    void takeBack() {
        const Drop drop = stack_.data()[--depth_];
        // The neighbours first, while the piece's own cells still count as closed.
        touchNeighbours(drop.move, -1);
        fill(drop.move, false);
        for (int i = first(drop.move); i < last(drop.move); ++i) {
            const int at = cells_[i];
            closed_.data()[at] = closedSides(at);
            setBit(at, true);
        }
        ++kindLeft_.data()[m_.kindOf.data()[drop.move]];
        ++piecesLeft_;
        triedTo_ = triedFrom_;
        triedFrom_ = drop.triedFrom;
        tried_.data()[triedTo_++] = drop.move;
    }

    // Any piece that fits may be picked, but one that fits snugly (its sides
    // against the edge or pieces already down) more often: its weight grows
    // with the square of those sides.
    int choose() {
        const char* filled = filled_.data();
        const int* border = borderCells_.data();
        int* weights = weights_.data();
        int total = 0;
        for (int o = 0; o < optionCount_; ++o) {
            const int move = options_.data()[o];
            int contact = edgeSides_.data()[move];
            for (int b = borderStart_.data()[move]; b < borderStart_.data()[move + 1]; ++b) contact += filled[border[b]];
            weights[o] = 1 + contact * contact;
            total += weights[o];
        }
        // As Random::weighted() picks, over the options alone.
        int pick = rng_.below(total);
        for (int o = 0; o < optionCount_; ++o) {
            if (pick < weights[o]) return options_.data()[o];
            pick -= weights[o];
        }
        return options_.data()[optionCount_ - 1];
    }

    // The free cell with the most closed sides, the first in this run's order among equals.
    int tightestNook() const {
        const uint64_t* words = byClosed_.data();
        for (int sides = 4; sides >= 0; --sides) {
            const uint64_t* bits = words + static_cast<std::size_t>(sides) * words_;
            for (std::size_t w = 0; w < words_; ++w) {
                if (bits[w]) return cellAtRank_.data()[w * 64 + static_cast<std::size_t>(std::countr_zero(bits[w]))];
            }
        }
        return -1;
    }

    // A gap beside the piece just dropped that is smaller than every piece
    // left: plain to see, so the player takes the piece back at once.
    bool leavesGap(int move) {
        int smallest = 0;
        const int* left = kindLeft_.data();
        const int* kindSize = m_.kindSize.data();
        for (std::size_t k = 0, kinds = m_.kindSize.size(); k < kinds; ++k) {
            if (left[k] > 0 && (smallest == 0 || kindSize[k] < smallest)) smallest = kindSize[k];
        }
        if (smallest <= 1) return false;
        const int* around = around_.data();
        int* stamp = stamp_.data();
        for (int i = first(move); i < last(move); ++i) {
            const int* next = around + static_cast<std::size_t>(cells_[i]) * 4;
            for (int d = 0; d < 4; ++d) {
                if (closedAt(next[d])) continue;
                // The free cells joined to this one, up to the smallest piece's size.
                // (Each cell joins once: the buffer holds the whole board.)
                ++stampNow_;
                int* gap = gap_.data();
                int size = 1;
                gap[0] = next[d];
                stamp[next[d]] = stampNow_;
                for (int g = 0; g < size && size < smallest; ++g) {
                    const int* further = around + static_cast<std::size_t>(gap[g]) * 4;
                    for (int e = 0; e < 4; ++e) {
                        const int at = further[e];
                        if (closedAt(at) || stamp[at] == stampNow_) continue;
                        stamp[at] = stampNow_;
                        gap[size++] = at;
                    }
                }
                if (size < smallest) return true;
            }
        }
        return false;
    }

    const LevelMoves& m_;
    const int* cells_;
    const int* cellStart_;
    std::vector<int> around_;      // four neighbours a cell, -1 off the board
    Random rng_{0};
    std::vector<char> filled_;
    std::vector<uint64_t> filledBits_, moveBits_;  // cells as bits: covered ones, each move's
    std::vector<int> edgeSides_, borderStart_, borderCells_;
    std::vector<int> kindLeft_, cellAtRank_, rankOf_, closed_, stamp_;
    std::vector<uint64_t> byClosed_;  // five sets of words_ words, by closed sides
    std::size_t words_ = 0;
    std::vector<Drop> stack_;      // the pieces down, depth_ of them
    int depth_ = 0;
    std::vector<int> tried_;       // what has been tried at each depth's nook, depth after depth, up to triedTo_
    std::size_t triedFrom_ = 0;    // where the current depth's list begins
    std::size_t triedTo_ = 0;
    std::vector<int> options_, weights_, gap_;
    int optionCount_ = 0;
    int piecesLeft_ = 0;
    int stampNow_ = 0;
};

#undef PLIX_EVERY_DROP

}  // namespace

CasualPlayerReport playLikeACasualPlayer(const PlixData::Game& game, const CasualPlayerOptions& options) {
    return playLikeACasualPlayer(levelMoves(game), options);
}

CasualPlayerReport playLikeACasualPlayer(const LevelMoves& moves, const CasualPlayerOptions& options) {
    const uint64_t fingerprint = puzzleFingerprint(moves);
    CasualPlayerReport report;
    std::vector<int> drops;
    drops.reserve(static_cast<std::size_t>(std::max(0, options.runs)));
    CasualRun player(moves);
    for (int run = options.firstRun; run < options.firstRun + options.runs; ++run) {
        player.start(mixSeed({fingerprint, static_cast<uint64_t>(run)}));
        const int made = player.play(options.dropCap);
        ++report.runs;
        if (made >= 0) {
            ++report.finished;
            report.leastDrops = report.finished == 1 ? made : std::min(report.leastDrops, made);
        }
        drops.push_back(made >= 0 ? made : options.dropCap);
        if (report.runs - report.finished >= options.stopAfterGivingUp) break;
    }
    std::sort(drops.begin(), drops.end());
    const std::size_t n = drops.size();
    if (n > 0) report.medianDrops = n % 2 ? drops[n / 2] : (drops[n / 2 - 1] + drops[n / 2]) / 2.0;
    return report;
}

}  // namespace levels
