#include "engine/device/Device.h"

namespace engine {

int Device::randomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(rng_);
}

}  // namespace engine
