/*
 * Searches for sets of rows that cover the primary columns, by unlinking from circular lists
 * whatever a choice rules out and linking it back afterwards. Unlinked nodes keep their own links,
 * so undoing works only in the exact reverse order of doing. Rows must all be added before the
 * first is forced, since one added later would stay on offer although it clashes. search() then
 * runs recurse() on what the forced rows left open.
 */
#include "levels/ExactCover.h"

#include <cassert>

namespace levels {

ExactCover::ExactCover(int primary, std::vector<int> secondaryCapacity)
    : columns_(primary + static_cast<int>(secondaryCapacity.size())), primary_(primary) {
    nodes_.resize(static_cast<std::size_t>(columns_ + 1));
    capacity_.assign(nodes_.size(), 0);
    // Each header is linked to itself, so a walk down an empty column ends at once. Its row field
    // starts at 0 and counts the rows.
    for (int c = 0; c <= columns_; ++c) nodes_[c] = Node{c, c, c, c, c, 0};
    // Only primary columns join the root's ring; secondary headers stay alone.
    int previous = 0;
    for (int c = 1; c <= primary_; ++c) {
        nodes_[previous].right = c;
        nodes_[c].left = previous;
        previous = c;
    }
    nodes_[previous].right = 0;
    nodes_[0].left = previous;
    for (std::size_t k = 0; k < secondaryCapacity.size(); ++k) {
        capacity_[static_cast<std::size_t>(primary_ + 1) + k] = secondaryCapacity[k];
    }
}

int ExactCover::addRow(std::span<const int> columns) {
    const int row = rows();
    // Stays -1 for a row without columns; forceRow() accepts such a row without effect and the
    // search never meets it.
    int first = -1;
    for (int col : columns) {
        assert(col >= 0 && col < columns_);
        const int header = col + 1;
        const int node = static_cast<int>(nodes_.size());
        // Goes in at the bottom of the column, so rows are tried in the order they were added.
        nodes_.push_back(Node{node, node, nodes_[header].up, header, header, row});
        nodes_[nodes_[header].up].down = node;
        nodes_[header].up = node;
        ++nodes_[header].row;
        if (first < 0) {
            first = node;
        } else {
            Node& n = nodes_[node];
            n.right = first;
            n.left = nodes_[first].left;
            nodes_[nodes_[first].left].right = node;
            nodes_[first].left = node;
        }
    }
    rowStart_.push_back(first);
    return row;
}

// Takes the column out of the header ring and its rows out of all their other columns. The
// column's own nodes stay linked, which lets recurse() go on walking down it. A secondary header
// is linked only to itself, so for it the first two lines change nothing.
void ExactCover::cover(int c) {
    Node* n = nodes_.data();
    n[n[c].left].right = n[c].right;
    n[n[c].right].left = n[c].left;
    for (int i = n[c].down; i != c; i = n[i].down) {
        for (int j = n[i].right; j != i; j = n[j].right) {
            n[n[j].up].down = n[j].down;
            n[n[j].down].up = n[j].up;
            --n[n[j].column].row;
        }
    }
}

void ExactCover::uncover(int c) {
    Node* n = nodes_.data();
    for (int i = n[c].up; i != c; i = n[i].up) {
        for (int j = n[i].left; j != i; j = n[j].left) {
            ++n[n[j].column].row;
            n[n[j].up].down = j;
            n[n[j].down].up = j;
        }
    }
    n[n[c].left].right = c;
    n[n[c].right].left = c;
}

// The row's own column is covered by the caller; this covers the others.
void ExactCover::chooseRow(int node) {
    for (int j = nodes_[node].right; j != node; j = nodes_[j].right) {
        const int c = nodes_[j].column;
        if (c > primary_) {
            // A secondary column closes only when it is full: with capacity 2 the first row leaves
            // 1, and the second leaves 0 and covers it.
            if (--capacity_[c] == 0) cover(c);
        } else {
            cover(c);
        }
    }
}

void ExactCover::unchooseRow(int node) {
    for (int j = nodes_[node].left; j != node; j = nodes_[j].left) {
        const int c = nodes_[j].column;
        if (c > primary_) {
            // The old value 0 means that chooseRow() had covered the column, so only then is it
            // uncovered.
            if (capacity_[c]++ == 0) uncover(c);
        } else {
            uncover(c);
        }
    }
}

bool ExactCover::forceRow(int row) {
    if (clashed_) return false;
    const int node = rowStart_[static_cast<std::size_t>(row)];
    if (node < 0) return true;
    // The row is still live only if each of its nodes is still linked into its
    // column and that column is still open.
    int j = node;
    do {
        const int c = nodes_[j].column;
        bool live = false;
        for (int i = nodes_[c].down; i != c; i = nodes_[i].down) {
            if (i == j) {
                live = true;
                break;
            }
        }
        // A covered column keeps its own nodes linked, so the scan above cannot see that it is
        // closed. For a primary column the left neighbour then no longer points back to it.
        const bool open = c > primary_ ? capacity_[c] > 0 : nodes_[nodes_[c].left].right == c;
        if (!live || !open) {
            clashed_ = true;
            return false;
        }
        j = nodes_[j].right;
    } while (j != node);
    // chooseRow() leaves out the node it is given, so that node's column is used up here.
    const int c = nodes_[node].column;
    if (c > primary_) {
        if (--capacity_[c] == 0) cover(c);
    } else {
        cover(c);
    }
    chooseRow(node);
    chosen_.push_back(node);
    return true;
}

SearchResult ExactCover::search(const SearchLimits& limits) {
    limits_ = limits;
    result_ = SearchResult{};
    stop_ = false;
    if (!clashed_) recurse();
    // Reaching the solution limit also counts as incomplete: with a limit of 2 and exactly 2
    // solutions, complete is false. After a clash nothing is searched and complete is true with 0
    // solutions.
    result_.complete = !stop_;
    return result_;
}

void ExactCover::recurse() {
    const Node* n = nodes_.data();
    if (n[0].right == 0) {
        if (result_.kept.size() < limits_.keep) {
            auto& rows = result_.kept.emplace_back();
            for (int node : chosen_) rows.push_back(n[node].row);
        }
        ++result_.solutions;
        if (result_.solutions >= limits_.solutions) stop_ = true;
        return;
    }
    int best = n[0].right;
    int fewest = n[best].row;
    for (int c = n[best].right; c != 0 && fewest > 0; c = n[c].right) {
        if (n[c].row < fewest) {
            best = c;
            fewest = n[c].row;
        }
    }
    // An open primary column without rows can no longer be covered, so this branch is dead.
    if (fewest == 0) return;
    cover(best);
    for (int r = nodes_[best].down; r != best && !stop_; r = nodes_[r].down) {
        if (result_.nodes++ >= limits_.nodes) {
            stop_ = true;
            result_.nodeLimitHit = true;
            break;
        }
        chosen_.push_back(r);
        chooseRow(r);
        recurse();
        // Runs even when the search has been stopped, so the links are restored on the way out.
        unchooseRow(r);
        chosen_.pop_back();
    }
    uncover(best);
}

}  // namespace levels
