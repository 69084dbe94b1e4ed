/*
 * Opens the player's progress store on the backend chosen at compile time: SQLite where
 * PLIX_HAVE_SQLITE is defined, the browser page's storage otherwise.
 */
#include "app/core/GameStore.h"

#include "engine/store/DataFolder.h"

#ifdef PLIX_HAVE_SQLITE
#include "engine/store/SqlitePreferenceStore.h"
#else
#include "platform/web/PageStore.h"
#endif

namespace app {

std::unique_ptr<engine::SavingStore> openGameStore(const std::filesystem::path& dataDir, engine::Log& log,
                                                   std::function<bool()> mayWrite) {
#ifdef PLIX_HAVE_SQLITE
    engine::SqlitePreferenceStore::Options options;
    // Whatever the callback captures must stay alive for as long as the store may ask.
    options.mayWrite = std::move(mayWrite);
    return engine::SqlitePreferenceStore::open(engine::preferenceFile(dataDir), log, options);
#else
    (void)mayWrite;
    return platform::web::openBrowserStore(dataDir, log);
#endif
}

}  // namespace app
