/*
 * Builds and compares polyomino shapes. Most of it rests on normalized: once shapes are moved to
 * the origin and sorted, two that differ by translation alone are equal vectors, so a std::set can
 * drop duplicates. orientations and fixedPolyominoes both generate freely and filter this way,
 * while shapeFromPicture brings drawn shapes into the same form. shapeRows and shapeColumns count
 * from 0 and so expect normalized input.
 */
#include "levels/Shapes.h"

#include <algorithm>
#include <set>

namespace levels {

Shape normalized(Shape cells) {
    // An empty shape has no front() to start the minimum from.
    if (cells.empty()) return cells;
    int minRow = cells.front().row;
    int minColumn = cells.front().column;
    for (const auto& c : cells) {
        minRow = std::min(minRow, c.row);
        minColumn = std::min(minColumn, c.column);
    }
    for (auto& c : cells) {
        c.row -= minRow;
        c.column -= minColumn;
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::vector<Shape> orientations(const Shape& shape, bool rotateAndReflect) {
    if (!rotateAndReflect) return {normalized(shape)};
    std::set<Shape> seen;
    std::vector<Shape> result;
    // The three bits of t swap the axes, flip rows and flip columns, which gives the eight
    // symmetries of a square. For t = 6 the cell (0,1) becomes (1,0), then (-1,0): a quarter turn.
    for (int t = 0; t < 8; ++t) {
        Shape moved;
        for (const auto& c : shape) {
            int r = c.row, k = c.column;
            if (t & 4) std::swap(r, k);
            if (t & 2) r = -r;
            if (t & 1) k = -k;
            moved.push_back({r, k});
        }
        moved = normalized(std::move(moved));
        // Results come in order of t without duplicates: a 2 x 2 square keeps one, a straight bar
        // two.
        if (seen.insert(moved).second) result.push_back(std::move(moved));
    }
    return result;
}

std::vector<Shape> fixedPolyominoes(int size) {
    if (size <= 0) return {};
    std::set<Shape> current{Shape{{0, 0}}};
    for (int grown = 1; grown < size; ++grown) {
        std::set<Shape> next;
        for (const auto& shape : current) {
            for (const auto& c : shape) {
                for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const Cell n{c.row + dr, c.column + dc};
                    if (std::find(shape.begin(), shape.end(), n) != shape.end()) continue;
                    Shape bigger = shape;
                    bigger.push_back(n);
                    // Growing from size 1 to 2 makes four candidates, which normalize to two
                    // dominoes, one upright and one lying.
                    next.insert(normalized(std::move(bigger)));
                }
            }
        }
        current = std::move(next);
    }
    return {current.begin(), current.end()};
}

Shape shapeFromPicture(std::initializer_list<std::string_view> rows) {
    Shape cells;
    int r = 0;
    for (auto row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (row[k] == '#') cells.push_back({r, static_cast<int>(k)});
        }
        ++r;
    }
    return normalized(std::move(cells));
}

std::vector<Shape> pentominoes() {
    return {
        shapeFromPicture({".##", "##.", ".#."}),  // F
        shapeFromPicture({"#####"}),              // I
        shapeFromPicture({"####", "#..."}),       // L
        shapeFromPicture({"###.", "..##"}),       // N
        shapeFromPicture({"##", "##", "#."}),     // P
        shapeFromPicture({"###", ".#.", ".#."}),  // T
        shapeFromPicture({"#.#", "###"}),         // U
        shapeFromPicture({"#..", "#..", "###"}),  // V
        shapeFromPicture({"#..", "##.", ".##"}),  // W
        shapeFromPicture({".#.", "###", ".#."}),  // X
        shapeFromPicture({"####", ".#.."}),       // Y
        shapeFromPicture({"##.", ".#.", ".##"}),  // Z
    };
}

int shapeRows(const Shape& shape) {
    int rows = 0;
    for (const auto& c : shape) rows = std::max(rows, c.row + 1);
    return rows;
}

int shapeColumns(const Shape& shape) {
    int columns = 0;
    for (const auto& c : shape) columns = std::max(columns, c.column + 1);
    return columns;
}

bool isConnected(const Shape& shape) {
    if (shape.empty()) return false;
    // Holds the cells not reached yet. A cell leaves it when queued, so none is queued twice, and
    // any remaining at the end are cut off from the first.
    std::set<Cell> left(shape.begin(), shape.end());
    std::vector<Cell> todo{*left.begin()};
    left.erase(left.begin());
    while (!todo.empty()) {
        const Cell c = todo.back();
        todo.pop_back();
        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            auto it = left.find({c.row + dr, c.column + dc});
            if (it != left.end()) {
                todo.push_back(*it);
                left.erase(it);
            }
        }
    }
    return left.empty();
}

}  // namespace levels
