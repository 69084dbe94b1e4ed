#pragma once
// A review flow without a store: requests complete at once with
// `requestError` (and a fresh token when there is no error); launches are
// remembered and complete at once without showing anything.

#include <vector>

#include "engine/services/ReviewFlow.h"

namespace platform::headless {

class HeadlessReviewFlow : public engine::ReviewFlow {
public:
    void requestReviewFlow(RequestCallback onComplete) override;
    void launchReviewFlow(const engine::ReviewInfo& info, LaunchCallback onComplete) override;

    engine::ReviewErrorCode requestError = engine::ReviewErrorCode::NoError;
    int requestCount = 0;
    // The information each launch was given, in order.
    std::vector<engine::ReviewInfo> launches;
};

}  // namespace platform::headless
