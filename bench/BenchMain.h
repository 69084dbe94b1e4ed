#pragma once
// The main() of every benchmark program: Google Benchmark's, except that a
// benchmark that reports an error (SkipWithError) makes the program exit
// with status 1, so that bench/run-all and CI see it.

#include <unistd.h>

#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class ErrorCountingReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) errors += r.error_occurred ? 1 : 0;
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    int errors = 0;
};

// Runs the benchmarks named on the command line; 1 when one of them failed.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorCountingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                         : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errors == 0 ? 0 : 1;
}

}  // namespace bench

#define PLIX_BENCH_MAIN() \
    int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
