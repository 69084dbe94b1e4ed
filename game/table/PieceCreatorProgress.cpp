// The move history (undo, reset), the level's saved progress (save, resume)
// and hints.

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "game/data/Manager.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"

namespace game::table {

namespace {

template <typename List>
auto findByName(List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p->piece.name == name; });
}

bool listed(const std::vector<PlixData::PlixPieceLocation>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const auto& l) { return l.pieceName == name; });
}

}  // namespace

void PieceCreator::stepBack() {
    if (history.empty()) return;
    play(stepBackSound);
    const Step entry = history.back();
    auto it = findByName(pieceGameObjects, entry.pieceName);
    if (it != pieceGameObjects.end()) {
        // A hint placed since may cover the recorded place; going back there
        // would lay two pieces on one cell.
        auto problem = entry.index == -1 ? std::nullopt : placeProblem(**it, entry.index);
        if (problem) {
            log("Undo of piece " + entry.pieceName + " skipped: " + *problem);
        } else {
            moveGameObject(*it, entry.index);
        }
    }
    history.pop_back();
}

void PieceCreator::resetPieceses() {
    if (!pieceGameObjects.empty()) play(piecesResetSound);
    history.clear();
    const auto pieces = pieceGameObjects;
    for (PieceGameObject* p : pieces) moveGameObject(p, -1);
}

void PieceCreator::saveGameDetail() {
    PlixData::Manager& manager = PlixData::Manager::Instance();
    if (!manager.userGameDetail) manager.userGameDetail = std::make_shared<PlixData::PlixUserGameDetail>();
    PlixData::PlixUserGameDetail& detail = *manager.userGameDetail;
    detail.userMoves.clear();
    detail.usedHints.clear();
    for (const PieceGameObject* p : pieceGameObjects) {
        if (p->currentStartIndex == -1) continue;
        detail.userMoves.push_back({p->piece.name, p->currentStartIndex});
    }
    for (const PieceGameObject* p : hintPieceGameObjects) {
        detail.usedHints.push_back({p->piece.name, p->currentStartIndex});
    }
    manager.saveUserGameDetail();
}

void PieceCreator::gameResume() {
    // Held by value: a replayed move that solves the level makes the manager
    // replace its record, and the replay goes on over the one it started with.
    auto stored = PlixData::Manager::Instance().userGameDetail;
    if (!stored) return;
    const PlixData::PlixUserGameDetail detail = *stored;
    const std::string& fileName = PlixData::Manager::Instance().fileName;

    // Entries that do not fit the level (a level file changed by an update, or
    // a damaged store) are skipped and, after the replay, dropped from the
    // store, with one log line for all of them.
    std::vector<std::string> skipped;
    auto unknownPiece = [&](const std::string& name) {
        if (findByName(hintPieceGameObjects, name) == hintPieceGameObjects.end()) {
            skipped.push_back("no piece " + name);
        }
    };

    for (const auto& entry : detail.userMoves) {
        auto it = findByName(pieceGameObjects, entry.pieceName);
        if (it == pieceGameObjects.end()) {
            unknownPiece(entry.pieceName);
            continue;
        }
        PieceGameObject* record = *it;
        if (entry.startIndex != -1) {
            if (auto problem = placeProblem(*record, entry.startIndex)) {
                skipped.push_back("move of piece " + entry.pieceName + ": " + *problem);
                continue;
            }
        }
        moveGameObject(record, entry.startIndex);
        if (entry.startIndex != -1 && record->touchHandleGameObject) record->touchHandleGameObject->setActive(false);
    }

    for (const auto& entry : detail.usedHints) {
        auto it = findByName(pieceGameObjects, entry.pieceName);
        if (it == pieceGameObjects.end()) {
            unknownPiece(entry.pieceName);
            continue;
        }
        PieceGameObject* record = *it;
        // A hint always shows the piece at its solved place, where its copy stands.
        auto problem = entry.startIndex != record->piece.startIndex
                           ? std::optional<std::string>("cell " + std::to_string(entry.startIndex) +
                                                        " is not the piece's solved place")
                           : placeProblem(*record, entry.startIndex);
        if (problem) {
            skipped.push_back("hint of piece " + entry.pieceName + ": " + *problem);
            continue;
        }
        pieceGameObjects.erase(it);
        hintPieceGameObjects.push_back(record);
        moveGameObject(record, entry.startIndex);
        record->gameObject->setActive(false);
        if (record->hintObject) record->hintObject->gameObject->setActive(true);
        if (record->touchHandleGameObject) record->touchHandleGameObject->setActive(false);
    }

    if (!skipped.empty()) {
        std::string reasons;
        for (const auto& r : skipped) reasons += (reasons.empty() ? "" : "; ") + r;
        log("Saved progress of " + fileName + " does not fit the level, " + std::to_string(skipped.size()) +
            (skipped.size() == 1 ? " entry" : " entries") + " dropped (" + reasons + ")");
        saveGameDetail();
    }
}

