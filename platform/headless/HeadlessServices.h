#pragma once
// The platform services of a run without a window (share sheet, review flow),
// kept together so that a session can own them and provide them in one go.
// A windowed platform provides its own over them.

#include "platform/headless/HeadlessReviewFlow.h"
#include "platform/headless/HeadlessShareSheet.h"

namespace engine {
class Engine;
}  // namespace engine

namespace platform::headless {

struct HeadlessServices {
    HeadlessShareSheet shareSheet;
    HeadlessReviewFlow reviewFlow;

    void provideTo(engine::Engine& engine);
};

}  // namespace platform::headless
