#include "levels/CasualPlayer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "levels/LevelMoves.h"
#include "levels/Random.h"

namespace levels {

namespace {

constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

class CasualRun {
public:
    CasualRun(const LevelMoves& m, uint64_t seed) : m_(m), rng_(seed) {
        filled_.assign(m.open.size(), 1);
        for (std::size_t at = 0; at < m.open.size(); ++at) filled_[at] = !m.open[at];
        kindLeft_ = m.kindCount;
        piecesLeft_ = m.pieces;
        // Among equally tight nooks, each run has its own habits of where to look first.
        priority_.resize(m.open.size());
        for (std::size_t at = 0; at < priority_.size(); ++at) priority_[at] = static_cast<int>(at);
        rng_.shuffle(priority_);
        stamp_.assign(m.open.size(), 0);
    }

    // Drops until the board is full, or -1 when the player gives up at `cap`.
    int play(int cap) {
        int drops = 0;
        std::vector<int> tried;  // moves tried and taken back at the nook of the current depth
        while (piecesLeft_ > 0) {
            const int nook = tightestNook();
            std::vector<int> options;
            for (int move : m_.atCell[static_cast<std::size_t>(nook)]) {
                if (fits(move) && std::find(tried.begin(), tried.end(), move) == tried.end()) options.push_back(move);
            }
            if (options.empty()) {
                if (stack_.empty()) return -1;  // nothing left to try: not a level with a solution
                tried = takeBack();
                continue;
            }
            if (drops >= cap) return -1;
            const int move = choose(options);
            ++drops;
            put(move, std::move(tried));
            tried.clear();
            if (leavesGap(move)) tried = takeBack();
        }
        return drops;
    }

private:
    struct Drop {
        int move;
        std::vector<int> triedBefore;  // what had been tried at its nook before it
    };

    std::size_t first(int move) const { return static_cast<std::size_t>(m_.cellStart[static_cast<std::size_t>(move)]); }
    std::size_t last(int move) const { return static_cast<std::size_t>(m_.cellStart[static_cast<std::size_t>(move) + 1]); }

    bool fits(int move) const {
        if (kindLeft_[static_cast<std::size_t>(m_.kindOf[static_cast<std::size_t>(move)])] == 0) return false;
        for (std::size_t i = first(move); i < last(move); ++i) {
            if (filled_[static_cast<std::size_t>(m_.cells[i])]) return false;
        }
        return true;
    }

    void put(int move, std::vector<int> triedBefore) {
        for (std::size_t i = first(move); i < last(move); ++i) filled_[static_cast<std::size_t>(m_.cells[i])] = 1;
        --kindLeft_[static_cast<std::size_t>(m_.kindOf[static_cast<std::size_t>(move)])];
        --piecesLeft_;
        stack_.push_back({move, std::move(triedBefore)});
    }

    // Takes the last piece back; returns what has now been tried at its nook.
    std::vector<int> takeBack() {
        Drop drop = std::move(stack_.back());
        stack_.pop_back();
        for (std::size_t i = first(drop.move); i < last(drop.move); ++i) filled_[static_cast<std::size_t>(m_.cells[i])] = 0;
        ++kindLeft_[static_cast<std::size_t>(m_.kindOf[static_cast<std::size_t>(drop.move)])];
        ++piecesLeft_;
        drop.triedBefore.push_back(drop.move);
        return std::move(drop.triedBefore);
    }

    // Any piece that fits may be picked, but one that fits snugly (its sides
    // against the edge or pieces already down) more often: its weight grows
    // with the square of those sides.
    int choose(const std::vector<int>& options) {
        std::vector<int> weights;
        for (int move : options) {
            int contact = 0;
            for (std::size_t i = first(move); i < last(move); ++i) {
                const int r = m_.cells[i] / m_.columns, c = m_.cells[i] % m_.columns;
                for (auto [dr, dc] : kSteps) contact += closed(r + dr, c + dc);
            }
            weights.push_back(1 + contact * contact);
        }
        return options[static_cast<std::size_t>(rng_.weighted(weights))];
    }

    bool closed(int r, int c) const {
        return r < 0 || r >= m_.rows || c < 0 || c >= m_.columns || filled_[static_cast<std::size_t>(r * m_.columns + c)];
    }

    int tightestNook() const {
        int best = -1, bestClosed = -1;
        for (std::size_t at = 0; at < filled_.size(); ++at) {
            if (filled_[at]) continue;
            const int r = static_cast<int>(at) / m_.columns, c = static_cast<int>(at) % m_.columns;
            int sides = 0;
            for (auto [dr, dc] : kSteps) sides += closed(r + dr, c + dc);
            if (sides > bestClosed || (sides == bestClosed && priority_[at] < priority_[static_cast<std::size_t>(best)])) {
                best = static_cast<int>(at);
                bestClosed = sides;
            }
        }
        return best;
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
    Random rng_;
    std::vector<char> filled_;
    std::vector<int> kindLeft_, priority_, stamp_;
    std::vector<Drop> stack_;
    int piecesLeft_ = 0;
    int stampNow_ = 0;
};

}  // namespace

CasualPlayerReport playLikeACasualPlayer(const PlixData::Game& game, const CasualPlayerOptions& options) {
    const LevelMoves moves = levelMoves(game);
    const uint64_t fingerprint = puzzleFingerprint(moves);
    CasualPlayerReport report;
    std::vector<int> drops;
    for (int run = options.firstRun; run < options.firstRun + options.runs; ++run) {
        CasualRun player(moves, mixSeed({fingerprint, static_cast<uint64_t>(run)}));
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
