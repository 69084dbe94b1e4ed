/*
 * Builds the pieces of one level: the movable ones with their touch handles in the tray, the fixed
 * ones on the board, and an inactive hint copy of each movable piece. createPieces drives the
 * work. It stores the ratio of board cell to tray unit as the shared select scale, and each piece
 * is built at tray size and takes board size by growing its start unit, which carries the further
 * units as children. The records live in deques that the pointer lists refer to. Saved progress is
 * resumed last, when the pieces, hint links and covered cells it may need exist.
 */
#include "game/table/PieceCreator.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/HitVolume.h"
#include "engine/render/Renderer.h"
#include "game/data/Manager.h"
#include "game/looks/BoardLooks.h"
#include "game/table/Board.h"
#include "game/table/ScaleToSize.h"
#include "game/table/ShapeJoins.h"
#include "game/table/TrayLayout.h"

namespace game::table {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kHandleDepth = 5;  // handles lie behind the pieces in the tray

}  // namespace

void PieceCreator::start() { startStep(); }

// The board may call createPieces before the engine has started this
// behaviour, so both run the same step.
void PieceCreator::startStep() {
    // Running this twice is harmless: it resets the flag that lets pieces glide and looks the same
    // references up again.
    piecesMoveAvaible = true;
    audioSource = object().get<engine::AudioSource>();
    game = PlixData::Manager::Instance().game;
    createOrigin = scene().find("CreateOrigin");
    board = object().get<Board>();
}

void PieceCreator::setSize(SceneObject& target, float width, float height) const {
    scaleToSize(target, width, height, HeightAxis::Y);
}

void PieceCreator::selectScale(PieceGameObject& pieceGameObject, bool selected) const {
    const Vec2 factor = PlixData::Manager::Instance().pieceSelectScale;
    Vec3 scale = pieceGameObject.gameObject->localScale();
    // The flag keeps the factor from being applied twice, so repeated calls with the same state
    // change nothing. Shrinking divides by the factor in force now, so pieceSelectScale must not
    // change while a piece is scaled.
    if (selected && !pieceGameObject.scaled) {
        pieceGameObject.scaled = true;
        scale.x *= factor.x;
        scale.y *= factor.y;
    } else if (!selected && pieceGameObject.scaled) {
        pieceGameObject.scaled = false;
        scale.x /= factor.x;
        scale.y /= factor.y;
    }
    pieceGameObject.gameObject->setLocalScale(scale);
}

// The further units of a piece, made around its start unit as it stands now
// and then hung under it, numbered on from `pieceUnits`.
PieceGameObject& PieceCreator::buildUnits(PieceGameObject& record, SceneObject& unitTemplate, const Vec2& s,
                                          bool colour, int firstNumber) {
    SceneObject& startUnit = *record.gameObject;
    // Taken once, before the loop: offsets count from the start unit, not from the unit made
    // before.
    const Vec3 L = startUnit.position();
    const PlixData::PlixColor& pc = record.piece.color;
    const engine::Color c{pc.r / 255.0f, pc.g / 255.0f, pc.b / 255.0f, 1};
    int n = firstNumber;
    for (const auto& o : record.piece.indexesOffset) {
        SceneObject& unit = scene().instantiate(unitTemplate);
        // press finds a further unit's piece through its parent's name, so this number serves only
        // to tell the units apart.
        unit.setName(std::to_string(n++) + "_" + record.piece.name);
        if (colour) {
            if (auto* r = unit.get<engine::Renderer>()) r->material().setColor("_Color", c);
        }
        setSize(unit, s.x, s.y);
        // Offsets run against the board's axes: a positive x goes up and a positive y goes left.
        // With s = (0.5, 0.5) and the start unit at (2, 3), offset x = 1, y = 2 lands at (1, 3.5).
        unit.setPosition({L.x - s.x * static_cast<float>(o.y), L.y + s.y * static_cast<float>(o.x), L.z});
        unit.setParent(&startUnit, true);
        record.pieceUnits.push_back(&unit);
    }
    return record;
}

BoardUnit* PieceCreator::cellAt(int32_t index) const {
    // An index of -1, one past the last cell or a table without a board gives null, which callers
    // here take as "no cell".
    if (!board || index < 0 || index >= static_cast<int32_t>(board->boardUnits.size())) return nullptr;
    return &board->boardUnits[static_cast<size_t>(index)];
}

