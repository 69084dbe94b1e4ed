#pragma once
// The store of the player's progress in a data folder: SQLite on the desktop,
// the browser's own storage in the browser build (platform/web/PageStore.h).

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/SavingStore.h"

namespace app {

// Never null: a folder that cannot be used gives a store in memory for the
// run (persistent() false), with one log line.
std::unique_ptr<engine::SavingStore> openGameStore(const std::filesystem::path& dataDir, engine::Log& log);

}  // namespace app
