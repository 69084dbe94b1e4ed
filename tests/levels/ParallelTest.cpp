// The level tools share their work between threads through one helper: every
// index is done exactly once whatever the thread count, and a job that throws
// reaches the caller instead of ending the program.

#include "levels/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace levels {
namespace {

// The browser build has no threads: there it runs with one.
#if defined(__EMSCRIPTEN__)
constexpr int kMostThreads = 1;
#else
constexpr int kMostThreads = 4;
#endif

TEST(ForEachIndex, DoesEveryIndexOnceOnAnyThreadCount) {
    for (int threads : {0, 1, 2, kMostThreads}) {
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{257}}) {
            std::vector<std::atomic<int>> done(count);
            forEachIndex(count, std::min(threads, kMostThreads), [&](std::size_t i) { ++done[i]; });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(done[i].load(), 1) << "index " << i << " of " << count << " on " << threads << " threads";
            }
        }
    }
}

TEST(ForEachIndex, AJobThatThrowsStopsTheRestAndReachesTheCaller) {
    for (int threads : {1, kMostThreads}) {
        std::atomic<int> started{0};
        EXPECT_THROW(forEachIndex(10000, threads,
                                  [&](std::size_t i) {
                                      ++started;
                                      if (i == 5) throw std::runtime_error("candidate 5 failed");
                                  }),
                     std::runtime_error);
        EXPECT_LT(started.load(), 10000) << threads << " threads went on after the failure";
    }
}

}  // namespace
}  // namespace levels
