#pragma once
// The platform's share sheet: the game hands over a subject and a text and is
// told later, through a callback, how the sheet was left. Provided through
// Engine::provide<ShareSheet>; the game never waits for the result.

#include <functional>
#include <string>

namespace engine {

enum class ShareResult { Unknown, Shared, NotShared };

// The result's name as the game writes it to its log: "Unknown", "Shared", "NotShared".
const char* shareResultName(ShareResult result);

struct ShareRequest {
    std::string subject;
    std::string text;
    // What a platform without a sheet says when it has put the text on the
    // clipboard instead, in the player's language; the game supplies it
    // because only the game knows that language. Empty: say nothing.
    std::string copiedNote;
};

struct ShareOutcome {
    ShareResult result = ShareResult::Unknown;
    // The target the player chose, as the sheet reports it; may be empty.
    std::string selectedApp;
};

class ShareSheet {
public:
    using ResultCallback = std::function<void(const ShareOutcome&)>;
    virtual ~ShareSheet() = default;
    // Opens the sheet. The callback runs once, on the main thread, when the
    // sheet reports its outcome; it may run after the scene that asked is gone.
    virtual void share(const ShareRequest& request, ResultCallback onResult) = 0;
};

}  // namespace engine
