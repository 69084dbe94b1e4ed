// Putting pieces on the board and taking them off: the drop test, the move
// without a test, and the completion test that follows every move.

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"

namespace game::table {

using engine::Rect;
using engine::Vec3;

namespace {

// Strict on both axes: rectangles that only touch do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x + a.width > b.x && b.x + b.width > a.x && a.y + a.height > b.y && b.y + b.height > a.y;
}

}  // namespace

// Reads the piece's current position and changes neither flags nor the piece. Cells are tried in
// board order and the first free one under the piece becomes the candidate; covered ones met
// before it only add to count.
PieceCreator::DropProbe PieceCreator::probeDrop(const PieceGameObject& piece) const {
    DropProbe probe;
    if (!board || !game) return probe;
    const Vec3 P = piece.gameObject->position();
    const float w = _unitSize.x;
    const float h = _unitSize.y;
    // The middle half of a cell-sized square whose corner is the piece's position. With cells 1
    // wide side by side, a piece at x 0.2 spans 0.45 to 0.95 and meets one column, while at 0.3 it
    // spans 0.55 to 1.05 and meets two.
    const Rect D{P.x + 0.25f * w, P.y + 0.25f * h, 0.5f * w, 0.5f * h};
    for (BoardUnit& C : board->boardUnits) {
        if (!overlaps(D, C.rect)) continue;
        ++probe.count;
        if (C.fff) continue;
        probe.candidate = &C;
        probe.cells.push_back(&C);
        probe.fits = true;
        for (const auto& o : piece.piece.indexesOffset) {
            const int32_t row = C.x - o.x;
            const int32_t column = C.y - o.y;
            // Tested on row and column, because column -1 would otherwise turn into a valid index
            // in the row before. The loop goes on after a miss so that count and cells still take
            // in the rest of the piece.
            if (row < 0 || row >= game->row || column < 0 || column >= game->column) {
                probe.fits = false;
                continue;
            }
            BoardUnit* U = &board->boardUnits[static_cast<size_t>(row * game->column + column)];
            ++probe.count;
            if (U->fff) probe.fits = false;
            if (std::find(probe.cells.begin(), probe.cells.end(), U) == probe.cells.end()) probe.cells.push_back(U);
        }
        break;
    }
    return probe;
}

bool PieceCreator::checkOverlap(PieceGameObject& piece) {
    const DropProbe probe = probeDrop(piece);
    const int count = probe.count;
    BoardUnit* candidate = probe.candidate;
    const bool fits = probe.fits;
    for (BoardUnit* cell : probe.cells) {
        if (cell == candidate || !piece.isOcupied(cell)) piece.ocupiedBoardUnits.push_back(cell);
    }

    if (candidate && fits) {
        // The old place is recorded before it is overwritten, since stepBack sends the piece back
        // to that index; -1 stands for the tray.
        history.emplace_back(piece.currentStartIndex, piece.piece.name);
        piece.currentStartIndex = candidate->index;
        piece.gameObject->setPosition({candidate->rect.x, candidate->rect.y, object().position().z});
        for (BoardUnit* cell : piece.ocupiedBoardUnits) cell->fff = true;
        saveGameDetail();
        return true;
    }

    // Refused. The failed attempt may have gathered cells that others cover;
    // the list goes without touching their flags.
    const double n = static_cast<double>(piece.pieceUnits.size());
    // A refused piece that came from the board returns to its old cell if the probe counted enough
    // cells, otherwise it goes to the tray. With three entries in pieceUnits the limit is (3 + 1)
    // * 0.5 = 2.
    if ((n + 1) * 0.5 <= static_cast<double>(count) && piece.currentStartIndex != -1) {
        // Emptied first, because moveGameObject clears the flag of each listed cell and would free
        // cells that belong to other pieces.
        piece.ocupiedBoardUnits.clear();
        moveGameObject(&piece, piece.currentStartIndex);
    } else {
        piece.currentStartIndex = -1;
        piece.ocupiedBoardUnits.clear();
        piece.targetPosition = piece.firstPosition;
        selectScale(piece, false);
        if (piece.touchHandleGameObject) piece.touchHandleGameObject->setActive(true);
    }
    saveGameDetail();
    return false;
}

