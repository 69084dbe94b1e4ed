/*
 * Stores the request before calling back, so the callback already finds it in `requests`.
 */
#include "platform/headless/HeadlessShareSheet.h"

namespace platform::headless {

void HeadlessShareSheet::share(const engine::ShareRequest& request, ResultCallback onResult) {
    requests.push_back(request);
    if (onResult) onResult(nextOutcome);
}

}  // namespace platform::headless
