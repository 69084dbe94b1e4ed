// What the table shows beyond the pieces themselves: the outline of the
// cells a held piece would take, the settle of a piece that snaps, the wave
// over a solved board, and the look of a piece placed by a hint. All of it is
// drawing: no piece's place, size, cells or hit volume changes here, and
// nothing waits for it.

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/DrawBounce.h"
#include "engine/render/Renderer.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"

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
}

std::vector<int32_t> PieceCreator::landingCells() const { return landingShown_; }

namespace {

void bounce(engine::SceneObject& o, double at, double seconds, float depth) {
    auto* b = o.get<engine::DrawBounce>();
    if (!b) b = &o.add<engine::DrawBounce>();
    b->startsAt = at;
    b->seconds = seconds;
    b->depth = depth;
    o.scene().markChanged();
}

}  // namespace

void PieceCreator::settle(const PieceGameObject& piece) {
    // The start unit carries its further units' bounce too.
    bounce(*piece.gameObject, engine().time().time, kSettleSeconds, kSettleDepth);
}

void PieceCreator::celebrate() {
    if (celebrated_ || !board || !game || board->boardUnits.empty()) return;
    celebrated_ = true;
    const double now = engine().time().time;
    // From the top-left cell to the bottom-right one.
    const BoardUnit& first = board->boardUnits.front();
    const BoardUnit& last = board->boardUnits.back();
    const float spanX = last.rect.x - first.rect.x;
    const float spanY = first.rect.y - last.rect.y;
    auto waveAt = [&](const engine::SceneObject& unit) {
        const engine::Vec3 at = unit.position();
        const float across = spanX > 0 ? std::clamp((at.x - first.rect.x) / spanX, 0.0f, 1.0f) : 0;
        const float down = spanY > 0 ? std::clamp((first.rect.y - at.y) / spanY, 0.0f, 1.0f) : 0;
        return now + kPopWaveSeconds * static_cast<double>(across + down) / 2;
    };
    auto pop = [&](const PieceGameObject& piece) {
        for (engine::SceneObject* unit : piece.pieceUnits) bounce(*unit, waveAt(*unit), kPopSeconds, kPopDepth);
    };
    for (const PieceGameObject* p : pieceGameObjects) pop(*p);
    for (const PieceGameObject* p : hintPieceGameObjects) {
        pop(*p);
        if (p->hintObject) {
            // A copy's start unit is not among its units; it pops with them.
            pop(*p->hintObject);
            bounce(*p->hintObject->gameObject, waveAt(*p->hintObject->gameObject), kPopSeconds, kPopDepth);
        }
    }
}

void PieceCreator::dressHintCopy(PieceGameObject& copy) {
    const PlixData::PlixColor& pc = copy.piece.color;
    const engine::Color c{pc.r / 255.0f, pc.g / 255.0f, pc.b / 255.0f, 1};
    auto dress = [&](engine::SceneObject& unit, const std::string& look) {
        if (look.empty()) return;
        if (auto* r = unit.get<engine::Renderer>()) {
            r->material().look = look;
            r->material().setColor("_Color", c);
        }
    };
    dress(*copy.gameObject, hintCopyStartLook.empty() ? hintCopyLook : hintCopyStartLook);
    for (engine::SceneObject* unit : copy.pieceUnits) dress(*unit, hintCopyLook);
}

}  // namespace game::table