// A fixed piece or a hint copy: made from the fixed template at the creator's
// place, then grown to board size and moved onto the cell of its start unit.
// The start unit counts among the piece's units for a fixed piece only.
PieceGameObject& PieceCreator::buildOnBoard(std::deque<PieceGameObject>& owner, const PlixData::Piece& piece,
                                            const std::string& startPrefix, bool startIsUnit, const Vec2& s) {
    const Vec3 P = object().position();
    SceneObject& startUnit = scene().instantiate(*fixedPieceUnit);
    // A deque keeps its elements in place when it grows at the end, so pointers to earlier records
    // stay valid.
    PieceGameObject& record = owner.emplace_back(&startUnit, piece);
    setSize(startUnit, s.x, s.y);
    startUnit.setPosition(P);
    record.firstPosition = P;
    startUnit.setName(startPrefix + piece.name);
    if (startIsUnit) record.pieceUnits.push_back(&startUnit);
    // Numbering starts at 1 when the start unit was listed above and at 0 for a hint copy.
    buildUnits(record, *fixedPieceUnit, s, false, static_cast<int>(record.pieceUnits.size()));
    // Growing comes after the further units are hung on, so that one scale enlarges both their
    // squares and the gaps between them. Done earlier, they would be spaced by the tray size
    // around a board-sized start unit.
    selectScale(record, true);
    // Only x and y come from the cell; without a valid start index the piece stays at the
    // creator's place.
    if (BoardUnit* cell = cellAt(piece.startIndex)) startUnit.setPosition({cell->rect.x, cell->rect.y, P.z});
    return record;
}

void PieceCreator::createPieces(Vec3 unitSize) {
    startStep();
    pieceGameObjects.clear();
    _unitSize = unitSize;
    if (!game || !board || !pieceUnit || !fixedPieceUnit || !touchHandleGameObjectt) {
        log("The puzzle table is missing its level or its templates");
        return;
    }

    // Tray unit size: the tray's width holds 7 units per half column of the board.
    Vec3 T = piecesBoardGameObject && piecesBoardGameObject->get<engine::Renderer>()
                 ? piecesBoardGameObject->get<engine::Renderer>()->bounds().size()
                 : Vec3{};
    const Vec2 s = trayUnitSize(T.x, game->column, {unitSize.x, unitSize.y});
    // Must be set before the first selectScale below. A board cell 1.2 wide and a tray unit 0.4
    // wide give a factor of 3; a zero tray size gives 1 and avoids the division.
    PlixData::Manager::Instance().pieceSelectScale = {s.x != 0 ? unitSize.x / s.x : 1, s.y != 0 ? unitSize.y / s.y : 1};

    const bool marks = PlixData::Manager::Instance().pieceMarks.shapes == 1;
    // Movable pieces, in rows of slots going left and down from the origin.
    const Vec3 O = createOrigin ? createOrigin->position() : object().position();
    for (size_t i = 0; i < game->pieces.size(); ++i) {
        const PlixData::Piece& piece = game->pieces[i];
        const PlixData::PlixColor& pc = piece.color;
        const engine::Color c{pc.r / 255.0f, pc.g / 255.0f, pc.b / 255.0f, 1};
        const TraySlot place = traySlot(piece, static_cast<int>(i), game->column);

        SceneObject& startUnit = scene().instantiate(*pieceUnit);
        PieceGameObject& record = movableRecords_.emplace_back(&startUnit, piece);
        if (auto* r = startUnit.get<engine::Renderer>()) r->material().setColor("_Color", c);
        setSize(startUnit, s.x, s.y);
        startUnit.setPosition({O.x + place.start.x * s.x, O.y + place.start.y * s.y, O.z});
        record.firstPosition = startUnit.position();
        // Home and target start out equal, so glide leaves the piece at rest; sendHome later aims
        // it back at firstPosition.
        record.targetPosition = record.firstPosition;

        SceneObject& handle = scene().instantiate(*touchHandleGameObjectt);
        // The bare piece name is one of the names press matches, so a touch on the handle picks up
        // the piece. The handle is no child of the piece: it stays at its slot and is switched off
        // when a drop is accepted.
        handle.setName(piece.name);
        handle.setPosition({O.x + place.handle.x * s.x, O.y + place.handle.y * s.y, O.z + kHandleDepth});
        if (auto* box = handle.get<engine::BoxHitVolume>()) {
            box->size = {kHandleUnits * s.x, kHandleUnits * s.y, box->size.z};
        }
        record.touchHandleGameObject = &handle;

        startUnit.setName("start" + piece.name);
        record.pieceUnits.push_back(&startUnit);
        buildUnits(record, *pieceUnit, s, true, static_cast<int>(record.pieceUnits.size()));
        joinUnits(record, marks);
        // Added in level order, which the hint loop below relies on to pair each copy with its
        // piece by index.
        pieceGameObjects.push_back(&record);
    }

    // Fixed pieces: board size, on their cells, which they cover from the start.
    for (const PlixData::Piece& f : game->fixedPieces) {
        buildOnBoard(fixedRecords_, f, "start", true, s);
        if (BoardUnit* cell = cellAt(f.startIndex)) cell->fff = true;
        // Indexes outside the board are skipped, and naming the start cell again does no harm.
        for (int32_t k : f.indexes) {
            if (BoardUnit* cell = cellAt(k)) cell->fff = true;
        }
    }
    joinFixedUnits();

    // Hidden hint copies at every movable piece's solved place.
    for (size_t i = 0; i < game->pieces.size(); ++i) {
        PieceGameObject& record = buildOnBoard(hintRecords_, game->pieces[i], "h_start", false, s);
        // Dressing comes before joining: joinUnits derives the symbol look from the look in place,
        // and dressing afterwards would replace it.
        dressHintCopy(record);
        joinUnits(record, marks);
        record.gameObject->setActive(false);
        pieceGameObjects[i]->hintObject = &record;
    }

    gameResume();
}

