#include "platform/headless/HeadlessShareSheet.h"

namespace engine {

void HeadlessShareSheet::share(const ShareRequest& request, ResultCallback onResult) {
    requests.push_back(request);
    if (onResult) onResult(nextOutcome);
}

}  // namespace engine
