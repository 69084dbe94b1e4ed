// Generating the levels of a size as `plix-levels generate --size N` does:
// sizes 5 to N in turn (each size joins the one before), every candidate
// grown and proven unique, its versions measured by both player models, and
// 150 of each size chosen and ordered. The whole campaign,
// on all cores and on two, is timed by bench/levels_generate.sh.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Smoke.h"
#include "levels/Generator.h"

namespace {

using namespace levels;

void BM_GenerateSize(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    std::size_t levels = 0;
    for (auto _ : state) {
        const auto generated = generateSize(size, kShippedSeed, threads);
        levels = generated.size();
        benchmark::DoNotOptimize(levels);
    }
    int candidates = 0;
    for (int n = 5; n <= size; ++n) candidates += candidatesPerSize(n);
    state.counters["candidates"] = candidates;
    state.counters["levels"] = static_cast<double>(levels);
}
// A smoke run (CI) generates 5x5 once only.
BENCHMARK(BM_GenerateSize)
    ->ArgNames({"size", "threads"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->Args({5, 1});
        if (bench::smoke()) return;
        b->Args({5, 2})->Args({7, 1})->Args({7, 2})->Args({9, 2});
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One candidate grown, proven unique, and its versions measured by both
// player models.
void BM_OneCandidate(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    int candidate = 0;
    for (auto _ : state) {
        const auto versions = generateCandidate(size, candidate, candidateStage(candidate), kShippedSeed);
        candidate = (candidate + 1) % 150;
        benchmark::DoNotOptimize(versions.size());
    }
}
BENCHMARK(BM_OneCandidate)->ArgName("size")->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

PLIX_BENCH_MAIN()