std::vector<const PieceGameObject*> PieceCreator::piecesInLevelOrder() const {
    std::vector<const PieceGameObject*> out;
    // Walks the records rather than pieceGameObjects, since a hint can take a piece out of that
    // list.
    out.reserve(movableRecords_.size());
    for (const auto& r : movableRecords_) out.push_back(&r);
    return out;
}

void PieceCreator::joinUnits(PieceGameObject& record, bool withSymbol) const {
    const std::vector<GridCell> cells = pieceCells(record.piece);
    const std::set<GridCell> shape(cells.begin(), cells.end());
    const int symbol = game::looks::symbolOf(record.piece.color);
    // The start unit first, then the further units in the order of their offsets.
    std::vector<SceneObject*> units{record.gameObject};
    for (SceneObject* u : record.pieceUnits) {
        // A hint copy's start unit is missing from pieceUnits while a movable piece's is in it;
        // putting it first and skipping it here gives both the same order, matching cells by
        // index.
        if (u != record.gameObject) units.push_back(u);
    }
    for (size_t i = 0; i < units.size() && i < cells.size(); ++i) {
        auto* r = units[i]->get<engine::Renderer>();
        if (!r) continue;
        r->joins = joinsOf(shape, cells[i]);
        if (withSymbol && r->sharedMaterial().look) {
            r->material().look = &game::looks::withSymbol(*r->sharedMaterial().look, symbol);
        }
    }
}

void PieceCreator::joinFixedUnits() {
    if (!game) return;
    std::set<GridCell> ledge;
    auto squares = [&](const PieceGameObject& f) {
        const GridCell start = boardCell(f.piece.startIndex, game->column);
        std::vector<GridCell> out;
        // Piece cells are relative to the start unit: a start at row 2, column 3 and a cell of
        // (-1, 0) give row 1, column 3.
        for (GridCell c : pieceCells(f.piece)) out.push_back({start.row + c.row, start.column + c.column});
        return out;
    };
    // The whole ledge is gathered before any joins are set, so that squares of neighbouring fixed
    // pieces join across the pieces' borders.
    for (const PieceGameObject& f : fixedRecords_) {
        for (GridCell c : squares(f)) ledge.insert(c);
    }
    for (PieceGameObject& f : fixedRecords_) {
        const std::vector<GridCell> cells = squares(f);
        for (size_t i = 0; i < f.pieceUnits.size() && i < cells.size(); ++i) {
            if (auto* r = f.pieceUnits[i]->get<engine::Renderer>()) r->joins = joinsOf(ledge, cells[i]);
        }
    }
}

void PieceCreator::play(const engine::AudioClip& clip) {
    // A clip without a name counts as none, so a sound the scene leaves out is simply not played.
    if (audioSource && !clip.name.empty()) audioSource->playOneShot(&clip);
}

void PieceCreator::log(const std::string& line) const { engine().log().line(line); }

}  // namespace game::table
