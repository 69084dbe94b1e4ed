/*
 * Supplies random integers and the current day, which a pinned date overrides.
 */
#include "engine/device/Device.h"

#include "base/CivilDate.h"

namespace engine {

int Device::randomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(rng_);
}

int64_t Device::today() const { return pinnedToday_ ? *pinnedToday_ : base::localDayToday(); }

}  // namespace engine