void PieceCreator::useHint() {
    PlixData::Manager& manager = PlixData::Manager::Instance();
    // The placement, a level end it brings and the stored progress: one transaction.
    engine::PreferenceStore::Batch batch(manager.store());
    if (!manager.userGameDetail) manager.userGameDetail = std::make_shared<PlixData::PlixUserGameDetail>();

    std::vector<PieceGameObject*> candidates;
    for (PieceGameObject* p : pieceGameObjects) {
        const auto& d = *manager.userGameDetail;
        const std::string& name = p->piece.name;
        if (listed(d.usedHints, name)) continue;
        if (!listed(d.userMoves, name) || p->currentStartIndex != p->piece.startIndex) candidates.push_back(p);
    }

    if (!candidates.empty()) {
        const int r = engine().device().randomRange(0, static_cast<int>(candidates.size()));
        PieceGameObject* p = candidates[static_cast<size_t>(r)];

        std::vector<const BoardUnit*> solved;
        auto addCell = [&](int32_t k) {
            if (k >= 0 && k < static_cast<int32_t>(board->boardUnits.size())) {
                solved.push_back(&board->boardUnits[static_cast<size_t>(k)]);
            }
        };
        addCell(p->piece.startIndex);
        for (int32_t k : p->piece.indexes) addCell(k);

        const auto pieces = pieceGameObjects;
        for (PieceGameObject* q : pieces) {
            const bool inTheWay =
                std::any_of(solved.begin(), solved.end(), [&](const BoardUnit* c) { return q->isOcupied(c); });
            if (!inTheWay) continue;
            moveGameObject(q, -1);
            auto& moves = manager.userGameDetail->userMoves;
            auto entry = std::find_if(moves.begin(), moves.end(),
                                      [&](const auto& l) { return l.pieceName == q->piece.name; });
            if (entry != moves.end()) moves.erase(entry);
        }

        play(hintSound);
        moveGameObject(p, p->piece.startIndex);
        // The move may have solved the level, and the level's end gives the
        // manager a fresh record: the hint goes into whichever record is current.
        manager.userGameDetail->usedHints.push_back({p->piece.name, p->piece.startIndex});
        pieceGameObjects.erase(std::find(pieceGameObjects.begin(), pieceGameObjects.end(), p));
        hintPieceGameObjects.push_back(p);
        if (p->touchHandleGameObject) p->touchHandleGameObject->setActive(false);
        startRoutine(hintProcess(p));
    }

    manager.saveUserGameDetail();
}

engine::Routine PieceCreator::hintProcess(PieceGameObject* pieceGameObject) {
    co_await engine::waitSeconds(kHintDisplaySeconds);
    if (pieceGameObject->hintObject) pieceGameObject->hintObject->gameObject->setActive(true);
    pieceGameObject->gameObject->setActive(false);
}

}  // namespace game::table
