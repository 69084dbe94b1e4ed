// The core count follows the affinity mask (as nproc does), not the machine.

#include "base/Cores.h"

#include <gtest/gtest.h>

// The browser build has no affinity mask and no processes to fork.
#if !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Cores, FollowTheCoresTheProcessMayUse) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    EXPECT_EQ(base::usableCores(), static_cast<unsigned>(CPU_COUNT(&mask)));

    // In a child held to one core, as under `taskset -c 0`.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int first = 0;
        while (!CPU_ISSET(first, &mask)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(2);
        _exit(base::usableCores() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "one core allowed, " << (WEXITSTATUS(status) == 2 ? "not set" : "not seen");
}

}  // namespace
#endif
