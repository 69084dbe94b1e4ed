#pragma once
// Polyomino shapes as sets of (row, column) cells.

#include <compare>
#include <string_view>
#include <vector>

namespace levels {

struct Cell {
    int row = 0;
    int column = 0;
    auto operator<=>(const Cell&) const = default;
};

// Cells sorted row by row, moved so that the smallest row and column are 0.
using Shape = std::vector<Cell>;

Shape normalized(Shape cells);

// The distinct shapes of all rotations and reflections, or just the shape itself.
std::vector<Shape> orientations(const Shape& shape, bool rotateAndReflect);

// Every fixed polyomino (distinct under translation only) of `size` cells.
std::vector<Shape> fixedPolyominoes(int size);

// A shape drawn with '#' for its cells, one string per row.
Shape shapeFromPicture(std::initializer_list<std::string_view> rows);

// The twelve pentominoes F I L N P T U V W X Y Z, one orientation each.
std::vector<Shape> pentominoes();

int shapeRows(const Shape& shape);
int shapeColumns(const Shape& shape);
bool isConnected(const Shape& shape);

}  // namespace levels
