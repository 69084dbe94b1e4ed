#pragma once
// Sharing on the desktop: the text goes to the clipboard, a short note (the
// request's own words) says so, and the sheet reports "Shared" to the
// clipboard (or "NotShared" when the clipboard refused it) at the next frame.

#include "engine/Engine.h"
#include "engine/services/ShareSheet.h"

namespace platform::sdl {

class SdlShareSheet : public engine::ShareSheet {
public:
    explicit SdlShareSheet(engine::Engine& engine) : engine_(engine) {}
    void share(const engine::ShareRequest& request, ResultCallback onResult) override;

private:
    engine::Engine& engine_;
};

}  // namespace platform::sdl
