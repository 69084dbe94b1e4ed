/*
 * Drives the engine on a simulated clock, which moves by dt before each frame without waiting for
 * real time.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <cmath>

namespace platform::headless {

HeadlessPlatform::HeadlessPlatform(engine::Engine& engine, std::chrono::system_clock::time_point start)
    : engine_(engine), clock_(start) {}

void HeadlessPlatform::runFrames(int count, float dt) {
    for (int i = 0; i < count && !engine_.quitRequested(); ++i) {
        clock_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(dt));
        engine_.frame(dt, clock_);
        engine_.markDrawn();  // nothing to draw
    }
}

void HeadlessPlatform::runFor(double seconds, float dt) {
    if (dt <= 0) return;
    // Rounds up: 1 second at 0.3 runs 4 frames. The small subtraction keeps a rounding excess from
    // adding another.
    runFrames(static_cast<int>(std::ceil(seconds / dt - 1e-9)), dt);
}

}  // namespace platform::headless
