// The puzzle table: building the puzzle scene of a 15x15 level (target under
// 2 ms), and one frame step of the table while a piece is dragged on 15x15
// (target under 20 microseconds).
//
// The frame step is timed in batches: Google Benchmark times the whole loop,
// so no timer is paused and resumed around each step (that pause would cost
// more than the step). Each step also reports the pointer's move and starts
// the input frame, as the engine does; BM_PointerInputOnly times that part
// alone, so the table's own share is the difference of the two.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Puzzle.h"
#include "bench/Smoke.h"

namespace {

using bench::Puzzle;

void BM_BuildPuzzleScene15x15(benchmark::State& state) {
    Puzzle p("15x15_150.json");
    if (!p.ok) {
        state.SkipWithError("15x15_150.json does not open");
        return;
    }
    for (auto _ : state) {
        p.load();
        benchmark::DoNotOptimize(p.engine.scene());
    }
}
BENCHMARK(BM_BuildPuzzleScene15x15)->Unit(benchmark::kMillisecond);

// The pointer sweeps over the board while the piece is held.
float nextX(float x) { return x > 1000 ? 100 : x + 3; }

void BM_TableFrameStepWhileDragging15x15(benchmark::State& state) {
    Puzzle p("15x15_150.json");
    if (!p.ok) {
        state.SkipWithError("15x15_150.json does not open");
        return;
    }
    p.load();
    if (!p.holdLastPiece()) {
        state.SkipWithError("the press did not take the piece");
        return;
    }
    game::table::PieceCreator* creator = p.creator();
    float x = 100;
    for (auto _ : state) {
        x = nextX(x);
        p.platform->pointerMove({x, 700});
        p.engine.input().beginFrame();
        creator->update();
    }
    if (!creator->selectedPiece()) state.SkipWithError("the piece was let go during the drag");
}
BENCHMARK(BM_TableFrameStepWhileDragging15x15)->Unit(benchmark::kMicrosecond);

void BM_PointerInputOnly15x15(benchmark::State& state) {
    Puzzle p("15x15_150.json");
    if (!p.ok) {
        state.SkipWithError("15x15_150.json does not open");
        return;
    }
    p.load();
    float x = 100;
    for (auto _ : state) {
        x = nextX(x);
        p.platform->pointerMove({x, 700});
        p.engine.input().beginFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PointerInputOnly15x15)->Unit(benchmark::kMicrosecond);

}  // namespace

PLIX_BENCH_MAIN()
