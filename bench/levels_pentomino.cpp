// Counting every tiling of a rectangle by the twelve pentominoes (each used
// once, turned and flipped freely): 6x10 has 9356. Target: under 1 s.
// Variants show where the time goes: the bit-set and linked engines, with and
// without the symmetry reduction.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Smoke.h"

#include "levels/Shapes.h"
#include "levels/Tiling.h"

namespace {

using namespace levels;

TilingProblem rectangle(int rows, int columns) {
    TilingProblem p;
    p.rows = rows;
    p.columns = columns;
    p.open.assign(static_cast<std::size_t>(rows * columns), true);
    for (const auto& s : pentominoes()) p.kinds.push_back({orientations(s, true), 1});
    return p;
}

// Args: rows, columns, engine (0 links, 1 bits), symmetry (0 off, 1 on).
void BM_PentominoRectangle(benchmark::State& state) {
    const TilingProblem p = rectangle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TilingOptions options;
    options.engine = state.range(2) ? CoverEngine::Bits : CoverEngine::Links;
    options.useSymmetry = state.range(3) != 0;
    TilingResult result;
    for (auto _ : state) {
        result = countTilings(p, options);
        benchmark::DoNotOptimize(result.tilings);
    }
    state.counters["tilings"] = static_cast<double>(result.tilings);
    state.counters["nodes"] = static_cast<double>(result.nodes);
    state.SetLabel(std::string(state.range(2) ? "bits" : "links") + (state.range(3) ? ", symmetry" : ", plain"));
}

// Smoke mode: only the small 3x20 rectangle, on both engines.
void rectangles(benchmark::internal::Benchmark* b) {
    b->ArgNames({"rows", "cols", "bits", "sym"});
    if (bench::smoke()) {
        b->Args({3, 20, 1, 1})->Args({3, 20, 0, 0});
        return;
    }
    b->Args({6, 10, 1, 1})->Args({6, 10, 0, 1})->Args({6, 10, 1, 0})->Args({6, 10, 0, 0})->Args({3, 20, 1, 1});
}

BENCHMARK(BM_PentominoRectangle)
    ->Apply(rectangles)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

PLIX_BENCH_MAIN()
