#include "platform/sdl/SdlShareSheet.h"

#include <SDL.h>

#include "engine/ui/Toast.h"

namespace platform::sdl {

void SdlShareSheet::share(const engine::ShareRequest& request, ResultCallback onResult) {
    engine::ShareOutcome outcome;
    if (SDL_SetClipboardText(request.text.c_str()) == 0) {
        outcome = {engine::ShareResult::Shared, "Clipboard"};
        // The desktop has no share sheet to show: say where the text went.
        if (!request.copiedNote.empty()) {
            engine_.post([this, note = request.copiedNote] { engine::showToast(engine_, note); });
        }
    } else {
        outcome = {engine::ShareResult::NotShared, ""};
    }
    if (onResult) engine_.post([onResult, outcome] { onResult(outcome); });
}

}  // namespace platform::sdl
