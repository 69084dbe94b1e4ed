#pragma once
// The store's in-app review flow, in two asynchronous steps: request the flow
// (which yields review information or an error), then launch it with that
// information. Whether a review form is shown is the store's decision; the
// launch's completion says only that the flow is over. Provided through
// Engine::provide<ReviewFlow>.

#include <functional>
#include <string>

namespace engine {

enum class ReviewErrorCode { NoError, NetworkError, PlayStoreNotFound, InternalError, Unavailable };

// What a successful request hands to the launch; opaque to the game.
struct ReviewInfo {
    std::string token;
};

struct ReviewRequestResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;
};

class ReviewFlow {
public:
    using RequestCallback = std::function<void(const ReviewRequestResult&)>;
    using LaunchCallback = std::function<void(ReviewErrorCode)>;
    virtual ~ReviewFlow() = default;
    // Callbacks run once each, on the main thread, possibly after the scene
    // that asked is gone.
    virtual void requestReviewFlow(RequestCallback onComplete) = 0;
    virtual void launchReviewFlow(const ReviewInfo& info, LaunchCallback onComplete) = 0;
};

}  // namespace engine
