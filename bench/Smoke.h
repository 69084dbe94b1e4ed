#pragma once
// Smoke mode of the benchmark programs: PLIX_BENCH_SMOKE=1 in the
// environment (bench/run-all --smoke sets it, with --benchmark_min_time=0)
// makes every benchmark run once, on small inputs, so that CI finds a
// benchmark that no longer runs. No time is judged in smoke mode.
//
// It is read from the environment because benchmarks are registered before
// main() sees the command line.

#include <cstdlib>
#include <string_view>

namespace bench {

inline bool smoke() {
    static const bool on = [] {
        const char* v = std::getenv("PLIX_BENCH_SMOKE");
        return v != nullptr && *v != '\0' && std::string_view(v) != "0";
    }();
    return on;
}

// `full` normally, 1 in smoke mode: for repetitions and fixed iteration counts.
inline int count(int full) { return smoke() ? 1 : full; }

}  // namespace bench
