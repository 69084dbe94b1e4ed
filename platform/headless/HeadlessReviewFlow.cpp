/*
 * Updates the count or launch list first, then runs the callback, if there is one, before
 * returning.
 */
#include "platform/headless/HeadlessReviewFlow.h"

#include <string>

namespace platform::headless {

void HeadlessReviewFlow::requestReviewFlow(RequestCallback onComplete) {
    ++requestCount;
    engine::ReviewRequestResult result;
    result.error = requestError;
    // Failed requests use up a number too: after one failure, the next success gets "review-2".
    if (requestError == engine::ReviewErrorCode::NoError) result.info.token = "review-" + std::to_string(requestCount);
    if (onComplete) onComplete(result);
}

void HeadlessReviewFlow::launchReviewFlow(const engine::ReviewInfo& info, LaunchCallback onComplete) {
    launches.push_back(info);
    if (onComplete) onComplete(engine::ReviewErrorCode::NoError);
}

}  // namespace platform::headless
