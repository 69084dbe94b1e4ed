#pragma once
// Sharing in the browser: the browser's share sheet (navigator.share) where
// there is one, else the text goes to the clipboard with a note saying so.
// The outcome arrives when the browser's promise settles.

#include <functional>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/services/ShareSheet.h"

namespace platform::web {

class WebShareSheet : public engine::ShareSheet {
public:
    // `copiedNote` gives the note shown when the text went to the clipboard,
    // in the player's language.
    WebShareSheet(engine::Engine& engine, std::function<std::string()> copiedNote);
    ~WebShareSheet() override;
    void share(const engine::ShareRequest& request, ResultCallback onResult) override;

    // Called by the page when a share has settled: 1 shared, 2 copied, 0 neither.
    void settle(int id, int how);

private:
    engine::Engine& engine_;
    std::function<std::string()> copiedNote_;
    int nextId_ = 1;
    std::map<int, ResultCallback> waiting_;
};

}  // namespace platform::web