// Does not ask placeProblem, so a caller that needs a free place tests it first. It sets
// targetPosition and leaves the object's own position alone. A null piece still gets the
// completion test.
void PieceCreator::moveGameObject(PieceGameObject* piece, int32_t boardIndex) {
    if (piece) {
        if (piece == selectedPieceGameObject) heldPieceMoved_ = true;
        piece->currentStartIndex = boardIndex;
        // Old cells are freed before the new ones are marked, so a piece may shift onto cells it
        // already covers.
        for (BoardUnit* cell : piece->ocupiedBoardUnits) cell->fff = false;
        piece->ocupiedBoardUnits.clear();
        const auto cells = static_cast<int32_t>(board->boardUnits.size());
        if (boardIndex == -1) {
            piece->targetPosition = piece->firstPosition;
            selectScale(*piece, false);
            if (piece->touchHandleGameObject) piece->touchHandleGameObject->setActive(true);
        } else if (boardIndex >= 0 && boardIndex < cells) {
            BoardUnit& C = board->boardUnits[static_cast<size_t>(boardIndex)];
            piece->targetPosition = {C.rect.x, C.rect.y, object().position().z};
            selectScale(*piece, true);
            piece->ocupiedBoardUnits.push_back(&C);
            for (const auto& o : piece->piece.indexesOffset) {
                // Callers pass places that lie on the board; a unit that would
                // not is left out rather than read past the list.
                const int32_t row = C.x - o.x;
                const int32_t column = C.y - o.y;
                if (row < 0 || row >= game->row || column < 0 || column >= game->column) continue;
                BoardUnit* U = &board->boardUnits[static_cast<size_t>(row * game->column + column)];
                if (!piece->isOcupied(U)) piece->ocupiedBoardUnits.push_back(U);
            }
            for (BoardUnit* cell : piece->ocupiedBoardUnits) cell->fff = true;
            if (piece->touchHandleGameObject) piece->touchHandleGameObject->setActive(false);
        }
        // The keys let go of a piece that such a move takes from them.
        if (piece == selectedPieceGameObject && heldByKeys_) endKeyHold();
    }
    isLevelEnd();
}

// Returns the reason a place is refused, or nullopt when the piece fits. Cells this piece covers
// itself count as free, so it can be tested at a place that overlaps its present one.
std::optional<std::string> PieceCreator::placeProblem(const PieceGameObject& piece, int32_t boardIndex) const {
    const auto cells = static_cast<int32_t>(board->boardUnits.size());
    if (boardIndex < 0 || boardIndex >= cells) return "cell " + std::to_string(boardIndex) + " is not on the board";
    const BoardUnit& C = board->boardUnits[static_cast<size_t>(boardIndex)];
    auto takenByOther = [&](const BoardUnit& cell) { return cell.fff && !piece.isOcupied(&cell); };
    if (takenByOther(C)) return "cell " + std::to_string(C.index) + " is already covered";
    for (const auto& o : piece.piece.indexesOffset) {
        const int32_t row = C.x - o.x;
        const int32_t column = C.y - o.y;
        if (row < 0 || row >= game->row || column < 0 || column >= game->column) {
            return "the piece runs past the board's edge from cell " + std::to_string(boardIndex);
        }
        const BoardUnit& U = board->boardUnits[static_cast<size_t>(row * game->column + column)];
        if (takenByOther(U)) return "cell " + std::to_string(U.index) + " is already covered";
    }
    return std::nullopt;
}

// Matches the scene object's name, whereas history and saved moves are looked up by the level
// record's piece name.
PieceGameObject* PieceCreator::getPieceByName(const std::string& name) const {
    for (PieceGameObject* p : pieceGameObjects) {
        if (p->gameObject->name() == name) return p;
    }
    return nullptr;
}

void PieceCreator::isLevelEnd() {
    bool control = true;
    for (const BoardUnit& cell : board->boardUnits) {
        if (!cell.fff) control = false;
    }
    bool control2 = true;
    for (const PieceGameObject* p : pieceGameObjects) {
        if (p->currentStartIndex == -1) control2 = false;
    }
    // Either test is enough: the whole board covered, or no listed piece left in the tray. An
    // empty piece list passes the second.
    if (control || control2) {
        play(levelEndSound);
        isGameEnded = true;
        celebrate();
        if (onLevelSolved) onLevelSolved();
    }
}

}  // namespace game::table
