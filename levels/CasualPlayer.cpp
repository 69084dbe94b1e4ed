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

class CasualRun {
public:
    explicit CasualRun(const LevelMoves& m) : m_(m) {
        // What every run asks of a move, worked out once: its cells as bits,
        // and the sides of its cells that face the edge or another cell.
        words_ = (m.open.size() + 63) / 64;
        moveBits_.assign(static_cast<std::size_t>(m.moves()) * words_, 0);
        edgeSides_.assign(static_cast<std::size_t>(m.moves()), 0);
        borderStart_.clear();
        borderCells_.clear();
        for (int move = 0; move < m.moves(); ++move) {
            borderStart_.push_back(static_cast<int>(borderCells_.size()));
            for (std::size_t i = first(move); i < last(move); ++i) {
                const auto at = static_cast<std::size_t>(m.cells[i]);
                moveBits_[static_cast<std::size_t>(move) * words_ + at / 64] |= uint64_t{1} << (at % 64);
            }
            for (std::size_t i = first(move); i < last(move); ++i) {
                const int r = m.cells[i] / m.columns, c = m.cells[i] % m.columns;
                for (auto [dr, dc] : kSteps) {
                    const int nr = r + dr, nc = c + dc;
                    if (nr < 0 || nr >= m.rows || nc < 0 || nc >= m.columns) {
                        ++edgeSides_[static_cast<std::size_t>(move)];
                        continue;
                    }
                    const int at = nr * m.columns + nc;
                    if (!(moveBits_[static_cast<std::size_t>(move) * words_ + static_cast<std::size_t>(at) / 64] >> (at % 64) & 1)) {
                        borderCells_.push_back(at);
                    }
                }
            }
        }
        borderStart_.push_back(static_cast<int>(borderCells_.size()));
    }

    // A fresh board and a fresh set of habits for the next run; the buffers
    // of the run before are kept.
    void start(uint64_t seed) {
        const LevelMoves& m = m_;
        rng_ = Random(seed);
        stack_.clear();
        tried_.clear();
        triedFrom_ = 0;
        const std::size_t cells = m.open.size();
        filled_.assign(cells, 1);
        filledBits_.assign(words_, 0);
        for (std::size_t at = 0; at < cells; ++at) {
            filled_[at] = !m.open[at];
            if (filled_[at]) filledBits_[at / 64] |= uint64_t{1} << (at % 64);
        }
        kindLeft_ = m.kindCount;
        piecesLeft_ = m.pieces;
        // Among equally tight nooks, each run has its own habits of where to
        // look first: a random order of the cells, kept for the whole run.
        cellAtRank_.resize(cells);
        for (std::size_t at = 0; at < cells; ++at) cellAtRank_[at] = static_cast<int>(at);
        rng_.shuffle(cellAtRank_);
        rankOf_.resize(cells);
        for (std::size_t r = 0; r < cells; ++r) rankOf_[static_cast<std::size_t>(cellAtRank_[r])] = static_cast<int>(r);
        // The free cells by how many sides are closed, each set a bit per rank.
        for (auto& b : byClosed_) b.assign(words_, 0);
        closed_.assign(cells, 0);
        for (std::size_t at = 0; at < cells; ++at) {
            if (filled_[at]) continue;
            closed_[at] = closedSides(static_cast<int>(at));
            setBit(static_cast<int>(at), true);
        }
        if (stamp_.size() != cells) stamp_.assign(cells, 0);
    }

