#pragma once
// Cores this process may run on: the scheduler's affinity mask (what taskset
// or a container grants), not the machine's core count.

namespace levels {

int usableCores();

}  // namespace levels
