#pragma once
// The puzzle table: builds the pieces, lays them out in the tray, handles the
// pointer (press, hold, double tap, drag, release), places pieces on the board,
// tests for a solved level, keeps the move history, saves and resumes the
// level's progress, and reveals hints.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/render/Look.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "levels/model/Game.h"
#include "game/table/PieceGameObject.h"

namespace game::table {

class Board;

class PieceCreator : public engine::Behaviour {
public:
    // One accepted drop: where the piece's start unit lay before it (-1: home).
    struct Step {
        int32_t index = -1;
        std::string pieceName;
        Step(int32_t index, std::string pieceName) : index(index), pieceName(std::move(pieceName)) {}
    };

    static constexpr double kDoubleTapMilliseconds = 200;
    static constexpr float kGlidePerSecond = 10;
    static constexpr double kHintDisplaySeconds = 0.4;

    engine::SceneObject* pieceUnit = nullptr;
    engine::SceneObject* fixedPieceUnit = nullptr;
    // Found by its name, "CreateOrigin", at every start step; the scene does not wire it.
    engine::SceneObject* createOrigin = nullptr;
    engine::SceneObject* piecesBoardGameObject = nullptr;
    engine::SceneObject* touchHandleGameObjectt = nullptr;

private:
    engine::Vec3 _unitSize;
    engine::Vec3 mouseFirstPosition;
    std::shared_ptr<const PlixData::Game> game;
    std::vector<PieceGameObject*> pieceGameObjects;
    std::vector<PieceGameObject*> hintPieceGameObjects;
    Board* board = nullptr;
    bool onMove = false;
    PieceGameObject* selectedPieceGameObject = nullptr;
    PieceGameObject* doubleTapGameObject = nullptr;
    std::chrono::system_clock::time_point doubleTabStartDate{};
    std::vector<Step> history;

public:
    engine::SceneObject* mainCamera = nullptr;

    // Called each time the completion test finds the level solved. The puzzle
    // screen attaches it when the scene is wired, before any start step, since
    // saved progress can complete the level while the board builds the table.
    std::function<void()> onLevelSolved;

private:
    bool isGameEnded = false;
    engine::AudioSource* audioSource = nullptr;

public:
    engine::AudioClip levelEndSound;
    engine::AudioClip pieceSound;
    engine::AudioClip piecesResetSound;
    engine::AudioClip stepBackSound;
    engine::AudioClip pieceFalseLocate;
    engine::AudioClip hintSound;
    bool piecesMoveAvaible = true;

    // The scene's looks for what the table adds of its own (empty or none:
    // left out). Hint copies keep their template and data; only their look
    // changes, so that a hinted piece keeps its colour and carries a mark.
    const engine::Look* hintCopyLook = nullptr;
    const engine::Look* hintCopyStartLook = nullptr;
    // One outline square of the cells a held piece would take if let go now.
    engine::SceneObject* landingUnit = nullptr;

    // The feel of the table, in game seconds: a piece that snaps settles, a
    // solved board pops in a wave from its top left. Drawing only.
    static constexpr double kSettleSeconds = 0.16;
    static constexpr float kSettleDepth = -0.08f;
    static constexpr double kPopSeconds = 0.26;
    static constexpr double kPopWaveSeconds = 0.36;
    static constexpr float kPopDepth = 0.08f;  // of a whole piece: its squares grow together

    // What a drop now would do, by the drop test's own walk: the candidate
    // cell (none: no free cell under the start unit), whether the piece fits
    // there, the cells it would take (candidate first) and the count that
    // decides where a refused piece goes.
    struct DropProbe {
        BoardUnit* candidate = nullptr;
        bool fits = false;
        int count = 0;
        std::vector<BoardUnit*> cells;
    };
    DropProbe probeDrop(const PieceGameObject& piece) const;

    void start() override;
    void update() override;

    // Called once by the board, with the cell size (width, height, 0).
    void createPieces(engine::Vec3 unitSize);
    void stepBack();
    void resetPieceses();
    void useHint();

