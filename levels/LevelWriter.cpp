/*
 * Turns a level into JSON text, and board cells into a piece in the form that text stores. The
 * frame of the text is put together by hand, which fixes its line breaks, while each piece is
 * dumped compactly through ordered_json.
 */
#include "levels/LevelWriter.h"

#include <algorithm>

namespace levels {

std::string levelJsonText(const PlixData::Game& game) {
    using nlohmann::ordered_json;
    std::string text = "{\"column\":" + std::to_string(game.column) + ",\"row\":" + std::to_string(game.row) +
                       ",\"totalPoint\":" + std::to_string(game.totalPoint) +
                       ",\"level\":" + std::to_string(game.level) + ",\n";
    auto list = [&](const char* key, const std::vector<PlixData::Piece>& pieces, bool last) {
        text += "\"";
        text += key;
        text += "\":[";
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            text += "\n";
            text += ordered_json(pieces[i]).dump();
            if (i + 1 < pieces.size()) text += ",";
        }
        // An empty list closes on its own line, as in "fixedPieces":[].
        text += pieces.empty() ? "]" : "\n]";
        text += last ? "}\n" : ",\n";
    };
    list("pieces", game.pieces, false);
    list("fixedPieces", game.fixedPieces, true);
    return text;
}

PlixData::Piece makePiece(const Shape& boardCells, int columns, std::string name, PlixData::PlixColor color,
                          bool fixed) {
    Shape cells = boardCells;
    std::sort(cells.begin(), cells.end());
    PlixData::Piece piece;
    // There must be at least one cell, since front() needs a first one.
    const Cell start = cells.front();
    piece.startIndex = start.row * columns + start.column;
    piece.fixedPiece = fixed;
    for (std::size_t k = 1; k < cells.size(); ++k) {
        piece.indexes.push_back(cells[k].row * columns + cells[k].column);
        // Offsets run from the cell to the start: start (0,1) and cell (1,0) give (-1,1), and with
        // 6 columns the indexes are 1 and 6.
        piece.indexesOffset.push_back({start.row - cells[k].row, start.column - cells[k].column});
    }
    piece.name = std::move(name);
    piece.color = color;
    return piece;
}

}  // namespace levels
