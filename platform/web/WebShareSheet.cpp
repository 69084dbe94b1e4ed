/*
 * Carries a share request from the engine to the page's script and the outcome back. share() files
 * the callback under a fresh id and passes that id to the script; when the browser's promise
 * settles, the script calls plix_web_share_settled, which reaches the current sheet through
 * gSheet. settle() then posts the outcome to the engine and wakes the loop.
 */
#include "platform/web/WebShareSheet.h"

#include <emscripten.h>

#include "engine/ui/Toast.h"
#include "platform/web/WebLoop.h"

namespace platform::web {

namespace {

WebShareSheet* gSheet = nullptr;

// The browser's sheet where it has one (phones); the clipboard elsewhere, or
// when the sheet cannot open. A sheet the player dismissed is "not shared".
EM_JS(void, plix_web_share, (int id, const char* subjectPtr, const char* textPtr), {
    const subject = UTF8ToString(subjectPtr);
    const text = UTF8ToString(textPtr);
    const settle = (how) => Module["_plix_web_share_settled"](id, how);
    const copy = () => {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            // The clipboard gets the text alone, without the subject; a refused write settles as
            // 0, not shared.
            navigator.clipboard.writeText(text).then(() => settle(2), () => settle(0));
        } else {
            settle(0);
        }
    };
    if (navigator.share) {
        navigator.share({title: subject, text: text}).then(() => settle(1), (error) => {
            if (error && error.name === "AbortError") settle(0); else copy();
        });
    } else {
        copy();
    }
});

}  // namespace

WebShareSheet::WebShareSheet(engine::Engine& engine, std::function<std::string()> copiedNote)
    : engine_(engine), copiedNote_(std::move(copiedNote)) {
    gSheet = this;
}

WebShareSheet::~WebShareSheet() {
    // A sheet made later has taken over gSheet, and destroying the older one must not unhook it.
    if (gSheet == this) gSheet = nullptr;
}

void WebShareSheet::share(const engine::ShareRequest& request, ResultCallback onResult) {
    const int id = nextId_++;
    waiting_[id] = std::move(onResult);
    // The callback is already filed, since settle() ignores an id it does not find. The script
    // turns both pointers into its own strings before it returns, so the request need not outlive
    // this call.
    plix_web_share(id, request.subject.c_str(), request.text.c_str());
}

void WebShareSheet::settle(int id, int how) {
    auto it = waiting_.find(id);
    // An entry is erased when it settles, so a repeated id ends here and its callback is not
    // posted twice.
    if (it == waiting_.end()) return;
    ResultCallback onResult = std::move(it->second);
    waiting_.erase(it);
    engine::ShareOutcome outcome;
    if (how == 1) outcome = {engine::ShareResult::Shared, ""};
    else if (how == 2) outcome = {engine::ShareResult::Shared, "Clipboard"};
    else outcome = {engine::ShareResult::NotShared, ""};
    if (how == 2) {
        std::string note = copiedNote_ ? copiedNote_() : std::string("Copied to the clipboard");
        engine_.post([this, note] { engine::showToast(engine_, note); });
    }
    if (onResult) engine_.post([onResult, outcome] { onResult(outcome); });
    // A promise settles between frames: an idle loop would not see the task
    // before the player's next touch.
    if (auto* loop = WebLoop::current()) loop->wake();
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE void plix_web_share_settled(int id, int how) {
    if (platform::web::gSheet) platform::web::gSheet->settle(id, how);
}
