#pragma once
// The level tools' one way of sharing work between threads.

#include <cstddef>
#include <functional>

namespace levels {

// Runs job(i) for every i from 0 to count - 1 on `threads` threads, this one
// among them (1 or less: here alone, which the browser build needs), each
// taking the next index as soon as it is done with one. The first exception a
// job throws stops the handing out and is thrown again here once every thread
// has ended; a job that calls back to shared state guards it itself.
void forEachIndex(std::size_t count, int threads, const std::function<void(std::size_t)>& job);

}  // namespace levels
