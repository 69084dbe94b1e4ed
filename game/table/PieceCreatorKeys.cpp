// The creator's keyboard: the arrows move a selection over the pieces (those
// in the tray and those on the board: left and right to the piece before and
// after in reading order, row by row as they are drawn, up and down to the
// nearest piece above or below), Enter takes the selected piece up,
// the arrows then move it cell by cell over the board with its landing
// outline, and Enter lets it go under the same drop test as a release.
// Escape puts a held piece back where it was taken from, whether the keys or
// the pointer hold it. The keys the table uses are taken, so that the screen
// and the keyboard's button focus never act on the same press.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/data/Manager.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"

namespace game::table {

using engine::Vec3;

namespace {

struct Arrow {
    const char* name;
    int dx, dy;  // columns right, rows down
};
constexpr Arrow kArrows[] = {{"ArrowLeft", -1, 0}, {"ArrowRight", 1, 0}, {"ArrowUp", 0, -1}, {"ArrowDown", 0, 1}};

}  // namespace

bool PieceCreator::selectable(const PieceGameObject* piece) const {
    return piece && std::find(pieceGameObjects.begin(), pieceGameObjects.end(), piece) != pieceGameObjects.end();
}

std::optional<engine::Rect> PieceCreator::canvasRectOf(const PieceGameObject& piece) const {
    engine::Camera* camera = mainCamera ? mainCamera->get<engine::Camera>() : nullptr;
    if (!camera) camera = object().scene().engine().mainCamera();
    if (!camera) return std::nullopt;
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (engine::SceneObject* unit : piece.pieceUnits) {
        auto* r = unit->get<engine::Renderer>();
        if (!r || !unit->activeInHierarchy()) continue;
        const engine::Bounds b = r->bounds();
        const engine::Vec2 a = camera->worldToCanvas({b.min().x, b.max().y, b.center.z});
        const engine::Vec2 c = camera->worldToCanvas({b.max().x, b.min().y, b.center.z});
        x0 = std::min({x0, a.x, c.x});
        x1 = std::max({x1, a.x, c.x});
        y0 = std::min({y0, a.y, c.y});
        y1 = std::max({y1, a.y, c.y});
    }
    if (x1 < x0) return std::nullopt;
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

void PieceCreator::keys() {
    engine::Engine& e = engine();
    engine::Input& input = e.input();
    // A pointer press hands the table back to the pointer.
    if (input.pointerWentDown() && !heldByKeys_) keysShown_ = false;
    // The held piece was taken by a move without the drop test (undo, reset,
    // a hint): the keys no longer hold it.
    if (heldByKeys_ && (heldPieceMoved_ || !selectable(selectedPieceGameObject))) endKeyHold();
    if (!selectable(keySelected_)) keySelected_ = nullptr;

    if (onMove && selectedPieceGameObject && input.takeKeyPress("Escape")) putBack();

    for (const Arrow& a : kArrows) {
        while (input.takeKeyPress(a.name)) {
            // The arrows are the table's: a button the keyboard had reached
            // lets go. The first press shows the selection where it is.
            e.keyboardFocus().clear();
            const bool shown = keysShown_;
            keysShown_ = true;
            if (heldByKeys_) {
                moveHeldByKeys(a.dy, a.dx);
            } else if (!onMove) {
                moveKeySelection(shown ? a.dx : 0, shown ? a.dy : 0);
            }
        }
    }
    // Enter presses a button the keyboard reached; otherwise it is the table's.
    if (!e.keyboardFocus().focused(e) && (input.keyPressed("Enter") || input.keyPressed("Space"))) {
        if (!input.takeKeyPress("Enter")) input.takeKeyPress("Space");
        const bool shown = keysShown_;
        keysShown_ = true;
        if (heldByKeys_) {
            dropByKeys();
        } else if (!onMove && keySelected_ && shown) {
            pickUpByKeys();
        } else if (!onMove) {
            moveKeySelection(0, 0);
        }
    }
    if (keysShown_ && !keySelected_ && !onMove) moveKeySelection(0, 0);
}

void PieceCreator::showKeySelection() {
    if (!keysShown_ || !keySelected_ || isGameEnded) return;
    if (auto rect = canvasRectOf(*keySelected_)) engine().keyboardFocus().ringAround(*rect, 0.18f * _unitSize.x);
}

std::vector<PieceGameObject*> PieceCreator::piecesInReadingOrder() const {
    struct Placed {
        PieceGameObject* piece;
        engine::Rect rect;
    };
    std::vector<Placed> placed;
    for (PieceGameObject* p : pieceGameObjects) {
        if (const auto r = canvasRectOf(*p)) placed.push_back({p, *r});
    }
    // Rows from the top (tops within half a cell are one row), each from the left.
    const float row = 0.5f * _unitSize.y;
    std::stable_sort(placed.begin(), placed.end(), [row](const Placed& a, const Placed& b) {
        if (std::fabs(a.rect.y - b.rect.y) >= row) return a.rect.y < b.rect.y;
        return a.rect.x < b.rect.x;
    });
    std::vector<PieceGameObject*> out;
    for (const Placed& p : placed) out.push_back(p.piece);
    return out;
}

void PieceCreator::moveKeySelection(int dx, int dy) {
    const std::vector<PieceGameObject*> order = piecesInReadingOrder();
    if (order.empty()) {
        keySelected_ = nullptr;
        return;
    }
    // None yet: the first piece in the tray, else the first piece.
    if (!keySelected_ || (dx == 0 && dy == 0)) {
        if (keySelected_) return;
        auto home = std::find_if(order.begin(), order.end(), [](const PieceGameObject* p) { return p->currentStartIndex == -1; });
        keySelected_ = home != order.end() ? *home : order.front();
        scene().markChanged();
        return;
    }
    // Left and right: the piece before or after in reading order, round.
    const auto n = static_cast<int>(order.size());
    const auto at = static_cast<int>(std::find(order.begin(), order.end(), keySelected_) - order.begin());
    if (dx != 0 || at == n) {
        keySelected_ = order[static_cast<size_t>(at == n ? 0 : ((at + dx) % n + n) % n)];
        scene().markChanged();
        return;
    }
    // Up and down: the nearest piece that way, by the middles of the pieces as drawn.
    const auto from = canvasRectOf(*keySelected_);
    if (!from) return;
    const engine::Vec2 c{from->x + from->width / 2, from->y + from->height / 2};
    PieceGameObject* best = nullptr;
    float bestScore = 0;
    for (PieceGameObject* p : order) {
        if (p == keySelected_) continue;
        const auto r = canvasRectOf(*p);
        if (!r) continue;
        const engine::Vec2 d{r->x + r->width / 2, r->y + r->height / 2};
        const float along = (d.y - c.y) * static_cast<float>(dy);
        const float across = std::fabs(d.x - c.x);
        // Beyond the selected piece's own edge, not a piece of its own row.
        if (along < std::max(1.0f, from->height / 2)) continue;
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = p;
            bestScore = score;
        }
    }
    if (best) {
        keySelected_ = best;
        scene().markChanged();
    }
}

void PieceCreator::pickUpByKeys() {
    PieceGameObject* piece = keySelected_;
    if (!selectable(piece) || !board || !game) return;
    onMove = true;
    heldByKeys_ = true;
    heldPieceMoved_ = false;
    doubleTapGameObject = nullptr;
    selectedPieceGameObject = piece;
    selectScale(*piece, true);
    for (BoardUnit* cell : piece->ocupiedBoardUnits) cell->fff = false;
    piece->ocupiedBoardUnits.clear();
    // It starts where it lay on the board, or from the tray at the first
    // free place it fits (the top left cell when there is none).
    int32_t cell = piece->currentStartIndex;
    if (cell < 0) {
        const auto cells = static_cast<int32_t>(board->boardUnits.size());
        for (int32_t at = 0; at < cells && cell < 0; ++at) {
            if (!placeProblem(*piece, at)) cell = at;
        }
        for (int32_t at = 0; at < cells && cell < 0; ++at) {
            if (onBoardAt(*piece, at)) cell = at;
        }
        if (cell < 0) cell = 0;
    }
    play(pieceSound);
    placeHeldAt(cell);
    drawOnTop(piece);
}

bool PieceCreator::onBoardAt(const PieceGameObject& piece, int32_t at) const {
    if (!game || at < 0 || at >= game->row * game->column) return false;
    const int32_t row = at / game->column, column = at % game->column;
    for (const auto& o : piece.piece.indexesOffset) {
        const int32_t r = row - o.x, c = column - o.y;
        if (r < 0 || r >= game->row || c < 0 || c >= game->column) return false;
    }
    return true;
}

void PieceCreator::placeHeldAt(int32_t cell) {
    PieceGameObject* piece = selectedPieceGameObject;
    if (!piece || !board || cell < 0 || cell >= static_cast<int32_t>(board->boardUnits.size())) return;
    keyCell_ = cell;
    const BoardUnit& c = board->boardUnits[static_cast<size_t>(cell)];
    // On the cell itself, so that the drop test tries exactly that cell.
    const Vec3 at{c.rect.x, c.rect.y, piece->gameObject->position().z};
    piece->gameObject->setPosition(at);
    piece->targetPosition = at;
    showLanding(piece);
}

void PieceCreator::moveHeldByKeys(int rows, int columns) {
    if (!game || keyCell_ < 0) return;
    const int32_t row = keyCell_ / game->column + rows;
    const int32_t column = keyCell_ % game->column + columns;
    if (row < 0 || row >= game->row || column < 0 || column >= game->column) return;
    const int32_t next = row * game->column + column;
    // The whole piece stays on the board.
    if (selectedPieceGameObject && !onBoardAt(*selectedPieceGameObject, next)) return;
    placeHeldAt(next);
}

void PieceCreator::dropByKeys() {
    dropHeld(true);
    heldByKeys_ = false;
    keyCell_ = -1;
}

void PieceCreator::putBack() {
    PieceGameObject* piece = selectedPieceGameObject;
    if (!piece) return;
    play(pieceFalseLocate);
    if (piece->currentStartIndex >= 0) {
        moveGameObject(piece, piece->currentStartIndex);
    } else {
        piece->targetPosition = piece->firstPosition;
        selectScale(*piece, false);
        if (piece->touchHandleGameObject) piece->touchHandleGameObject->setActive(true);
    }
    // The pointer's release, when it comes, leaves the piece where it is now.
    heldPieceMoved_ = true;
    showLanding(nullptr);
    drawOnTop(nullptr);
    if (heldByKeys_) endKeyHold();
}

void PieceCreator::endKeyHold() {
    heldByKeys_ = false;
    keyCell_ = -1;
    selectedPieceGameObject = nullptr;
    onMove = false;
    drawOnTop(nullptr);
    showLanding(nullptr);
}

}  // namespace game::table
