// The creator's frame step: resting pieces glide, and the primary pointer
// takes, drags and releases pieces.

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/physics/HitVolume.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/data/Manager.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"

namespace game::table {

using engine::Vec3;

namespace {

double millisecondsSince(std::chrono::system_clock::time_point then, std::chrono::system_clock::time_point now) {
    return std::chrono::duration<double, std::milli>(now - then).count();
}

Vec3 screenPoint(const engine::Input& input) { return {input.pointerPosition().x, input.pointerPosition().y, 0}; }

engine::Camera* cameraOf(engine::SceneObject* cameraObject, engine::Engine& e) {
    if (cameraObject) {
        if (auto* c = cameraObject->get<engine::Camera>()) return c;
    }
    return e.mainCamera();
}

}  // namespace

void PieceCreator::update() {
    glide();
    if (isGameEnded) {
        if (heldByKeys_) endKeyHold();
        return;
    }
    keys();
    const engine::Input& input = engine().input();
    // While the keys hold a piece, the pointer leaves it alone.
    if (!heldByKeys_) {
        if (input.pointerWentDown()) press();
        if (onMove) hold();
        if (input.pointerWentUp()) release();
    }
    showKeySelection();
}

void PieceCreator::glide() {
    if (!piecesMoveAvaible) return;
    const float t = std::min(1.0f, kGlidePerSecond * engine().time().deltaTime);
    auto step = [t](PieceGameObject& p) {
        Vec3 at = p.gameObject->position();
        if (engine::differs(at, p.targetPosition)) p.gameObject->setPosition(engine::lerp(at, p.targetPosition, t));
    };
    for (PieceGameObject* p : pieceGameObjects) step(*p);
    for (PieceGameObject* p : hintPieceGameObjects) {
        if (p != selectedPieceGameObject) step(*p);
    }
}

void PieceCreator::press() {
    if (onMove) return;
    onMove = true;
    heldPieceMoved_ = false;
    engine::Engine& e = engine();
    const engine::Input& input = e.input();
    engine::Camera* camera = cameraOf(mainCamera, e);
    std::optional<engine::RaycastHit> hit;
    if (camera) hit = engine::raycast(scene(), camera->screenPointToRay(input.pointerPosition(), e.screen()));

    if (hit && game) {
        const std::string& hitName = hit->object->name();
        const engine::SceneObject* parent = hit->object->parent();
        for (const PlixData::Piece& p : game->pieces) {
            const std::string startName = "start" + p.name;
            if (hitName == startName || hitName == p.name) {
                selectedPieceGameObject = getPieceByName(startName);
            } else if (parent && parent->name() == startName) {
                selectedPieceGameObject = getPieceByName(parent->name());
            } else {
                continue;
            }
            if (!selectedPieceGameObject) continue;
            selectScale(*selectedPieceGameObject, true);
            for (BoardUnit* cell : selectedPieceGameObject->ocupiedBoardUnits) cell->fff = false;
            selectedPieceGameObject->ocupiedBoardUnits.clear();
            break;
        }

        const auto now = e.time().utcNow;
        if (!selectedPieceGameObject) {
            doubleTapGameObject = nullptr;
        } else if (!doubleTapGameObject) {
            play(pieceSound);
            doubleTabStartDate = now;
            doubleTapGameObject = selectedPieceGameObject;
        } else {
            if (millisecondsSince(doubleTabStartDate, now) < kDoubleTapMilliseconds) {
                sendHome(*selectedPieceGameObject);
                selectedPieceGameObject = nullptr;
            }
            doubleTapGameObject = nullptr;
        }
    }
    mouseFirstPosition = screenPoint(input);
    drawOnTop(selectedPieceGameObject);
}

void PieceCreator::drawOnTop(PieceGameObject* piece) {
    // Above the pieces' own order, whatever the scene gave them, and over
    // the screen's controls: a piece carried up over the title bar stays in sight.
    constexpr int kHeldRaise = engine::Renderer::kAboveInterface;
    if (piece == drawnOnTop_) return;
    auto raise = [](PieceGameObject* p, int by) {
        if (!p) return;
        for (engine::SceneObject* unit : p->pieceUnits) {
            if (auto* r = unit->get<engine::Renderer>()) r->drawOrder += by;
        }
        p->gameObject->scene().markChanged();
    };
    raise(drawnOnTop_, -kHeldRaise);
    raise(piece, kHeldRaise);
    drawnOnTop_ = piece;
}

// A quick second tap: the piece goes home without the drop test.
void PieceCreator::sendHome(PieceGameObject& piece) {
    play(pieceFalseLocate);
    piece.currentStartIndex = -1;
    piece.ocupiedBoardUnits.clear();
    piece.targetPosition = piece.firstPosition;
    selectScale(piece, false);
    if (piece.touchHandleGameObject) piece.touchHandleGameObject->setActive(true);
}

void PieceCreator::hold() {
    engine::Engine& e = engine();
    const engine::Input& input = e.input();
    bool mayDrag = true;
    if (doubleTapGameObject == selectedPieceGameObject) {
        if (millisecondsSince(doubleTabStartDate, e.time().utcNow) > kDoubleTapMilliseconds) {
            doubleTapGameObject = nullptr;
        } else if (engine::differs(screenPoint(input), mouseFirstPosition)) {
            doubleTapGameObject = nullptr;
        } else {
            mayDrag = false;
        }
    }
    if (!mayDrag || !selectedPieceGameObject || heldPieceMoved_) {
        showLanding(nullptr);
        return;
    }
    // A hint may have taken the held piece (a button pressed with a second
    // finger); it is no longer the player's to drag.
    if (std::find(pieceGameObjects.begin(), pieceGameObjects.end(), selectedPieceGameObject) == pieceGameObjects.end()) {
        showLanding(nullptr);
        return;
    }
    engine::Camera* camera = cameraOf(mainCamera, e);
    if (!camera) return;
    engine::SceneObject& startUnit = *selectedPieceGameObject->gameObject;
    const engine::Ray ray = camera->screenPointToRay(input.pointerPosition(), e.screen());
    const float d = engine::distance(camera->object().position(), startUnit.position());
    const Vec3 q = ray.at(d);
    const float w = _unitSize.x;
    const float h = _unitSize.y;
    startUnit.setPosition({q.x - 0.5f * w * static_cast<float>(selectedPieceGameObject->horizontalUnitCount),
                           q.y + h * static_cast<float>(std::abs(selectedPieceGameObject->verticalUnitCount) + 1),
                           startUnit.position().z});
    showLanding(selectedPieceGameObject);
}

void PieceCreator::release() { dropHeld(engine::differs(screenPoint(engine().input()), mouseFirstPosition)); }

void PieceCreator::dropHeld(bool moved) {
    PieceGameObject* piece = selectedPieceGameObject;
    // An undo, a reset or a hint run during the hold (a button pressed with
    // a second finger) has already put the piece somewhere, at the size of
    // that place; a drop test now would move it again, at the wrong size.
    if (piece && !heldPieceMoved_) {
        // The drop's progress and a level end it brings: one transaction.
        engine::PreferenceStore::Batch batch(PlixData::Manager::Instance().store());
        if (checkOverlap(*piece)) {
            if (moved) play(pieceSound);
            piece->targetPosition = piece->gameObject->position();
            if (piece->touchHandleGameObject) piece->touchHandleGameObject->setActive(false);
            settle(*piece);
            isLevelEnd();
        } else {
            play(pieceFalseLocate);
        }
    }
    selectedPieceGameObject = nullptr;
    onMove = false;
    drawOnTop(nullptr);
    showLanding(nullptr);
}

}  // namespace game::table
