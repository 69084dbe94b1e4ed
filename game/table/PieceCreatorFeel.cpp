// What the table shows beyond the pieces themselves: the outline of the
// cells a held piece would take, the settle of a piece that snaps, the wave
// over a solved board, and the look of a piece placed by a hint. All of it is
// drawing: no piece's place, size, cells or hit volume changes here, and
// nothing waits for it.

#include <algorithm>
#include <set>

#include "engine/Engine.h"
#include "engine/render/DrawBounce.h"
#include "engine/render/Renderer.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"
#include "game/table/ShapeJoins.h"

namespace game::table {

void PieceCreator::showLanding(const PieceGameObject* piece) {
    std::vector<int32_t> cells;
    if (piece && landingUnit) {
        // The drop test's own walk: outlined exactly when a release now would be accepted.
        const DropProbe probe = probeDrop(*piece);
        if (probe.candidate && probe.fits) {
            for (const BoardUnit* c : probe.cells) cells.push_back(c->index);
        }
    }
    if (cells == landingShown_) return;
    landingShown_ = cells;
    const float z = object().position().z;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i == landingSquares_.size()) {
            engine::SceneObject& square = scene().instantiate(*landingUnit);
            square.setName("landing" + std::to_string(i));
            setSize(square, _unitSize.x, _unitSize.y);
            landingSquares_.push_back(&square);
        }
        const BoardUnit& cell = board->boardUnits[static_cast<size_t>(cells[i])];
        landingSquares_[i]->setPosition({cell.rect.x, cell.rect.y, z});
        landingSquares_[i]->setActive(true);
    }
    for (size_t i = cells.size(); i < landingSquares_.size(); ++i) landingSquares_[i]->setActive(false);
    // One outline around the cells, not one per cell.
    std::set<GridCell> shape;
    for (int32_t k : cells) shape.insert(boardCell(k, game ? game->column : 0));
    for (size_t i = 0; i < cells.size(); ++i) {
        if (auto* r = landingSquares_[i]->get<engine::Renderer>()) {
            r->joins = joinsOf(shape, boardCell(cells[i], game ? game->column : 0));
        }
    }
}

std::vector<int32_t> PieceCreator::landingCells() const { return landingShown_; }

namespace {

// A bounce of the object's picture and its children's, about `pivot` (an
// offset from the object's position): a whole piece grows and comes back as one.
void bounce(engine::SceneObject& o, double at, double seconds, float depth, engine::Vec3 pivot) {
    auto* b = o.get<engine::DrawBounce>();
    if (!b) b = &o.add<engine::DrawBounce>();
    b->startsAt = at;
    b->seconds = seconds;
    b->depth = depth;
    b->hasPivot = true;
    b->pivot = pivot;
    o.scene().markChanged();
}

// The middle of a piece's squares, from its start unit.
engine::Vec3 middleOf(const engine::SceneObject& start, const std::vector<engine::SceneObject*>& units) {
    engine::Vec3 sum = start.position();
    int n = 1;
    for (const engine::SceneObject* u : units) {
        if (u == &start) continue;
        sum = sum + u->position();
        ++n;
    }
    return sum * (1.0f / static_cast<float>(n)) - start.position();
}

}  // namespace

void PieceCreator::settle(const PieceGameObject& piece) {
    bounce(*piece.gameObject, engine().time().time, kSettleSeconds, kSettleDepth,
           middleOf(*piece.gameObject, piece.pieceUnits));
}

void PieceCreator::celebrate() {
    if (celebrated_ || !board || !game || board->boardUnits.empty()) return;
    celebrated_ = true;
    const double now = engine().time().time;
    // From the top-left cell to the bottom-right one, a piece at the time of its middle.
    const BoardUnit& first = board->boardUnits.front();
    const BoardUnit& last = board->boardUnits.back();
    const float spanX = last.rect.x - first.rect.x;
    const float spanY = first.rect.y - last.rect.y;
    auto waveAt = [&](engine::Vec3 at) {
        const float across = spanX > 0 ? std::clamp((at.x - first.rect.x) / spanX, 0.0f, 1.0f) : 0;
        const float down = spanY > 0 ? std::clamp((first.rect.y - at.y) / spanY, 0.0f, 1.0f) : 0;
        return now + kPopWaveSeconds * static_cast<double>(across + down) / 2;
    };
    celebrationEndsAt_ = now;
    auto pop = [&](const PieceGameObject& piece) {
        // A piece placed by a hint shows as its copy.
        const PieceGameObject& shown =
            !piece.gameObject->activeSelf() && piece.hintObject ? *piece.hintObject : piece;
        engine::SceneObject& start = *shown.gameObject;
        const engine::Vec3 middle = middleOf(start, shown.pieceUnits);
        const double at = waveAt(start.position() + middle);
        bounce(start, at, kPopSeconds, kPopDepth, middle);
        celebrationEndsAt_ = std::max(celebrationEndsAt_, at + kPopSeconds);
    };
    for (const PieceGameObject* p : pieceGameObjects) pop(*p);
    for (const PieceGameObject* p : hintPieceGameObjects) pop(*p);
}

void PieceCreator::dressHintCopy(PieceGameObject& copy) {
    const PlixData::PlixColor& pc = copy.piece.color;
    const engine::Color c{pc.r / 255.0f, pc.g / 255.0f, pc.b / 255.0f, 1};
    auto dress = [&](engine::SceneObject& unit, const engine::Look* look) {
        if (!look) return;
        if (auto* r = unit.get<engine::Renderer>()) {
            r->material().look = look;
            r->material().setColor("_Color", c);
        }
    };
    dress(*copy.gameObject, hintCopyStartLook ? hintCopyStartLook : hintCopyLook);
    for (engine::SceneObject* unit : copy.pieceUnits) dress(*unit, hintCopyLook);
}

}  // namespace game::table
