// The puzzle table: building the puzzle scene of a 15x15 level (target under
// 2 ms), and one frame step of the table while a piece is dragged on 15x15
// (target under 20 microseconds).

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/data/Manager.h"
#include "game/scenes/SampleScene.h"
#include "game/scenes/Scenes.h"
#include "game/table/PieceCreator.h"
#include "levels/LevelCheck.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace {

struct Puzzle {
    explicit Puzzle(const std::string& file) : fresh(PLIX_ASSETS) {
        auto& m = PlixData::Manager::Instance();
        m.setCurrentLevelType(m.levelTypes.levelTypes.back());
        auto name = PlixLevelKit::parseLevelFileName(file);
        m.currentLevel = m.levelAt(name ? name->level : 1);
        ok = m.readGame(file);
        engine.log().setEcho(false);
        engine.registerScene(game::kPuzzleScene, [](engine::Scene& s) { game::buildSampleScene(s); });
    }
    plix_test::FreshGame fresh;
    engine::Engine engine;
    bool ok = false;
};

void BM_BuildPuzzleScene15x15(benchmark::State& state) {
    Puzzle p("15x15_150.json");
    if (!p.ok) {
        state.SkipWithError("15x15_150.json does not open");
        return;
    }
    for (auto _ : state) {
        p.engine.loadSceneNow(game::kPuzzleScene);
        benchmark::DoNotOptimize(p.engine.scene());
    }
}
BENCHMARK(BM_BuildPuzzleScene15x15)->Unit(benchmark::kMillisecond);

void BM_TableFrameStepWhileDragging15x15(benchmark::State& state) {
    Puzzle p("15x15_150.json");
    if (!p.ok) {
        state.SkipWithError("15x15_150.json does not open");
        return;
    }
    p.engine.loadSceneNow(game::kPuzzleScene);
    engine::HeadlessPlatform platform(p.engine);
    auto* creator = p.engine.scene()->findBehaviour<PlixTable::PieceCreator>();
    const PlixTable::PieceGameObject* piece = creator->piecesInLevelOrder().back();
    engine::Camera* camera = p.engine.mainCamera();
    engine::Vec3 at = camera->worldToScreen(piece->touchHandleGameObject->position(), p.engine.screen());
    platform.pointerMove({at.x, at.y});
    platform.pointerDown();
    platform.runFrames(1, 1.0f / 60);
    if (creator->selectedPiece() != piece) {
        state.SkipWithError("the press did not take the piece");
        return;
    }
    // The pointer sweeps over the board while held; only the table's own
    // frame step is timed, as the engine would call it.
    float x = 100;
    for (auto _ : state) {
        state.PauseTiming();
        x = x > 1000 ? 100 : x + 3;
        platform.pointerMove({x, 700});
        p.engine.input().beginFrame();
        state.ResumeTiming();
        creator->update();
    }
}
BENCHMARK(BM_TableFrameStepWhileDragging15x15)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
