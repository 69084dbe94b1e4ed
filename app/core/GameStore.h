#pragma once
// The store of the player's progress in a data folder: SQLite on the desktop,
// the browser's own storage in the browser build (platform/web/PageStore.h).

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/SavingStore.h"

namespace app {

// Never null: a folder that cannot be written gives a store whose sets wait
// in memory (persistent() false), with one log line. `mayWrite` is asked
// before the store writes its file (the game answers with its data folder's
// lock); the browser's store has no file of its own and does not ask.
std::unique_ptr<engine::SavingStore> openGameStore(const std::filesystem::path& dataDir, engine::Log& log,
                                                   std::function<bool()> mayWrite = {});

}  // namespace app
