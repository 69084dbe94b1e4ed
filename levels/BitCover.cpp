/*
 * Finds sets of rows that cover each primary column exactly once and use each secondary column no
 * more often than its capacity allows. Rows are added first; the first forceRow() or search() call
 * freezes them into bit sets through prepare(). Forced rows change the lowest level of live rows
 * for good, and the search starts from there. Deeper levels are scratch copies, while the covered
 * flags, capacities and chosen rows are shared by all depths and undone on the way back.
 */
#include "levels/BitCover.h"

#include <bit>
#include <cassert>
#include <climits>

namespace levels {

// Primary columns take the numbers 0 to primary - 1 and secondary ones follow, so `c < primary_`
// tells them apart everywhere below.
BitCover::BitCover(int primary, std::vector<int> secondaryCapacity)
    : columns_(primary + static_cast<int>(secondaryCapacity.size())), primary_(primary) {
    columnRows_.resize(static_cast<std::size_t>(columns_));
    capacity_.assign(static_cast<std::size_t>(columns_), 0);
    for (std::size_t k = 0; k < secondaryCapacity.size(); ++k) {
        capacity_[static_cast<std::size_t>(primary_) + k] = secondaryCapacity[k];
    }
}

// Rows are numbered in the order they are added, which leaves every column's row list ascending;
// prepare() relies on that when it takes front() and back() as the range. Column numbers are used
// as indexes unchecked, so they must be in range.
int BitCover::addRow(std::span<const int> columns) {
    assert(!prepared_);
    const int row = rows();
    rowColumns_.emplace_back(columns.begin(), columns.end());
    for (int c : columns) columnRows_[static_cast<std::size_t>(c)].push_back(row);
    return row;
}

void BitCover::prepare() {
    if (prepared_) return;
    prepared_ = true;
    // 70 rows need (70 + 63) / 64 = 2 words; one word is kept even without rows.
    words_ = std::max(1, (rows() + 63) / 64);
    columnBits_.assign(static_cast<std::size_t>(columns_) * words_, 0);
    firstWord_.assign(static_cast<std::size_t>(columns_), 0);
    endWord_.assign(static_cast<std::size_t>(columns_), 0);
    for (int c = 0; c < columns_; ++c) {
        uint64_t* bits = &columnBits_[static_cast<std::size_t>(c) * words_];
        const auto& rows = columnRows_[static_cast<std::size_t>(c)];
        for (int r : rows) bits[r / 64] |= uint64_t{1} << (r % 64);
        if (!rows.empty()) {
            firstWord_[static_cast<std::size_t>(c)] = rows.front() / 64;
            endWord_[static_cast<std::size_t>(c)] = rows.back() / 64 + 1;
        }
    }
    // Each row the search chooses covers at least one more primary column, so the depth never
    // exceeds primary_ and the level after the current one is always inside this array.
    live_.assign(static_cast<std::size_t>(words_) * (static_cast<std::size_t>(primary_) + 2), 0);
    for (int r = 0; r < rows(); ++r) live_[static_cast<std::size_t>(r / 64)] |= uint64_t{1} << (r % 64);
    covered_.assign(static_cast<std::size_t>(primary_), 0);
}

void BitCover::clearColumn(uint64_t* live, int column) const {
    const uint64_t* bits = &columnBits_[static_cast<std::size_t>(column) * words_];
    // Words outside the column's range hold none of its rows, so skipping them changes nothing.
    for (int w = firstWord_[static_cast<std::size_t>(column)]; w < endWord_[static_cast<std::size_t>(column)]; ++w) {
        live[w] &= ~bits[w];
    }
}

bool BitCover::forceRow(int row) {
    prepare();
    // A clash is permanent: later calls fail too, and search() then reports no solutions with a
    // complete result.
    if (clashed_) return false;
    uint64_t* live = live_.data();
    bool open = (live[row / 64] >> (row % 64)) & 1;
    for (int c : rowColumns_[static_cast<std::size_t>(row)]) {
        open = open && (c < primary_ ? !covered_[static_cast<std::size_t>(c)] : capacity_[static_cast<std::size_t>(c)] > 0);
    }
    // Everything is checked before anything is changed, so a refused row leaves columns and
    // capacities as they were.
    if (!open) {
        clashed_ = true;
        return false;
    }
    for (int c : rowColumns_[static_cast<std::size_t>(row)]) {
        if (c < primary_) {
            covered_[static_cast<std::size_t>(c)] = 1;
            // A secondary column's other rows stay live until its last unit of capacity is used.
            clearColumn(live, c);
        } else if (--capacity_[static_cast<std::size_t>(c)] == 0) {
            clearColumn(live, c);
        }
    }
    chosen_.push_back(row);
    return true;
}

SearchResult BitCover::search(const SearchLimits& limits) {
    prepare();
    limits_ = limits;
    result_ = SearchResult{};
    stop_ = false;
    if (!clashed_) recurse(0);
    // Reaching the solution limit also counts as stopping. With a limit of 1 a lone solution
    // leaves the result incomplete; with a limit of 2 the search runs to its end and proves it the
    // only one.
    result_.complete = !stop_;
    return result_;
}

void BitCover::recurse(int depth) {
    uint64_t* live = &live_[static_cast<std::size_t>(depth) * words_];
    // Most constrained primary column, the first of equals, as ExactCover picks it.
    int best = -1;
    int fewest = INT_MAX;
    for (int c = 0; c < primary_ && fewest > 0; ++c) {
        if (covered_[static_cast<std::size_t>(c)]) continue;
        const uint64_t* bits = &columnBits_[static_cast<std::size_t>(c) * words_];
        int count = 0;
        for (int w = firstWord_[static_cast<std::size_t>(c)], end = endWord_[static_cast<std::size_t>(c)];
             w < end && count < fewest; ++w) {
            count += std::popcount(live[w] & bits[w]);
        }
        if (count < fewest) {
            best = c;
            fewest = count;
        }
    }
    // No uncovered primary column is left, so this is a solution; secondary columns may stay
    // unused. Solutions past the keep limit are still counted.
    if (best < 0) {
        if (result_.kept.size() < limits_.keep) result_.kept.push_back(chosen_);
        if (++result_.solutions >= limits_.solutions) stop_ = true;
        return;
    }
    if (fewest == 0) return;

    uint64_t* next = live + words_;
    const uint64_t* bits = &columnBits_[static_cast<std::size_t>(best) * words_];
    for (int w = firstWord_[static_cast<std::size_t>(best)], end = endWord_[static_cast<std::size_t>(best)];
         w < end && !stop_; ++w) {
        // Clearing the lowest set bit each time gives ascending rows: bits 2 and 4 of word 1 are
        // rows 66 and 68.
        for (uint64_t candidates = live[w] & bits[w]; candidates && !stop_; candidates &= candidates - 1) {
            const int row = w * 64 + std::countr_zero(candidates);
            // The refused row is counted too: with a limit of 100, 100 rows are tried and nodes
            // ends at 101. Leaving here, before any change, means there is nothing to undo.
            if (result_.nodes++ >= limits_.nodes) {
                stop_ = true;
                result_.nodeLimitHit = true;
                break;
            }
            // The next level still holds what an earlier sibling left, so it is overwritten in
            // full; for the same reason live rows need no undoing.
            std::copy(live, live + words_, next);
            const auto& columns = rowColumns_[static_cast<std::size_t>(row)];
            for (int c : columns) {
                if (c < primary_) {
                    covered_[static_cast<std::size_t>(c)] = 1;
                    clearColumn(next, c);
                } else if (--capacity_[static_cast<std::size_t>(c)] == 0) {
                    clearColumn(next, c);
                }
            }
            chosen_.push_back(row);
            recurse(depth + 1);
            chosen_.pop_back();
            // This runs even after a stop, so the state is back at the forced rows when search()
            // returns and it can be called again.
            for (int c : columns) {
                if (c < primary_) {
                    covered_[static_cast<std::size_t>(c)] = 0;
                } else {
                    ++capacity_[static_cast<std::size_t>(c)];
                }
            }
        }
    }
}

}  // namespace levels
