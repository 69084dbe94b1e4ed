#pragma once
// Game time, advanced by the platform's frame loop so tests control it.

#include <chrono>
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedStep = 0.02f;

    double time = 0;          // game time at the start of this frame, seconds
    float deltaTime = 0;      // duration of this frame, seconds
    float fixedDeltaTime = kFixedStep;
    uint64_t frameCount = 0;  // frames run so far
    // The UTC clock as the platform reports it for this frame.
    std::chrono::system_clock::time_point utcNow{};
};

}  // namespace engine
