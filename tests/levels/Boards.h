#pragma once
// Small levels drawn row by row for the player model tests: '#' a fixed cell,
// a letter the solved place of a movable piece of that name.

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "levels/LevelWriter.h"
#include "levels/Shapes.h"
#include "levels/model/Game.h"

namespace levels::testing {

inline PlixData::Game board(std::initializer_list<std::string_view> rows) {
    PlixData::Game game;
    game.row = game.column = static_cast<int>(rows.size());
    std::map<char, Shape> pieces;
    Shape fixed;
    int r = 0;
    for (auto row : rows) {
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            if (row[static_cast<std::size_t>(c)] == '#') {
                fixed.push_back({r, c});
            } else {
                pieces[row[static_cast<std::size_t>(c)]].push_back({r, c});
            }
        }
        ++r;
    }
    for (auto& [name, cells] : pieces) {
        std::sort(cells.begin(), cells.end());
        game.pieces.push_back(makePiece(cells, game.column, std::string(1, name), {}, false));
    }
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        game.fixedPieces.push_back(makePiece({fixed[i]}, game.column, "#" + std::to_string(i), {}, true));
    }
    return game;
}

}  // namespace levels::testing
