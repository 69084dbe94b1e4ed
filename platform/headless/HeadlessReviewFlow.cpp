#include "platform/headless/HeadlessReviewFlow.h"

#include <string>

namespace engine {

void HeadlessReviewFlow::requestReviewFlow(RequestCallback onComplete) {
    ++requestCount;
    ReviewRequestResult result;
    result.error = requestError;
    if (requestError == ReviewErrorCode::NoError) result.info.token = "review-" + std::to_string(requestCount);
    if (onComplete) onComplete(result);
}

void HeadlessReviewFlow::launchReviewFlow(const ReviewInfo& info, LaunchCallback onComplete) {
    launches.push_back(info);
    if (onComplete) onComplete(ReviewErrorCode::NoError);
}

}  // namespace engine
