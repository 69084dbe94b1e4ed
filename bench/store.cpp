// Cost of the preference store: each set is a durable transaction (fsync of
// the WAL), each get a lookup through a prepared statement. The folder is on
// the same disk as the home folder unless PLIX_BENCH_DIR names another.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Smoke.h"
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class StoreFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        const char* base = std::getenv("PLIX_BENCH_DIR");
        std::string pattern =
            ((base != nullptr ? fs::path(base) : fs::temp_directory_path()) / "plix-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        log.setEcho(false);
        store = engine::SqlitePreferenceStore::open(dir / "prefs.sqlite3", log);
        // A store of the game's size: a few dozen keys, level lists of a few KB.
        for (int i = 0; i < 40; ++i) store->setString("seed." + std::to_string(i), std::string(3000, 'x'));
    }

    void TearDown(const benchmark::State&) override {
        store.reset();
        fs::remove_all(dir);
    }

    fs::path dir;
    engine::Log log;
    std::unique_ptr<engine::SqlitePreferenceStore> store;
};

BENCHMARK_DEFINE_F(StoreFixture, SetStringDurable)(benchmark::State& state) {
    const std::string value(static_cast<size_t>(state.range(0)), 'v');
    int64_t i = 0;
    for (auto _ : state) store->setString("bench.text", value + std::to_string(i++ % 10));
    if (!log.all().empty()) state.SkipWithError(log.all().front().c_str());
}

BENCHMARK_DEFINE_F(StoreFixture, SetIntDurable)(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) store->setInt("bench.int", i++);
    if (!log.all().empty()) state.SkipWithError(log.all().front().c_str());
}

BENCHMARK_DEFINE_F(StoreFixture, GetString)(benchmark::State& state) {
    store->setString("bench.text", std::string(static_cast<size_t>(state.range(0)), 'v'));
    for (auto _ : state) benchmark::DoNotOptimize(store->getString("bench.text"));
}

BENCHMARK_REGISTER_F(StoreFixture, SetStringDurable)
    ->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond)->Repetitions(bench::count(7))->ReportAggregatesOnly(true);
BENCHMARK_REGISTER_F(StoreFixture, SetIntDurable)
    ->Unit(benchmark::kMillisecond)->Repetitions(bench::count(7))->ReportAggregatesOnly(true);
BENCHMARK_REGISTER_F(StoreFixture, GetString)
    ->Arg(64)->Arg(4096)->Unit(benchmark::kMicrosecond)->Repetitions(bench::count(7))->ReportAggregatesOnly(true);

}  // namespace

PLIX_BENCH_MAIN()
