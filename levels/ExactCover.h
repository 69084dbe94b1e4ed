#pragma once
// Exact cover by Algorithm X over dancing links, always branching on the column
// with the fewest rows left.
//
// Primary columns must be covered exactly once. Secondary columns have a
// capacity: up to that many chosen rows may use them (capacity 1 is the usual
// "at most once"). A secondary column is never branched on, so rows that differ
// only in which of several identical pieces they use are one row, not many, and
// a solution is found once, not once per permutation of those pieces.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace levels {

struct SearchLimits {
    // Stop after this many solutions.
    uint64_t solutions = std::numeric_limits<uint64_t>::max();
    // Stop after this many rows tried (a guard for generators).
    uint64_t nodes = std::numeric_limits<uint64_t>::max();
    // Keep the rows of this many solutions (the first ones found).
    std::size_t keep = 1;
};

struct SearchResult {
    uint64_t solutions = 0;
    uint64_t nodes = 0;        // rows tried
    bool complete = false;     // the whole tree was searched, no limit was hit
    bool nodeLimitHit = false; // stopped by SearchLimits::nodes
    std::vector<std::vector<int>> kept;  // rows of the first solutions, in choice order
};

class ExactCover {
public:
    // Columns 0 .. primary-1 are primary; column primary + k is secondary with
    // capacity secondaryCapacity[k].
    ExactCover(int primary, std::vector<int> secondaryCapacity);

    // Adds a row over distinct columns; returns its number (0, 1, ...).
    int addRow(std::span<const int> columns);

    int rows() const { return static_cast<int>(rowStart_.size()); }

    // Chooses `row` before the search, as if it had been branched on. Returns false
    // when the row clashes with rows chosen earlier (the search then finds nothing).
    bool forceRow(int row);

    // Counts solutions up to the limits and keeps the first one. May be called
    // once; forced rows stay chosen.
    SearchResult search(const SearchLimits& limits);

private:
    void cover(int column);
    void uncover(int column);
    void chooseRow(int node);
    void unchooseRow(int node);
    void recurse();

    int columns_;
    int primary_;
    // Node 0 is the root, nodes 1..columns_ the column headers, then row nodes.
    // One struct per node keeps each link update within one cache line.
    struct Node {
        int left, right, up, down;
        int column;
        int row;  // for a header: the rows left in its column
    };
    std::vector<Node> nodes_;
    std::vector<int> capacity_;  // per column header; 0 for primary columns
    std::vector<int> rowStart_;  // first node of each row
    std::vector<int> chosen_;    // nodes of rows chosen, forced first
    bool clashed_ = false;

    SearchLimits limits_;
    SearchResult result_;
    bool stop_ = false;
};

}  // namespace levels