    // Read-only views for the game screen, the automation driver and tests.
    const std::vector<PieceGameObject*>& movablePieces() const { return pieceGameObjects; }
    const std::vector<PieceGameObject*>& hintPieces() const { return hintPieceGameObjects; }
    const std::deque<PieceGameObject>& fixedPieceRecords() const { return fixedRecords_; }
    const std::vector<Step>& steps() const { return history; }
    const PieceGameObject* selectedPiece() const { return selectedPieceGameObject; }
    // The cells outlined for the held piece (empty: no outline shown).
    std::vector<int32_t> landingCells() const;
    bool holding() const { return onMove; }
    // The keyboard's hand (game/table/PieceCreatorKeys.cpp): the piece the
    // arrows have selected (shown once the keys are used), and whether the
    // keys hold the held piece.
    const PieceGameObject* keySelection() const { return keysShown_ ? keySelected_ : nullptr; }
    bool heldByKeys() const { return heldByKeys_; }
    // The cell the keys hold the held piece's start unit over (-1: none).
    int32_t heldByKeysAt() const { return heldByKeys_ ? keyCell_ : -1; }
    // The piece as drawn now, in canvas pixels.
    std::optional<engine::Rect> canvasRectOf(const PieceGameObject& piece) const;
    bool gameEnded() const { return isGameEnded; }
    // When the wave over the solved board is over (game seconds; 0 before it).
    double celebrationEndsAt() const { return celebrationEndsAt_; }
    engine::Vec3 unitSize() const { return _unitSize; }
    const Board* table() const { return board; }
    const PlixData::Game* level() const { return game.get(); }
    // Every movable piece's record, hint-placed ones included, in level order.
    std::vector<const PieceGameObject*> piecesInLevelOrder() const;

private:
    void startStep();
    void setSize(engine::SceneObject& object, float width, float height) const;
    void selectScale(PieceGameObject& pieceGameObject, bool selected) const;
    PieceGameObject& buildUnits(PieceGameObject& record, engine::SceneObject& unitTemplate,
                                const engine::Vec2& traySize, bool colour, int firstNumber);
    PieceGameObject& buildOnBoard(std::deque<PieceGameObject>& owner, const PlixData::Piece& piece,
                                  const std::string& startPrefix, bool startIsUnit, const engine::Vec2& traySize);
    // The board's cell of that index, or none.
    BoardUnit* cellAt(int32_t index) const;

    void glide();
    void press();
    void hold();
    void release();
    // The drop test of the held piece where it stands, as a release does;
    // `moved`: it was carried, so an accepted drop sounds.
    void dropHeld(bool moved);

    // The keyboard (game/table/PieceCreatorKeys.cpp).
    void keys();
    void showKeySelection();
    void moveKeySelection(int dx, int dy);
    void pickUpByKeys();
    void moveHeldByKeys(int rows, int columns);
    void placeHeldAt(int32_t cell);
    void dropByKeys();
    void putBack();
    void endKeyHold();
    bool selectable(const PieceGameObject* piece) const;
    // The movable pieces row by row as drawn, each row from the left.
    std::vector<PieceGameObject*> piecesInReadingOrder() const;
    // Whether the piece lies wholly on the board with its start unit on that cell.
    bool onBoardAt(const PieceGameObject& piece, int32_t cell) const;
    void sendHome(PieceGameObject& piece);
    // Draws the held piece over everything else on the table (none: no piece
    // is held), putting the piece held before back in its place.
    void drawOnTop(PieceGameObject* piece);
    // Outlines the cells of an accepted drop of the held piece now, or hides the outline.
    void showLanding(const PieceGameObject* piece);
    void settle(const PieceGameObject& piece);
    void celebrate();
    void dressHintCopy(PieceGameObject& copy);
    // Draws the piece's squares as one shape, with the symbol of its colour
    // when the player has shapes on pieces.
    void joinUnits(PieceGameObject& record, bool withSymbol) const;
    // The fixed pieces' squares as one ledge of the board.
    void joinFixedUnits();

    bool checkOverlap(PieceGameObject& pieceGameObject);
    void moveGameObject(PieceGameObject* pieceGameObject, int32_t boardIndex);
    PieceGameObject* getPieceByName(const std::string& name) const;
    void isLevelEnd();

    void saveGameDetail();
    void gameResume();
    engine::Routine hintProcess(PieceGameObject* pieceGameObject);

    // Why the piece cannot lie with its start unit on `boardIndex` (off the
    // board, past an edge, on cells that others cover), or none when it can.
    std::optional<std::string> placeProblem(const PieceGameObject& piece, int32_t boardIndex) const;
    void play(const engine::AudioClip& clip);
    void log(const std::string& line) const;

    // Owners of the records that the lists above point into.
    std::deque<PieceGameObject> movableRecords_;
    std::deque<PieceGameObject> fixedRecords_;
    std::deque<PieceGameObject> hintRecords_;
    PieceGameObject* drawnOnTop_ = nullptr;
    std::vector<engine::SceneObject*> landingSquares_;
    std::vector<int32_t> landingShown_;
    bool celebrated_ = false;
    double celebrationEndsAt_ = 0;
    // Set when a move without the drop test (undo, reset, a hint) takes the
    // held piece; its release then leaves the piece where that move put it.
    bool heldPieceMoved_ = false;
    PieceGameObject* keySelected_ = nullptr;
    bool keysShown_ = false;
    bool heldByKeys_ = false;
    int32_t keyCell_ = -1;
};

}  // namespace game::table
