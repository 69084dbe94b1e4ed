#pragma once
// A share sheet without a screen: it remembers every request and reports the
// outcome set in `nextOutcome` at once. Tests and the automation driver read
// `requests`.

#include <vector>

#include "engine/services/ShareSheet.h"

namespace platform::headless {

class HeadlessShareSheet : public engine::ShareSheet {
public:
    void share(const engine::ShareRequest& request, ResultCallback onResult) override;

    std::vector<engine::ShareRequest> requests;
    engine::ShareOutcome nextOutcome{engine::ShareResult::Shared, ""};
};

}  // namespace platform::headless
