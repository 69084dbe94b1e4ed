#pragma once
// A puzzle scene of one shipped level over a fresh store, for benchmarks
// that time parts of a frame; optionally with a piece held by the pointer.

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/data/Manager.h"
#include "game/scenes/SampleScene.h"
#include "game/navigation/SceneNames.h"
#include "game/scenes/Scenes.h"
#include "game/table/PieceCreator.h"
#include "levels/model/LevelCheck.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace bench {

struct Puzzle {
    explicit Puzzle(const std::string& file) : fresh(PLIX_ASSETS) {
        auto& m = PlixData::Manager::Instance();
        auto name = levels::parseLevelFileName(file);
        for (auto& t : m.levelTypes.levelTypes) {
            if (name && t.rowCount == name->size) m.setCurrentLevelType(t);
        }
        m.currentLevel = m.levelAt(name ? name->level : 1);
        ok = m.readGame(file);
        engine.log().setEcho(false);
        engine.registerScene(game::navigation::kPuzzleScene, [](engine::Scene& s) { game::scenes::buildSampleScene(s); });
        platform = std::make_unique<platform::headless::HeadlessPlatform>(engine);
    }

    void load() { engine.loadSceneNow(game::navigation::kPuzzleScene); }
    game::table::PieceCreator* creator() { return engine.scene()->findBehaviour<game::table::PieceCreator>(); }

    // Presses on the last piece of the tray and runs a frame; true when the
    // table took it.
    bool holdLastPiece() {
        game::table::PieceCreator* c = creator();
        const game::table::PieceGameObject* piece = c->piecesInLevelOrder().back();
        engine::Vec3 at = engine.mainCamera()->worldToScreen(piece->touchHandleGameObject->position(), engine.screen());
        platform->pointerMove({at.x, at.y});
        platform->pointerDown();
        platform->runFrames(1, 1.0f / 60);
        return c->selectedPiece() == piece;
    }

    support_test::FreshGame fresh;
    engine::Engine engine;
    std::unique_ptr<platform::headless::HeadlessPlatform> platform;
    bool ok = false;
};

}  // namespace bench
