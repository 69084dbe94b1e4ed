/*
 * Builds the move table in one pass over the distinct shapes, then indexes it by cell. Moves are
 * numbered as they are appended, so the offset lists must be written in step with them and closed
 * with an end entry after the last shape. The fingerprint then reads the finished table, and
 * relies on the solution being sorted.
 */
#include "levels/LevelMoves.h"

#include <algorithm>
#include <map>

#include "levels/Random.h"
#include "levels/Tiling.h"

namespace levels {

LevelMoves levelMoves(const PlixData::Game& game) {
    // Shapes in a fixed order (not the tray's), so that the moves and every
    // figure measured over them depend on the puzzle only.
    std::map<Shape, std::vector<int>> piecesOfShape;
    // Pieces with equal normalized cells share one key and so become copies of one shape.
    for (std::size_t i = 0; i < game.pieces.size(); ++i) {
        piecesOfShape[normalized(pieceCells(game.pieces[i], game.column))].push_back(static_cast<int>(i));
    }
    const TilingProblem problem = levelTilingProblem(game);
    LevelMoves m;
    m.rows = problem.rows;
    m.columns = problem.columns;
    const int cellCount = problem.rows * problem.columns;
    m.open.assign(static_cast<std::size_t>(cellCount), 0);
    for (int at = 0; at < cellCount; ++at) {
        if (problem.open[static_cast<std::size_t>(at)]) {
            m.open[static_cast<std::size_t>(at)] = 1;
            ++m.openCells;
        }
    }
    for (const auto& [shape, members] : piecesOfShape) {
        const int kind = static_cast<int>(m.kindCount.size());
        m.kindCount.push_back(static_cast<int>(members.size()));
        m.kindSize.push_back(static_cast<int>(shape.size()));
        // Taken before the shape's moves are appended: the count so far is the number of its first
        // move.
        m.kindStart.push_back(m.moves());
        m.pieces += static_cast<int>(members.size());
        const int height = shapeRows(shape), width = shapeColumns(shape);
        // Only corners that keep the whole shape on the board are tried: a shape 2 rows high on 5
        // rows gets r from 0 to 3, and one higher than the board gets no move.
        for (int r = 0; r + height <= problem.rows; ++r) {
            for (int c = 0; c + width <= problem.columns; ++c) {
                bool fits = true;
                for (const auto& u : shape) fits = fits && m.open[static_cast<std::size_t>((r + u.row) * m.columns + c + u.column)];
                if (!fits) continue;
                const int move = m.moves();
                m.kindOf.push_back(kind);
                m.cellStart.push_back(static_cast<int>(m.cells.size()));
                for (const auto& u : shape) m.cells.push_back((r + u.row) * m.columns + c + u.column);
                m.everyMove.push_back(move);
            }
        }
        // A piece's solved place is the move of its shape whose first cell
        // (topmost, then leftmost) is the piece's topmost, leftmost cell.
        for (int i : members) {
            Shape cells = pieceCells(game.pieces[static_cast<std::size_t>(i)], game.column);
            std::sort(cells.begin(), cells.end());
            const int at = cells.front().row * m.columns + cells.front().column;
            // Different places of one shape have different first cells, so at most one move
            // matches.
            for (int move = m.kindStart.back(); move < m.moves(); ++move) {
                if (m.cells[static_cast<std::size_t>(m.cellStart[static_cast<std::size_t>(move)])] == at) {
                    m.solution.push_back(move);
                    break;
                }
            }
        }
    }
    // The end entries let the last move and the last shape be cut as [start, next start) like the
    // others.
    m.cellStart.push_back(static_cast<int>(m.cells.size()));
    m.kindStart.push_back(m.moves());
    // The moves covering each cell, counted, then listed in move order.
    m.atCellStart.assign(static_cast<std::size_t>(cellCount) + 1, 0);
    // Each count goes one slot late, so that the running sum yields starts: cells covered by 2, 0
    // and 3 moves give 0, 2, 0, 3 and then 0, 2, 2, 5, where the second cell's range is empty.
    for (int at : m.cells) ++m.atCellStart[static_cast<std::size_t>(at) + 1];
    for (std::size_t at = 0; at < static_cast<std::size_t>(cellCount); ++at) m.atCellStart[at + 1] += m.atCellStart[at];
    m.atCellMoves.resize(m.cells.size());
    // A copy serves as write positions, because advancing atCellStart itself would destroy the
    // offsets.
    std::vector<int> fill(m.atCellStart.begin(), m.atCellStart.end() - 1);
    for (int move = 0; move < m.moves(); ++move) {
        for (int i = m.cellStart[static_cast<std::size_t>(move)]; i < m.cellStart[static_cast<std::size_t>(move) + 1]; ++i) {
            m.atCellMoves[static_cast<std::size_t>(fill[static_cast<std::size_t>(m.cells[static_cast<std::size_t>(i)])]++)] = move;
        }
    }
    // Copies of a shape were added in the order of game.pieces; sorting removes that order from
    // the table and from the fingerprint.
    std::sort(m.solution.begin(), m.solution.end());
    return m;
}

// Each step mixes in the previous value, so the result depends on the order of the cells and moves
// as well as on their numbers.
uint64_t puzzleFingerprint(const LevelMoves& moves) {
    uint64_t h = mixSeed({static_cast<uint64_t>(moves.rows), static_cast<uint64_t>(moves.columns)});
    for (std::size_t at = 0; at < moves.open.size(); ++at) {
        if (!moves.open[at]) h = mixSeed({h, at});
    }
    for (int move : moves.solution) {
        for (int i = moves.cellStart[static_cast<std::size_t>(move)]; i < moves.cellStart[static_cast<std::size_t>(move) + 1]; ++i) {
            // The offset keeps a piece's cell apart from a blocked one on boards of up to 1000
            // cells: blocked cell 7 enters as 7, covered cell 7 as 1007.
            h = mixSeed({h, static_cast<uint64_t>(moves.cells[static_cast<std::size_t>(i)]) + 1000});
        }
        // Marks the end of a piece, so that cells 1, 2 | 3 and 1 | 2, 3 are mixed as different
        // sequences.
        h = mixSeed({h, 0xFFFFu});
    }
    return h;
}

}  // namespace levels
