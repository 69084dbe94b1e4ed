// Checking all 1650 shipped level files as `plix-levels verify` does: read,
// parse, the game's conditions, tray fit, and the proof of exactly one tiling.
// Target: under 30 s on 2 cores. A second benchmark compares the two
// exact-cover engines on the uniqueness proofs alone (files read once).
// Smoke mode: the first level of each size only.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Smoke.h"

#include <filesystem>

#include "levels/model/LevelCheck.h"
#include "levels/LevelFiles.h"
#include "levels/Tiling.h"
#include "levels/model/TrayLimits.h"

namespace {

using namespace levels;

const std::filesystem::path kFolder = std::filesystem::path(PLIX_ASSETS) / "game_data";

void BM_VerifyShippedLevels(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    int bad = 0;
    for (auto _ : state) {
        if (bench::smoke()) {
            bad = 0;
            for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) bad += checkLevelFile(kFolder / levelFileName(n, 1)).problem ? 1 : 0;
        } else {
            bad = checkLevelFolder(kFolder, threads).bad();
        }
        benchmark::DoNotOptimize(bad);
    }
    if (bad != 0) state.SkipWithError("some shipped levels are bad");
}
BENCHMARK(BM_VerifyShippedLevels)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UniquenessProofs(benchmark::State& state) {
    std::vector<PlixData::Game> games;
    for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
        for (int k = 1; k <= (bench::smoke() ? 1 : kLevelsPerSize); ++k) {
            std::string text;
            PlixData::Game game;
            if (!readLevelFile(kFolder / levelFileName(n, k), text) && !parseLevelText(text, game)) games.push_back(game);
        }
    }
    const CoverEngine engine = state.range(0) ? CoverEngine::Bits : CoverEngine::Links;
    uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        for (const auto& game : games) {
            SearchLimits limits;
            limits.solutions = 2;
            nodes += levelTilings(game, limits, engine).nodes;
        }
    }
    state.counters["levels"] = static_cast<double>(games.size());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetLabel(state.range(0) ? "bits" : "links");
}
BENCHMARK(BM_UniquenessProofs)->ArgName("bits")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

PLIX_BENCH_MAIN()
