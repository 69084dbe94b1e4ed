// The manager's start-up on a first run (the store seeded with the whole
// catalogue) and opening a 15x15 level (store read, file read, parse, check).

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Smoke.h"

#include <chrono>
#include <filesystem>

#include "engine/store/SqlitePreferenceStore.h"
#include "game/data/Manager.h"
#include "tests/support/TestSupport.h"

namespace {

void FirstRunSeeding(benchmark::State& state) {
    for (auto _ : state) {
        support_test::TempDir dir;
        engine::Log log;
        log.setEcho(false);
        auto store = engine::SqlitePreferenceStore::open(engine::preferenceFile(dir.path()), log);
        PlixData::ManagerEnvironment env{store.get(), &log, support_test::assetsDir().string(), "English"};
        auto start = std::chrono::steady_clock::now();
        PlixData::Manager manager(env);
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(manager.levelTypes.levelTypes.size());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(FirstRunSeeding)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::count(30))
    ->Repetitions(bench::count(5))
    ->ReportAggregatesOnly(true);

void ReadGame15x15(benchmark::State& state) {
    const std::string name = "15x15_150.json";
    if (!std::filesystem::exists(support_test::assetsDir() / "game_data" / name)) {
        state.SkipWithError("no shipped 15x15 level");
        return;
    }
    support_test::FreshGame game;
    auto& m = PlixData::Manager::Instance();
    m.readGame(name);  // the progress record exists from here on, as on a reopen
    for (auto _ : state) {
        bool ok = m.readGame(name);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(ReadGame15x15)->Unit(benchmark::kMicrosecond)->Repetitions(bench::count(5))->ReportAggregatesOnly(true);

}  // namespace

PLIX_BENCH_MAIN()