    // Drops until the board is full, or -1 when the player gives up at `cap`.
    int play(int cap) {
        int drops = 0;
        while (piecesLeft_ > 0) {
            const int nook = tightestNook();
            options_.clear();
            for (int move : m_.atCell[static_cast<std::size_t>(nook)]) {
                if (fits(move) && std::find(tried_.begin() + static_cast<std::ptrdiff_t>(triedFrom_), tried_.end(), move) == tried_.end()) {
                    options_.push_back(move);
                }
            }
            if (options_.empty()) {
                if (stack_.empty()) return -1;  // nothing left to try: not a level with a solution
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

    std::size_t first(int move) const { return static_cast<std::size_t>(m_.cellStart[static_cast<std::size_t>(move)]); }
    std::size_t last(int move) const { return static_cast<std::size_t>(m_.cellStart[static_cast<std::size_t>(move) + 1]); }

    bool fits(int move) const {
        if (kindLeft_[static_cast<std::size_t>(m_.kindOf[static_cast<std::size_t>(move)])] == 0) return false;
        const uint64_t* bits = &moveBits_[static_cast<std::size_t>(move) * words_];
        for (std::size_t w = 0; w < words_; ++w) {
            if (bits[w] & filledBits_[w]) return false;
        }
        return true;
    }

    void fill(int move, bool on) {
        const uint64_t* bits = &moveBits_[static_cast<std::size_t>(move) * words_];
        for (std::size_t w = 0; w < words_; ++w) filledBits_[w] = on ? filledBits_[w] | bits[w] : filledBits_[w] & ~bits[w];
        for (std::size_t i = first(move); i < last(move); ++i) filled_[static_cast<std::size_t>(m_.cells[i])] = on;
    }

    bool closed(int r, int c) const {
        return r < 0 || r >= m_.rows || c < 0 || c >= m_.columns || filled_[static_cast<std::size_t>(r * m_.columns + c)];
    }

    int closedSides(int cell) const {
        const int r = cell / m_.columns, c = cell % m_.columns;
        int sides = 0;
        for (auto [dr, dc] : kSteps) sides += closed(r + dr, c + dc);
        return sides;
    }

    void setBit(int cell, bool on) {
        const auto rank = static_cast<std::size_t>(rankOf_[static_cast<std::size_t>(cell)]);
        auto& word = byClosed_[static_cast<std::size_t>(closed_[static_cast<std::size_t>(cell)])][rank / 64];
        const uint64_t bit = uint64_t{1} << (rank % 64);
        word = on ? word | bit : word & ~bit;
    }

    // The free neighbours of a move's cells close or open a side.
    void touchNeighbours(int move, int change) {
        for (std::size_t i = first(move); i < last(move); ++i) {
            const int r = m_.cells[i] / m_.columns, c = m_.cells[i] % m_.columns;
            for (auto [dr, dc] : kSteps) {
                const int nr = r + dr, nc = c + dc;
                if (nr < 0 || nr >= m_.rows || nc < 0 || nc >= m_.columns) continue;
                const int at = nr * m_.columns + nc;
                if (filled_[static_cast<std::size_t>(at)]) continue;
                setBit(at, false);
                closed_[static_cast<std::size_t>(at)] += change;
                setBit(at, true);
            }
        }
    }

    void put(int move) {
        for (std::size_t i = first(move); i < last(move); ++i) setBit(m_.cells[i], false);
        fill(move, true);
        touchNeighbours(move, +1);
        --kindLeft_[static_cast<std::size_t>(m_.kindOf[static_cast<std::size_t>(move)])];
        --piecesLeft_;
        stack_.push_back({move, triedFrom_});
        triedFrom_ = tried_.size();
    }

    // Takes the last piece back, and notes it as tried at its nook.
    void takeBack() {
        const Drop drop = stack_.back();
        stack_.pop_back();
        // The neighbours first, while the piece's own cells still count as closed.
        touchNeighbours(drop.move, -1);
        fill(drop.move, false);
        for (std::size_t i = first(drop.move); i < last(drop.move); ++i) {
            const int at = m_.cells[i];
            closed_[static_cast<std::size_t>(at)] = closedSides(at);
            setBit(at, true);
        }
        ++kindLeft_[static_cast<std::size_t>(m_.kindOf[static_cast<std::size_t>(drop.move)])];
        ++piecesLeft_;
        tried_.resize(triedFrom_);
        triedFrom_ = drop.triedFrom;
        tried_.push_back(drop.move);
    }

    // Any piece that fits may be picked, but one that fits snugly (its sides
    // against the edge or pieces already down) more often: its weight grows
    // with the square of those sides.
    int choose() {
        weights_.clear();
        for (int move : options_) {
            int contact = edgeSides_[static_cast<std::size_t>(move)];
            for (int b = borderStart_[static_cast<std::size_t>(move)]; b < borderStart_[static_cast<std::size_t>(move) + 1]; ++b) {
                contact += filled_[static_cast<std::size_t>(borderCells_[static_cast<std::size_t>(b)])];
            }
            weights_.push_back(1 + contact * contact);
        }
        return options_[static_cast<std::size_t>(rng_.weighted(weights_))];
    }

    // The free cell with the most closed sides, the first in this run's order among equals.
    int tightestNook() const {
        for (int sides = 4; sides >= 0; --sides) {
            const auto& bits = byClosed_[static_cast<std::size_t>(sides)];
            for (std::size_t w = 0; w < words_; ++w) {
                if (bits[w]) return cellAtRank_[w * 64 + static_cast<std::size_t>(std::countr_zero(bits[w]))];
            }
        }
        return -1;
    }

    // A gap beside the piece just dropped that is smaller than every piece
    // left: plain to see, so the player takes the piece back at once.
    bool leavesGap(int move) {
        int smallest = 0;
        for (std::size_t k = 0; k < kindLeft_.size(); ++k) {
            if (kindLeft_[k] > 0 && (smallest == 0 || m_.kindSize[k] < smallest)) smallest = m_.kindSize[k];
        }
        if (smallest <= 1) return false;
        for (std::size_t i = first(move); i < last(move); ++i) {
            const int r = m_.cells[i] / m_.columns, c = m_.cells[i] % m_.columns;
            for (auto [dr, dc] : kSteps) {
                if (closed(r + dr, c + dc)) continue;
                // The free cells joined to this one, up to the smallest piece's size.
                ++stampNow_;
                std::vector<int> gap{(r + dr) * m_.columns + c + dc};
                stamp_[static_cast<std::size_t>(gap.front())] = stampNow_;
                for (std::size_t g = 0; g < gap.size() && static_cast<int>(gap.size()) < smallest; ++g) {
                    const int gr = gap[g] / m_.columns, gc = gap[g] % m_.columns;
                    for (auto [er, ec] : kSteps) {
                        if (closed(gr + er, gc + ec)) continue;
                        const auto at = static_cast<std::size_t>((gr + er) * m_.columns + gc + ec);
                        if (stamp_[at] == stampNow_) continue;
                        stamp_[at] = stampNow_;
                        gap.push_back(static_cast<int>(at));
                    }
                }
                if (static_cast<int>(gap.size()) < smallest) return true;
            }
        }
        return false;
    }

    const LevelMoves& m_;
    Random rng_{0};
    std::vector<char> filled_;
    std::vector<uint64_t> filledBits_, moveBits_;  // cells as bits: covered ones, each move's
    std::vector<int> edgeSides_, borderStart_, borderCells_;
    std::vector<int> kindLeft_, cellAtRank_, rankOf_, closed_, stamp_;
    std::array<std::vector<uint64_t>, 5> byClosed_;
    std::size_t words_ = 0;
    std::vector<Drop> stack_;
    std::vector<int> tried_;       // what has been tried at each depth's nook, depth after depth
    std::size_t triedFrom_ = 0;    // where the current depth's list begins
    std::vector<int> options_, weights_;
    int piecesLeft_ = 0;
    int stampNow_ = 0;
};

}  // namespace

CasualPlayerReport playLikeACasualPlayer(const PlixData::Game& game, const CasualPlayerOptions& options) {
    const LevelMoves moves = levelMoves(game);
    const uint64_t fingerprint = puzzleFingerprint(moves);
    CasualPlayerReport report;
    std::vector<int> drops;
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
