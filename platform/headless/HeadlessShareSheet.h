#pragma once
// A share sheet without a screen: it remembers every request and reports the
// outcome set in `nextOutcome` at once. Tests and the automation driver read
// `requests`.

#include <vector>

#include "engine/services/ShareSheet.h"

namespace engine {

class HeadlessShareSheet : public ShareSheet {
public:
    void share(const ShareRequest& request, ResultCallback onResult) override;

    std::vector<ShareRequest> requests;
    ShareOutcome nextOutcome{ShareResult::Shared, ""};
};

}  // namespace engine
