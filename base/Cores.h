#pragma once
// How many cores this process may run on: the affinity mask, as nproc reads
// it, so that `taskset -c 0,1` means two threads even on a machine of many
// cores; at least 1.

namespace base {

unsigned usableCores();

}  // namespace base
