#pragma once
// The moments bench/window.sh times from outside: when the named variable is
// set, one line "LABEL NS" on standard error, NS the monotonic clock in
// nanoseconds. The game writes them at its first present and at the end of
// its closing work; the benchmark's baseline programs write the same lines.

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace platform::sdl {

inline void stampIfAsked(const char* variable, const char* label) {
    if (!std::getenv(variable)) return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(stderr, "%s %lld\n", label, static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fflush(stderr);
}

}  // namespace platform::sdl
