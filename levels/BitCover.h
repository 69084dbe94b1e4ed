#pragma once
// The same exact-cover search as ExactCover, over bit sets instead of links:
// the live rows are one bit set per level of the search, a column's size is a
// masked popcount, and choosing a row clears the rows of its columns with one
// AND-NOT per column. It branches on the same column and tries the same rows
// in the same order as ExactCover, so both walk the same tree (same solutions
// in the same order, same node counts); which is faster depends on the problem.

#include <cstdint>
#include <span>
#include <vector>

#include "levels/ExactCover.h"

namespace levels {

class BitCover {
public:
    BitCover(int primary, std::vector<int> secondaryCapacity);

    int addRow(std::span<const int> columns);
    int rows() const { return static_cast<int>(rowColumns_.size()); }
    bool forceRow(int row);
    SearchResult search(const SearchLimits& limits);

private:
    void prepare();
    void recurse(int depth);
    void clearColumn(uint64_t* live, int column) const;

    int columns_;
    int primary_;
    std::vector<std::vector<int>> rowColumns_;
    std::vector<std::vector<int>> columnRows_;
    std::vector<int> capacity_;  // per column; secondary columns only

    bool prepared_ = false;
    int words_ = 0;
    std::vector<uint64_t> columnBits_;  // columns_ x words_
    std::vector<int> firstWord_, endWord_;  // per column: the words that hold its rows
    std::vector<uint64_t> live_;  // one bit set per depth
    std::vector<char> covered_;   // per primary column
    std::vector<int> chosen_;
    bool clashed_ = false;

    SearchLimits limits_;
    SearchResult result_;
    bool stop_ = false;
};

}  // namespace levels
