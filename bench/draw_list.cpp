// The CPU side of a window frame: building the draw list of the puzzle
// screen (every object's bounds through the camera, the sort, the UI) for
// boards of 5, 10 and 15 cells a side, on a still screen and while a piece
// is dragged (the held piece moves every frame, nothing else does).

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Puzzle.h"
#include "bench/Smoke.h"
#include "platform/sdl/draw/DrawList.h"

namespace {

using bench::Puzzle;

// Args: board size, dragging (0 or 1).
void BM_BuildDrawList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool dragging = state.range(1) != 0;
    const std::string file = levels::levelFileName(n, 150);
    Puzzle p(file);
    if (!p.ok) {
        state.SkipWithError((file + " does not open").c_str());
        return;
    }
    p.load();
    p.platform->runFrames(2, 1.0f / 60);
    if (dragging && !p.holdLastPiece()) {
        state.SkipWithError("the press did not take the piece");
        return;
    }
    size_t items = 0;
    float x = 100;
    for (auto _ : state) {
        if (dragging) {
            state.PauseTiming();  // a whole frame of the game between two lists; not timed
            x = x > 1000 ? 100 : x + 3;
            p.platform->pointerMove({x, 700});
            p.platform->runFrames(1, 1.0f / 60);
            state.ResumeTiming();
        }
        platform::sdl::DrawList list = platform::sdl::buildDrawList(p.engine);
        items = list.items.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_BuildDrawList)
    ->ArgNames({"size", "drag"})
    ->ArgsProduct({{5, 10, 15}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

PLIX_BENCH_MAIN()
