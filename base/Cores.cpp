/*
 * Counts the cores in the affinity mask on Linux; elsewhere, or if that fails, takes the count the
 * standard library reports, where 0 means unknown and becomes 1.
 */
#include "base/Cores.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace base {

unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace base
